/*
 * Checks how durations and points in time are turned into text, mostly with tables of input and
 * expected output whose failure messages print the input. formatTimeBytimes takes seconds, while
 * the other functions take milliseconds. FormatTimeByTimesOrDay passes its result through a
 * formatter shared by the whole program, so its tests use a fixture that removes the formatter
 * again.
 */
#include "framework/text/StringUtil.h"

#include <gtest/gtest.h>

namespace acre {
namespace {

// The text starts at the largest unit that is not zero, and every smaller unit follows even at 0.
// 90061 is 86400 + 3600 + 60 + 1, hence one of each. Minutes and seconds are written even for 0,
// and negative input gives the same text as 0.
TEST(StringUtil, FormatTimeBytimes) {
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, "0分0秒"},
        {59.9, "0分59秒"},  // floors, no rounding up
        {61, "1分1秒"},     // unpadded
        {3599.99, "59分59秒"},
        {3600, "1小时0分0秒"},
        {86399, "23小时59分59秒"},
        {86400, "1天0小时0分0秒"},
        {90061, "1天1小时1分1秒"},
        {100 * 86400 + 5, "100天0小时0分5秒"},
        // A countdown polled just after its end: no wrapped "23小时59分..." text.
        {-0.5, "0分0秒"},
        {-5, "0分0秒"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringUtil::formatTimeBytimes(c.seconds), c.text) << c.seconds;
    }
}

TEST(StringUtil, FormatTime) {
    struct Case {
        double ms;
        const char* format;
        const char* text;
    };
    // Fractions of a second are dropped: 3723999 ms counts as 3723 s, which is 1 h 2 min 3 s. Two
    // digits are a minimum width, so 100 days stay "100".
    const Case cases[] = {
        {999, "hh:mm:ss", "00:00:00"},
        {1000, "hh:mm:ss", "00:00:01"},
        {3723000, "hh:mm:ss", "01:02:03"},
        {3723999, "hh:mm:ss", "01:02:03"},
        {90000000, "dd hh", "01 01"},
        {90061000, "hh:mm:ss", "01:01:01"},  // hours within the day, days dropped
        {3723000, "ss-ss mm", "03-03 02"},   // every occurrence
        {3723000, "no fields", "no fields"},
        {100 * 86400000.0, "dd", "100"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringUtil::formatTime(c.ms, c.format), c.text) << c.ms << " " << c.format;
    }
}

class FormatTimeByTimesOrDayTest : public ::testing::Test {
  protected:
    // The formatter is static state and would leak into later tests; an empty one brings back the
    // plain keys.
    void TearDown() override { StringUtil::setTextFormatter({}); }
};

TEST_F(FormatTimeByTimesOrDayTest, KeysComeBackWithoutTexts) {
    EXPECT_EQ(StringUtil::FormatTimeByTimesOrDay(90000000), "NTIAN");
    EXPECT_EQ(StringUtil::FormatTimeByTimesOrDay(3600000), "JINGQUEXIAOSHIMIAO");
    EXPECT_EQ(StringUtil::FormatTimeByTimesOrDay(999), "JINGQUEFENMIAO");
}

TEST_F(FormatTimeByTimesOrDayTest, PassesTheFieldsOfTheChosenKey) {
    // Joining the key and its arguments with "|" makes the number and order of the fields visible
    // in one string.
    StringUtil::setTextFormatter([](std::string_view key, const std::vector<std::string>& args) {
        std::string text(key);
        for (const auto& a : args) text += "|" + a;
        return text;
    });
    // 49 hours give only the 2 days; the remaining hour is not passed on.
    EXPECT_EQ(StringUtil::FormatTimeByTimesOrDay(2 * 86400000.0 + 3600000), "NTIAN|2");
    EXPECT_EQ(StringUtil::FormatTimeByTimesOrDay(3723000), "JINGQUEXIAOSHIMIAO|1|2|3");
    EXPECT_EQ(StringUtil::FormatTimeByTimesOrDay(62500), "JINGQUEFENMIAO|1|2");
    EXPECT_EQ(StringUtil::FormatTimeByTimesOrDay(500), "JINGQUEFENMIAO|0|0");
}

// The tests run in Asia/Shanghai (UTC+8): tests/support/TestMain.cpp.
TEST(StringUtil, FormatDateTime) {
    struct Case {
        double ms;
        const char* format;
        const char* text;
    };
    // Local midnight is 1767225600000 - 8 * 3600000 = 1767196800000, one more than the last row,
    // so rounding up to a full second would land in 2026.
    const Case cases[] = {
        // 2026-01-01 00:00:00 UTC is 08:00 local.
        {1767225600000.0, "yyyy-MM-dd hh:mm", "2026-01-01 08:00"},
        {1767225600999.0, "hh:mm:ss", "08:00:00"},
        // 2026-03-05 01:02:03 local: month and day padded, mm is the minute, MM the month.
        {1772643723000.0, "yyyy/MM/dd hh:mm:ss", "2026/03/05 01:02:03"},
        {1772643723000.0, "MM mm", "03 02"},
        // One millisecond before local midnight is still the day before.
        {1767196799999.0, "yyyy-MM-dd hh:mm:ss", "2025-12-31 23:59:59"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringUtil::formatDateTime(c.ms, c.format), c.text) << c.ms << " " << c.format;
    }
}

}  // namespace
}  // namespace acre
