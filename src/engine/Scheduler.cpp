#include "engine/Scheduler.h"

#include <algorithm>
#include <limits>

namespace acre {

std::unique_ptr<Scheduler> Scheduler::makeDefault() {
    return std::make_unique<Scheduler>();
}

Scheduler::TimerId Scheduler::add(const OwnerToken& owner, double delay, double interval,
                                  bool repeat, Callback callback) {
    Timer t;
    t.id = nextId_++;
    t.owned = !empty(owner);
    t.owner = owner;
    t.callback = std::move(callback);
    t.interval = interval;
    t.remaining = delay;
    t.repeat = repeat;
    // Timers made in the middle of an update start with the next one, so "after 0" and
    // "next frame" never run in the frame that asked for them.
    added_.push_back(std::move(t));
    return added_.back().id;
}

Scheduler::TimerId Scheduler::every(const OwnerToken& owner, double interval, Callback callback,
                                    bool firstStepNow) {
    interval = std::max(interval, 0.0);
    if (firstStepNow) {
        Callback copy = callback;
        TimerId id = add(owner, interval, interval, true, std::move(callback));
        copy();
        return id;
    }
    return add(owner, interval, interval, true, std::move(callback));
}

Scheduler::TimerId Scheduler::after(const OwnerToken& owner, double delay, Callback callback) {
    return add(owner, std::max(delay, 0.0), 0, false, std::move(callback));
}

Scheduler::TimerId Scheduler::nextFrame(const OwnerToken& owner, Callback callback) {
    return add(owner, 0, 0, false, std::move(callback));
}

Scheduler::Timer* Scheduler::find(TimerId id) {
    for (auto* list : {&timers_, &added_}) {
        for (auto& t : *list) {
            if (t.id == id) return &t;
        }
    }
    return nullptr;
}

void Scheduler::cancel(TimerId id) {
    if (Timer* t = find(id)) t->dead = true;
}

bool Scheduler::empty(const OwnerToken& owner) {
    // An empty token shares no control block with anything; an expired one still does.
    const OwnerToken none;
    return !owner.owner_before(none) && !none.owner_before(owner);
}

bool Scheduler::sameOwner(const Timer& t, const OwnerToken& owner) {
    if (!t.owned || empty(owner)) return false;
    return !t.owner.owner_before(owner) && !owner.owner_before(t.owner);
}

void Scheduler::cancelOwner(const OwnerToken& owner) {
    for (auto* list : {&timers_, &added_}) {
        for (auto& t : *list) {
            if (sameOwner(t, owner)) t.dead = true;
        }
    }
}

size_t Scheduler::pending() const {
    size_t n = 0;
    for (const auto* list : {&timers_, &added_}) {
        n += std::count_if(list->begin(), list->end(), [this](const Timer& t) { return alive(t); });
    }
    return n;
}

size_t Scheduler::pendingFor(const OwnerToken& owner) const {
    size_t n = 0;
    for (const auto* list : {&timers_, &added_}) {
        n += std::count_if(list->begin(), list->end(),
                           [&](const Timer& t) { return alive(t) && sameOwner(t, owner); });
    }
    return n;
}

double Scheduler::secondsUntilDue() const {
    double due = std::numeric_limits<double>::infinity();
    for (const auto* list : {&timers_, &added_}) {
        for (const Timer& t : *list)
            if (alive(t)) due = std::min(due, std::max(t.remaining, 0.0));
    }
    return due;
}

void Scheduler::update(double dt) {
    if (updating_) return;  // a timer that pumps the loop again does nothing
    updating_ = true;
    for (auto& t : added_) timers_.push_back(std::move(t));
    added_.clear();

    // Indexes, not iterators: callbacks may add timers (to added_) or cancel any timer.
    const size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        if (!alive(timers_[i])) continue;
        timers_[i].remaining -= dt;
        while (alive(timers_[i]) && timers_[i].remaining <= 1e-9) {
            if (!timers_[i].repeat) timers_[i].dead = true;
            // The callback may cancel this timer; a copy keeps its captures alive meanwhile.
            Callback cb = timers_[i].callback;
            cb();
            if (!timers_[i].repeat) break;
            // A zero interval steps once a frame rather than looping forever.
            timers_[i].remaining += std::max(timers_[i].interval, 1e-6);
            if (timers_[i].interval <= 0) {
                timers_[i].remaining = 0;
                break;
            }
        }
    }
    std::erase_if(timers_, [this](const Timer& t) { return !alive(t); });
    updating_ = false;
}

}  // namespace acre
