// Timers of the game thread: per-object repeating and one-shot timers, global timers and
// next-frame calls. The frame loop calls update(dt) once a frame. Per-object timers are keyed
// by the owner's liveness token (a weak handle), so the scheduler knows nothing of the objects:
// once the token has expired a timer never fires again, and cancelOwner() stops them all (the
// UI toolkit calls it when an object leaves the stage).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace acre {

class Scheduler {
  public:
    using Callback = std::function<void()>;
    using TimerId = uint64_t;
    // The owner's liveness token, held weakly: its timers live while the token does. An
    // empty token ({}) means a global timer.
    using OwnerToken = std::weak_ptr<const void>;

    static std::unique_ptr<Scheduler> makeDefault();

    // Runs `callback` every `interval` seconds until cancelled. With `firstStepNow` the first
    // step runs inside this call; otherwise the first step comes `interval` seconds later.
    TimerId every(const OwnerToken& owner, double interval, Callback callback,
                  bool firstStepNow = false);
    // Runs `callback` once, `delay` seconds from now, and never in the frame that asked for it.
    TimerId after(const OwnerToken& owner, double delay, Callback callback);
    // Runs `callback` once on the next frame (a later call of update than the current one).
    TimerId nextFrame(const OwnerToken& owner, Callback callback);

    // Unknown or finished ids are ignored.
    void cancel(TimerId id);
    // Stops every timer of `owner`.
    void cancelOwner(const OwnerToken& owner);
    // Timers still waiting to fire (finished, cancelled and orphaned ones are not counted).
    size_t pending() const;
    size_t pendingFor(const OwnerToken& owner) const;
    // Seconds of update until the next timer is due (0 for a next-frame call); infinity
    // when none waits.
    double secondsUntilDue() const;

    // Advances every timer by `dt` seconds and runs those that are due. Timers added while it
    // runs wait for the next call. A repeating timer catches up missed steps, one call each.
    void update(double dt);

  private:
    struct Timer {
        TimerId id = 0;
        bool owned = false;
        std::weak_ptr<const void> owner;
        Callback callback;
        double interval = 0;  // repeating timers only
        double remaining = 0;
        bool repeat = false;
        bool dead = false;
    };

    TimerId add(const OwnerToken& owner, double delay, double interval, bool repeat,
                Callback callback);
    bool alive(const Timer& t) const { return !t.dead && (!t.owned || !t.owner.expired()); }
    static bool empty(const OwnerToken& owner);
    static bool sameOwner(const Timer& t, const OwnerToken& owner);
    Timer* find(TimerId id);

    std::vector<Timer> timers_;
    std::vector<Timer> added_;  // made during update; merged before the next one
    bool updating_ = false;
    TimerId nextId_ = 1;
};

}  // namespace acre
