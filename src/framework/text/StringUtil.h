// StringUtil: the texts that screens show for durations and timestamps (countdowns of plots,
// the rain cloud and the timed quest; dates). Pure functions apart from the local time zone
// and the text lookup that the model installs.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace acre {

class StringUtil {
  public:
    // Chinese countdown text of a remaining time in seconds (fractions allowed), unpadded:
    // "1天0小时0分0秒", "1小时0分0秒", "0分59秒". A negative or non-finite time reads as 0.
    static std::string formatTimeBytimes(double seconds);

    // `format` with every "hh", "mm", "ss" and "dd" (in that order) replaced by the hours of
    // the day, minutes, seconds and days of a duration in milliseconds, two digits each.
    // Durations below one second count as 0.
    static std::string formatTime(double milliseconds, std::string_view format);

    // A duration in milliseconds as the text of "NTIAN" (days), "JINGQUEXIAOSHIMIAO"
    // (hours, minutes, seconds) or "JINGQUEFENMIAO" (minutes, seconds), through the text
    // lookup. Without an installed lookup a key gives itself.
    static std::string FormatTimeByTimesOrDay(double milliseconds);

    // `format` with "hh", "mm", "ss", "yyyy", "MM", "dd" (in that order, case-sensitive)
    // replaced by the local date and time of an instant in milliseconds since the epoch;
    // all but the year two digits.
    static std::string formatDateTime(double milliseconds, std::string_view format);

    // The text tables belong to the model, which installs its `formatString` here at start:
    // (key, arguments) -> the key's text with "{0}", "{1}"... replaced. An empty function
    // puts the default back (the key itself).
    using TextFormatter =
        std::function<std::string(std::string_view key, const std::vector<std::string>& args)>;
    static void setTextFormatter(TextFormatter formatter);
};

}  // namespace acre
