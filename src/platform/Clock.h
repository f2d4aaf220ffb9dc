// Wall clock: seconds since the Unix epoch with a fraction. Every reading of "now" in the
// game goes through Service<Clock>, so tests and play scripts can drive time by hand.
#pragma once

#include <ctime>
#include <memory>

namespace acre {

class Clock {
  public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
    static std::unique_ptr<Clock> makeDefault();
};

class SystemClock final : public Clock {
  public:
    double now() const override;
};

// The game's "now": Service<Clock>'s reading, the one way every layer asks for the time.
double now();

// Moves only when told to: tests, headless play scripts.
class ManualClock final : public Clock {
  public:
    explicit ManualClock(double start = 0.0) : now_(start) {}
    double now() const override { return now_; }
    void set(double t) { now_ = t; }
    void advance(double dt) { now_ += dt; }

  private:
    double now_;
};

// Local-time questions use the process's time zone (TZ).
std::tm localTime(double epochSeconds);
// Epoch seconds of the local midnight that starts the day holding `epochSeconds`.
double localMidnight(double epochSeconds);
// Days since a fixed local origin; equal numbers mean the same local calendar day.
long localDayNumber(double epochSeconds);

}  // namespace acre
