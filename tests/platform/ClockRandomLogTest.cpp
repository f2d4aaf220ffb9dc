#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <vector>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Service.h"
#include "support/TempDir.h"
#include "support/TestFiles.h"

namespace acre {
namespace {

TEST(Clock, ManualClockMovesOnlyWhenTold) {
    auto& clock = Service<Clock>::install(std::make_unique<ManualClock>(1000.5));
    EXPECT_DOUBLE_EQ(Service<Clock>::get().now(), 1000.5);
    clock.advance(0.25);
    EXPECT_DOUBLE_EQ(Service<Clock>::get().now(), 1000.75);
    Service<Clock>::reset();
    EXPECT_GT(Service<Clock>::get().now(), 1.7e9);  // back to the wall clock
}

// The tests run in Asia/Shanghai (UTC+8, no daylight saving): tests/support/TestMain.cpp.
TEST(Clock, LocalMidnightAndDayNumberFollowTheTimeZone) {
    struct Case {
        double t;
        double midnight;
    };
    const Case cases[] = {
        {1767196800.0, 1767196800.0},  // 2026-01-01 00:00 local
        {1767196799.5, 1767110400.0},  // one half second earlier: the day before
        {1767283199.0, 1767196800.0},  // 23:59:59 local
        {1767225600.0, 1767196800.0},  // 08:00 local = 00:00 UTC
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(localMidnight(c.t), c.midnight) << c.t;
    }
    EXPECT_EQ(localDayNumber(1767196800.0), localDayNumber(1767283199.0));
    EXPECT_EQ(localDayNumber(1767196799.0) + 1, localDayNumber(1767196800.0));
    EXPECT_EQ(localTime(1767225600.0).tm_hour, 8);
}

TEST(Random, SeededDrawsRepeatAndStayInRange) {
    MtRandom a(42), b(42);
    std::set<int64_t> seen;
    for (int i = 0; i < 2000; ++i) {
        int64_t x = a.uniform(1, 9);
        EXPECT_EQ(x, b.uniform(1, 9));
        ASSERT_GE(x, 1);
        ASSERT_LE(x, 9);
        seen.insert(x);
    }
    EXPECT_EQ(seen.size(), 9u);  // both ends of the closed range are drawn
    EXPECT_EQ(a.uniform(5, 5), 5);
}

// The numbers a seed draws are fixed, on every build: the desktop's and the browser's standard
// libraries draw differently, so a session recorded in one would not replay in the other.
// These are what the desktop drew when it used its library's distribution: every seeded play
// script keeps its turns. The large range draws past a rejection; the full one takes the
// engine's numbers as they are.
struct FixedDraws {
    uint64_t seed;
    int64_t lo, hi;
    std::vector<int64_t> draws;
};
TEST(Random, ASeedDrawsTheSameNumbersOnEveryBuild) {
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    const FixedDraws cases[] = {
        {1, 1, 100, {14, 14, 46, 3, 36}},
        {6, 0, 9, {7, 5, 8, 8, 3}},
        {42, -5, 5, {3, 2, 3, -4, 4}},
        {7, 1, 1 << 30, {810015053, 1019304406, 126072625, 957684482, 151689186}},
        {3,
         kMin / 2,
         kMax / 2 + kMax / 4,
         {-618324378853239012, 1842318257138004658, 3888159543865647669, 261219926522904400,
          3513239618978979181}},
        {9,
         kMin,
         kMax,
         {341617132996341335, -7248396180925682, 6907758336689333779, 6048280857580569091,
          -4871043491653361575}},
    };
    for (const FixedDraws& c : cases) {
        MtRandom r(c.seed);
        std::vector<int64_t> drawn;
        for (size_t i = 0; i < c.draws.size(); ++i) drawn.push_back(r.uniform(c.lo, c.hi));
        EXPECT_EQ(drawn, c.draws) << "seed " << c.seed << ", [" << c.lo << ", " << c.hi << "]";
    }
}

TEST(Random, EmptyRangeIsLoggedAndReturnsLow) {
    LogCapture capture;
    MtRandom r(1);
    EXPECT_EQ(r.uniform(7, 3), 7);
    EXPECT_TRUE(capture.contains("empty range"));
}

TEST(Log, OneLinePerMessageAndLevelFilter) {
    LogCapture capture;
    Log::setLevel(LogLevel::Info);
    Log::debug("hidden {}", 1);
    Log::warn("two\nlines {}", 2);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], "WARN two\nlines 2");
}

// One hostile run once wrote 8.9 MB to a log appended for ever: the file is bounded, with one
// old file kept, across runs as within one.
TEST(Log, TheFileIsRotatedAtItsSizeKeepingOneOldFile) {
    test::TempDir dir;
    const std::filesystem::path path = dir / "acre.log", old = dir / "acre.log.1";
    auto size = [](const std::filesystem::path& p) {
        return std::filesystem::exists(p) ? std::filesystem::file_size(p) : 0;
    };
    auto holds = [](const std::filesystem::path& p, const std::string& needle) {
        std::ifstream in(p);
        std::stringstream text;
        text << in.rdbuf();
        return text.str().find(needle) != std::string::npos;
    };
    LogCapture quiet;
    ASSERT_TRUE(Log::setFile(path.string()));
    const std::string filler(1000, 'x');
    for (int i = 0; i < 3000; ++i) Log::info("line {} {}", i, filler);
    Log::info("the last line");
    // A message far beyond a line's bound is cut in the file.
    Log::info("long {}", std::string(Log::kMaxLineBytes * 4, 'y'));
    EXPECT_LE(size(path), Log::kMaxFileBytes + Log::kMaxLineBytes + 100);
    EXPECT_LE(size(old), Log::kMaxFileBytes + Log::kMaxLineBytes + 100);
    EXPECT_GE(size(old), Log::kMaxFileBytes);
    EXPECT_TRUE(holds(path, "the last line"));
    EXPECT_TRUE(holds(path, fmt::format("(cut, {} bytes in all)", 5 + Log::kMaxLineBytes * 4)));
    EXPECT_FALSE(holds(path, "line 0 ") || holds(old, "line 0 ")) << "older lines are gone";
    ASSERT_TRUE(Log::setFile(""));

    // A file left full by an earlier run is set aside when the next run opens it.
    test::writeFile(path, std::string(Log::kMaxFileBytes, 'z'));
    ASSERT_TRUE(Log::setFile(path.string()));
    Log::info("a new run");
    ASSERT_TRUE(Log::setFile(""));
    EXPECT_EQ(size(old), Log::kMaxFileBytes);
    EXPECT_TRUE(holds(path, "a new run"));
    EXPECT_LT(size(path), 100u);
}

}  // namespace
}  // namespace acre
