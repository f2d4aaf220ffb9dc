// The simulation through the real rules: a run repeats exactly, a table swap moves what it
// should and nothing else, the kinds keep to their habits, a day keeps every daily limit, and
// the records it leaves are records the game reads back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "Report.h"
#include "Sim.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Service.h"
#include "support/TempDir.h"

namespace acre::sim {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A run of one kind against the tables in the build folder. Tests that need several kinds
// overwrite `mix` afterwards, and the other options keep their defaults.
Options small(Kind kind, int players, int days) {
    Options options;
    options.players = players;
    options.days = days;
    options.mix = {{kind, 1}};
    options.resDir = std::string(ACRE_BINARY_DIR) + "/res";
    return options;
}

// A file that cannot be opened reads as an empty string, so a missing file shows up in the
// caller's own check of the content.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& text) {
    // The stream is a temporary, closed at the end of this statement, so the content is in the
    // file before the caller hands its path to a run.
    std::ofstream(path, std::ios::binary) << text;
}

// The shipped Farm_Plant source with `from` replaced by `to` (which must be there).
std::string shippedPlantsWith(const std::string& from, const std::string& to) {
    std::string csv = readFile(std::string(ACRE_SOURCE_DIR) + "/data/tables/Farm_Plant.csv");
    const size_t at = csv.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // EXPECT_NE does not stop the helper, and replace would throw at npos, hence the second test.
    // Only the first match is replaced, so `from` has to be long enough to pick out one row.
    if (at != std::string::npos) csv.replace(at, from.size(), to);
    return csv;
}

// days.csv as column name -> the column's cells, row by row.
std::map<std::string, std::vector<std::string>> columns(const std::string& csv) {
    // Splits at every comma and knows no quotes, which is enough while the cells of days.csv hold
    // no commas.
    std::istringstream in(csv);
    std::string line, cell;
    std::getline(in, line);
    std::vector<std::string> names;
    for (std::istringstream header(line); std::getline(header, cell, ',');) names.push_back(cell);
    std::map<std::string, std::vector<std::string>> out;
    while (std::getline(in, line)) {
        size_t i = 0;
        // names.at throws when a row has more cells than the header, so such a row fails the test
        // instead of being dropped.
        for (std::istringstream row(line); std::getline(row, cell, ','); ++i)
            out[names.at(i)].push_back(cell);
    }
    return out;
}

TEST(Sim, TheSameSeedGivesTheSameCsvWhateverTheWorkers) {
    Options options = small(Kind::Diligent, 12, 4);
    options.mix = {{Kind::Diligent, 1}, {Kind::Casual, 1}};
    const std::string first = daysCsv(run(options));
    // The repeat in the same process also catches state that one run would leave behind for the
    // next.
    EXPECT_EQ(daysCsv(run(options)), first);
    options.jobs = 3;
    EXPECT_EQ(daysCsv(run(options)), first);
    // Another seed has to change the output; without this, a simulation that ignored the seed
    // would pass all the comparisons above.
    options.seed = 2;
    EXPECT_NE(daysCsv(run(options)), first);
}

TEST(Sim, DoublingAPlantsCoinsMovesTheCoinsCurveOnly) {
    // The last plot's grapes: once it is bought there is nothing left that coins decide for a
    // diligent player, so only the coins may move.
    test::TempDir dir;
    const fs::path swap = dir.path() / "plants.csv";
    // The number 1050 in this row becomes 2100, exactly double, and the rest of the table stays as
    // shipped.
    writeFile(swap, shippedPlantsWith("10009,葡萄,360,1050,", "10009,葡萄,360,2100,"));
    Options options = small(Kind::Diligent, 10, 5);
    const auto shipped = columns(daysCsv(run(options)));
    options.swaps = {{"Farm_Plant", swap.string()}};
    const RunResult whatIf = run(options);
    ASSERT_EQ(whatIf.swaps.size(), 1u);
    EXPECT_TRUE(whatIf.swaps[0].differs);
    const auto changed = columns(daysCsv(whatIf));
    // With equal sizes and `at` throwing on a missing name, both runs are shown to have the same
    // set of columns.
    ASSERT_EQ(changed.size(), shipped.size());
    for (const auto& [name, cells] : shipped) {
        // rfind with position 0 can match only at the start, so this asks whether the name begins
        // with "coins_".
        if (name.rfind("coins_", 0) == 0) {
            EXPECT_NE(changed.at(name), cells) << name;
            // The last cell is compared as a number, because as text "900" would sort after
            // "1000".
            EXPECT_LT(std::stod(cells.back()), std::stod(changed.at(name).back())) << name;
        } else {
            EXPECT_EQ(changed.at(name), cells) << name;
        }
    }
}

TEST(Sim, TableSwapsAreComparedWithTheShippedOnesAndCheckedFirst) {
    test::TempDir dir;
    const fs::path same = dir.path() / "same.csv", other = dir.path() / "other.csv",
                   bad = dir.path() / "bad.csv";
    writeFile(same, readFile(std::string(ACRE_SOURCE_DIR) + "/data/tables/Farm_Coin.csv"));
    writeFile(other, shippedPlantsWith("10001,白菜,10,30,", "10001,白菜,10,60,"));
    // This has names, kinds and a row in the right form, so it is the set of columns that gets it
    // refused and not its syntax.
    writeFile(bad, "PlantID,Plantname\nnumber,text\n10001,白菜\n");
    Options options = small(Kind::Casual, 1, 1);
    options.swaps = {{"Farm_Coin", same.string()}, {"Farm_Plant", other.string()}};
    const RunResult result = run(options);
    // The size is asserted because the next lines index the vector. The swaps are expected back in
    // the order they were given.
    ASSERT_EQ(result.swaps.size(), 2u);
    EXPECT_FALSE(result.swaps[0].differs);
    EXPECT_TRUE(result.swaps[1].differs);
    const std::string text = summary(result, options);
    EXPECT_NE(text.find("table Farm_Coin: the same as the shipped one"), std::string::npos);
    EXPECT_NE(text.find("table Farm_Plant: differs from the shipped one"), std::string::npos);

    struct Case {
        TableSwap swap;
        const char* error;
    };
    const Case cases[] = {
        {{"Farm_Plant", bad.string()}, "are not those of the shipped Farm_Plant"},
        {{"Farm_Nothing", same.string()}, "no shipped table of that name"},
        {{"Farm_Plant", (dir.path() / "missing.csv").string()}, "cannot read"},
    };
    for (const Case& c : cases) {
        // Each case replaces the list, so only its own swap can cause the error.
        options.swaps = {c.swap};
        try {
            run(options);
            // Reached only when run did not throw. The message is checked in the catch as well, so
            // a refusal for some other reason does not pass.
            ADD_FAILURE() << c.swap.csv << " was played";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

TEST(Sim, ANeverWatchingPlayerWatchesNoVideo) {
    Options options = small(Kind::NonWatcher, 6, 6);
    // The inner loop over the trace would pass without checking anything if no steps were kept, so
    // the trace is asked for.
    options.trace = true;
    for (const PlayerRun& player : run(options).players) {
        for (const PlayerDay& day : player.days) EXPECT_EQ(day.videos, 0);
        for (const Step& step : player.trace) EXPECT_FALSE(step.video) << int(step.op);
    }
}

// The ticket window of a time: the day cut at 12, 18 and 21 o'clock.
int window(double time) {
    // Only the hour counts, and a boundary belongs to the later window: 11:59 is in window 1,
    // 12:00 in 2, 18:00 in 3 and 21:00 in 4, which lasts to midnight.
    const int hour = localTime(time).tm_hour;
    return hour < 12 ? 1 : hour < 18 ? 2 : hour < 21 ? 3 : 4;
}

TEST(Sim, ASimulatedDayKeepsEveryDailyLimit) {
    Options options = small(Kind::Diligent, 3, 4);
    options.trace = true;
    for (const PlayerRun& player : run(options).players) {
        std::map<long, std::map<std::string, int>> days;  // by local day: what was done
        for (const Step& step : player.trace) {
            // These two stand before the skip of refused steps on purpose: the player should not
            // even try a video or a spin that the limits rule out.
            EXPECT_NE(step.refusal, Refusal::NoViewsLeft) << "a video offered past its limit";
            EXPECT_NE(step.refusal, Refusal::NoTickets) << "a spin without a ticket";
            // Only steps the rules accepted count towards the day's totals.
            if (step.refusal != Refusal::None) continue;
            std::map<std::string, int>& day = days[localDayNumber(step.time)];
            // The window's number becomes part of the counter's name, as in "spins 2", so each
            // window of a day is counted apart.
            const std::string w = std::to_string(window(step.time));
            switch (step.op) {
                case Action::Sow:
                    // `video` is added as 0 or 1: an accepted sowing without a video leaves the
                    // count alone.
                    day["free sowing"] += step.video;
                    break;
                case Action::SpeedUp:
                    day["accelerator video"] += step.video;
                    break;
                case Action::RainCloud:
                    ++day["cloud"];
                    break;
                case Action::OpenBox:
                    ++day["box"];
                    break;
                case Action::Spin:
                    ++day["spins " + w];
                    break;
                case Action::VideoReward:
                    if (step.how == int(PlayerActions::VideoReward::WheelTickets))
                        ++day["ticket videos " + w];
                    break;
                default:
                    break;
            }
        }
        // Four days asked for must give four local days with at least one accepted step each. It
        // also keeps the loop below from passing on an empty map.
        ASSERT_EQ(days.size(), 4u);
        // Not const, because operator[] adds a missing counter as 0, so a day without clouds still
        // reads as 0. In the last check, two ticket videos in a window call for exactly 5 + 5 * 2
        // = 15 spins: one fewer would mean a ticket left unused.
        for (auto& [dayNumber, done] : days) {
            EXPECT_LE(done["free sowing"], 30) << dayNumber;
            EXPECT_LE(done["accelerator video"], 30) << dayNumber;
            EXPECT_LE(done["cloud"], 10) << dayNumber;
            EXPECT_EQ(done["box"], 10) << dayNumber;  // all of them, at the first visit
            // A diligent player visits every window: five tickets each, five more a video.
            for (const char* w : {"1", "2", "3", "4"})
                EXPECT_EQ(done[std::string("spins ") + w],
                          5 + 5 * done[std::string("ticket videos ") + w])
                    << dayNumber << " window " << w;
        }
    }
}

TEST(Sim, TheRecordsLeftAreRecordsTheGameReadsBack) {
    Options options = small(Kind::Diligent, 6, 4);
    options.mix = {{Kind::Diligent, 1}, {Kind::Casual, 1}, {Kind::NonWatcher, 1}};
    options.keepRecords = true;
    const RunResult result = run(options);
    World world(options.resDir, {});
    for (const PlayerRun& player : result.players) {
        SCOPED_TRACE(kindName(player.kind));
        const json stored = json::parse(player.record);
        // sanitize works on the copy in place, so `stored` stays as the measure of what it
        // changed.
        json sanitized = stored;
        // Opened before sanitize and kept until the end of this player, so it catches the lines of
        // both the sanitizing and the loading.
        LogCapture log;
        ProfileGame::sanitize(sanitized, "simulated record");
        EXPECT_EQ(sanitized, stored);
        // The order matters: the record is stored, the old profile is reset, and only then is the
        // game data loaded, so that what is encoded next comes from this player's record and not
        // from the one before.
        Service<Preferences>::get().setString(ProfileGame::kGameDataKey, player.record);
        Profile::reset();
        Profile::Game().InitGameData("");
        // Compared as text, which is stricter than comparing parsed JSON: the order of the keys
        // and the form of the numbers must survive as well.
        EXPECT_EQ(Profile::Game().encodeRecord(), player.record);
        for (const std::string& line : log.lines())
            EXPECT_EQ(line.rfind("INFO", 0), 0u) << line;  // nothing dropped or mended
    }
}

TEST(Sim, ThePoliciesReadingsChangeNothingTheActionsDo) {
    // The bench's plain loop replays a trace: it must end where the policy's run ended.
    Options options = small(Kind::Diligent, 2, 3);
    options.mix = {{Kind::Diligent, 1}, {Kind::Casual, 1}};
    options.trace = options.keepRecords = true;
    const RunResult result = run(options);
    World world(options.resDir, {});
    for (size_t p = 0; p < result.players.size(); ++p) {
        // The replay gets the seed for the same index p as the trace, so each trace is played as
        // the player it was taken from.
        replay(world, playerSeed(options.seed, int(p)), result.players[p].trace);
        // Read straight after the replay, since the profile is shared and the next player's replay
        // works on it too.
        json replayed = json::parse(Profile::Game().encodeRecord());
        json played = json::parse(result.players[p].record);
        // The save time is taken out of both sides; every other key has to match.
        replayed.erase("saveTime");
        played.erase("saveTime");
        EXPECT_EQ(replayed, played) << p;
    }
}

TEST(Sim, TheToolWritesItsFolder) {
    test::TempDir dir;
    const fs::path swap = dir.path() / "plants.csv", out = dir.path() / "out";
    writeFile(swap, shippedPlantsWith("10001,白菜,10,30,", "10001,白菜,10,60,"));
    // The paths stand in single quotes for the shell, so spaces in them do no harm, but a path
    // holding a single quote would break the command.
    const std::string command =
        std::string("'") + ACRE_SIM_TOOL +
        "' --players 4 --days 2 --no-chart --table 'Farm_Plant=" + swap.string() + "' --out '" +
        out.string() + "' > '" + (dir.path() / "stdout").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* file : {"days.csv", "cashout.csv", "summary.txt"})
        EXPECT_TRUE(fs::exists(out / file)) << file;
    EXPECT_NE(readFile(out / "summary.txt").find("table Farm_Plant: differs"), std::string::npos);
    const auto days = columns(readFile(out / "days.csv"));
    // Four players in the default mix cover three kinds, and each kind has its own rows for days 1
    // and 2, one kind after the other.
    EXPECT_EQ(days.at("day"), (std::vector<std::string>{"1", "2", "1", "2", "1", "2"}));
    // The header "kind,players,cashout" is exactly 20 characters long.
    EXPECT_EQ(readFile(out / "cashout.csv").substr(0, 20), "kind,players,cashout");
    EXPECT_NE(readFile(dir.path() / "stdout").find("chart: not drawn (--no-chart)"),
              std::string::npos);

    // Without the chart's Python the rest is written all the same, and the tool says why.
    fs::remove_all(out);
    const std::string noPython = std::string("'") + ACRE_SIM_TOOL +
                                 "' --players 2 --days 1 --python /nonexistent/python3 --out '" +
                                 out.string() + "' > '" + (dir.path() / "stdout").string() + "'";
    ASSERT_EQ(std::system(noPython.c_str()), 0);
    EXPECT_TRUE(fs::exists(out / "days.csv"));
    EXPECT_FALSE(fs::exists(out / "economy.png"));
    EXPECT_NE(readFile(dir.path() / "stdout").find("chart: skipped, cannot run /nonexistent"),
              std::string::npos);
}

}  // namespace
}  // namespace acre::sim
