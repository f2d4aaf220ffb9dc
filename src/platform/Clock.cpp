/*
 * Reads the time from the clock service and turns epoch seconds into local calendar values.
 */
#include "platform/Clock.h"

#include <chrono>
#include <cmath>

#include "platform/Service.h"

namespace acre {

double now() {
    return Service<Clock>::get().now();
}

std::unique_ptr<Clock> Clock::makeDefault() {
    return std::make_unique<SystemClock>();
}

double SystemClock::now() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::tm localTime(double epochSeconds) {
    // Rounding down matters before the epoch: -0.5 becomes -1, where a plain cast would give 0.
    std::time_t t = static_cast<std::time_t>(std::floor(epochSeconds));
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

double localMidnight(double epochSeconds) {
    std::tm tm = localTime(epochSeconds);
    tm.tm_hour = 0;
    tm.tm_min = 0;
    tm.tm_sec = 0;
    // Lets mktime work out daylight saving for midnight itself, which can differ from the given
    // moment on a changeover day.
    tm.tm_isdst = -1;
    return static_cast<double>(std::mktime(&tm));
}

long localDayNumber(double epochSeconds) {
    std::tm tm = localTime(epochSeconds);
    // Civil-from-date day count of the local calendar date (no DST or offset effects).
    int y = tm.tm_year + 1900;
    const int m = tm.tm_mon + 1;
    const int d = tm.tm_mday;
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153L * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1 January 1970, era is 4, yoe 369, doy 306 and doe 135080, so the result is 0.
    return era * 146097 + doe - 719468;
}

}  // namespace acre
