/*
 * Turns durations and instants into display text. A duration is first cut into days, hours,
 * minutes and seconds, which then either fill a fixed Chinese pattern, replace the fields of a
 * caller's format, or go as arguments to the installed text lookup. Dates skip that split and take
 * their parts from the local time zone. The lookup is the one piece of shared state, so the keyed
 * texts read as bare keys until it is set.
 */
#include "framework/text/StringUtil.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/Clock.h"

namespace acre {
namespace {

struct Duration {
    long long days, hours, minutes, seconds;
};

// A countdown that has run past its end must not show a wrapped-around day count.
Duration splitSeconds(double x) {
    // NaN and infinity must go before the casts below, since casting them to an integer is
    // undefined.
    if (!std::isfinite(x) || x < 0) x = 0;
    // Each part is the remainder of the next larger unit: 90061 gives 1 day, then 3661 / 3600 = 1
    // hour, 61 / 60 = 1 minute and 1 second.
    return {static_cast<long long>(std::floor(x / 86400)),
            static_cast<long long>(std::floor(std::fmod(x, 86400) / 3600)),
            static_cast<long long>(std::floor(std::fmod(x, 3600) / 60)),
            static_cast<long long>(std::floor(std::fmod(x, 60)))};
}

Duration splitMilliseconds(double ms) {
    return splitSeconds(ms < 1000 ? 0 : ms / 1000);
}

void replaceAll(std::string& text, std::string_view field, std::string_view value) {
    for (auto pos = text.find(field); pos != std::string::npos;
         pos = text.find(field, pos + value.size())) {
        // The search resumes behind the inserted value, so a value is never searched for the field
        // it replaced.
        text.replace(pos, field.size(), value);
    }
}

std::string twoDigits(long long value) {
    // Two is the least width, not a limit: 5 gives "05", 123 days stay "123".
    return fmt::format("{:02d}", value);
}

StringUtil::TextFormatter& textFormatter() {
    static StringUtil::TextFormatter formatter;
    return formatter;
}

std::string formatText(std::string_view key, const std::vector<std::string>& args) {
    const auto& formatter = textFormatter();
    return formatter ? formatter(key, args) : std::string(key);
}

}  // namespace

std::string StringUtil::formatTimeBytimes(double seconds) {
    const Duration d = splitSeconds(seconds);
    if (d.days > 0) return fmt::format("{}天{}小时{}分{}秒", d.days, d.hours, d.minutes, d.seconds);
    if (d.hours > 0) return fmt::format("{}小时{}分{}秒", d.hours, d.minutes, d.seconds);
    return fmt::format("{}分{}秒", d.minutes, d.seconds);
}

std::string StringUtil::formatTime(double milliseconds, std::string_view format) {
    const Duration d = splitMilliseconds(milliseconds);
    std::string text(format);
    replaceAll(text, "hh", twoDigits(d.hours));
    replaceAll(text, "mm", twoDigits(d.minutes));
    replaceAll(text, "ss", twoDigits(d.seconds));
    replaceAll(text, "dd", twoDigits(d.days));
    return text;
}

std::string StringUtil::FormatTimeByTimesOrDay(double milliseconds) {
    const Duration d = splitMilliseconds(milliseconds);
    auto str = [](long long v) { return std::to_string(v); };
    if (d.days > 0) return formatText("NTIAN", {str(d.days)});
    if (d.hours > 0) {
        return formatText("JINGQUEXIAOSHIMIAO", {str(d.hours), str(d.minutes), str(d.seconds)});
    }
    return formatText("JINGQUEFENMIAO", {str(d.minutes), str(d.seconds)});
}

std::string StringUtil::formatDateTime(double milliseconds, std::string_view format) {
    // Rounding down keeps instants before the epoch in their own second: -500 ms is second -1, not
    // 0.
    const std::tm t = localTime(std::floor(milliseconds / 1000));
    std::string text(format);
    replaceAll(text, "hh", twoDigits(t.tm_hour));
    replaceAll(text, "mm", twoDigits(t.tm_min));
    replaceAll(text, "ss", twoDigits(t.tm_sec));
    replaceAll(text, "yyyy", std::to_string(t.tm_year + 1900));
    replaceAll(text, "MM", twoDigits(t.tm_mon + 1));
    replaceAll(text, "dd", twoDigits(t.tm_mday));
    return text;
}

void StringUtil::setTextFormatter(TextFormatter formatter) {
    textFormatter() = std::move(formatter);
}

}  // namespace acre
