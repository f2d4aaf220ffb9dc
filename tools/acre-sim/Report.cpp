/*
 * Turns the finished run into two CSV tables and a text summary, and starts an outside script that
 * draws the chart. The three texts group the players with byKind() and take their spread from
 * percentile(), so they agree on order and rounding. Money stays in tenths of a yuan until it is
 * printed through yuan() or divided by 10 in summary().
 */
#include "Report.h"

#include <spawn.h>
#include <sys/wait.h>

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <functional>

// Handed to the chart process so that it runs with this program's environment.
extern char** environ;

namespace acre::sim {
namespace fs = std::filesystem;

namespace {

// Exit status of the chart script when matplotlib cannot be imported.
constexpr int kNoMatplotlib = 3;

// The value comes in the record's own unit; money marks tenths of a yuan, which number() prints as
// yuan.
struct Metric {
    const char* name;
    std::function<double(const PlayerDay&)> value;
    bool money;
};

// daysCsv() walks this list for the header and again for each row, so its order sets the columns
// and the two cannot drift apart. Each entry makes three columns.
const std::vector<Metric>& metrics() {
    static const std::vector<Metric> list = {
        {"coins", [](const PlayerDay& d) { return double(d.coins); }, false},
        {"yuan", [](const PlayerDay& d) { return double(d.redEnvelopes); }, true},
        {"videos", [](const PlayerDay& d) { return double(d.videos); }, false},
        {"orders", [](const PlayerDay& d) { return double(d.orders); }, false},
        {"quests", [](const PlayerDay& d) { return double(d.quests); }, false},
        {"plots_open", [](const PlayerDay& d) { return double(d.plotsOpen); }, false},
        {"plots_ill", [](const PlayerDay& d) { return double(d.plotsIll); }, false},
    };
    return list;
}

// The players of each kind, kinds in their first player's order.
std::vector<std::pair<Kind, std::vector<const PlayerRun*>>> byKind(const RunResult& result) {
    // A group is created together with its first player, so none is empty; the callers rely on
    // this for front() and for dividing by the group's size. The pointers lead into
    // result.players, which must outlive them unchanged.
    std::vector<std::pair<Kind, std::vector<const PlayerRun*>>> out;
    for (const PlayerRun& player : result.players) {
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const auto& entry) { return entry.first == player.kind; });
        if (it == out.end()) it = out.insert(out.end(), {player.kind, {}});
        it->second.push_back(&player);
    }
    return out;
}

std::string number(double value, bool money) {
    return money ? yuan(value) : fmt::format("{}", value);
}

// The cash-out day at `share` of the players: a day, or "never" when it falls on players who
// never got there.
std::string cashOutDayAt(const std::vector<const PlayerRun*>& players, double share) {
    // Day 0 means the player never cashed out and becomes infinity, so it sorts last. For days 3,
    // 5, 0, 0 the median is the second value, 5, while the 0.9 share falls on the fourth and gives
    // "never".
    std::vector<double> days;
    for (const PlayerRun* p : players) days.push_back(p->cashOutDay ? p->cashOutDay : HUGE_VAL);
    const double day = percentile(days, share);
    return std::isinf(day) ? "never" : fmt::format("{}", day);
}

}  // namespace

// Nearest rank, without interpolation, so the result is a value some player really had. Of five
// values, share 0.1 gives rank 1, 0.5 gives rank 3 and 0.9 gives rank 5. It sorts the caller's
// vector in place, and an empty one gives 0.
double percentile(std::vector<double>& values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<size_t>(std::ceil(share * double(values.size())));
    // The clamp keeps a share of 0 from reaching before the first value.
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

// 37 tenths print as "3.7".
std::string yuan(double tenths) {
    return fmt::format("{:.1f}", tenths / 10);
}

std::string daysCsv(const RunResult& result) {
    std::string out = "kind,day,players";
    for (const Metric& m : metrics()) out += fmt::format(",{0}_p10,{0}_median,{0}_p90", m.name);
    out += ",cashout_share\n";
    for (const auto& [kind, players] : byKind(result)) {
        // The first player's day count stands for the whole group, so the others must have at
        // least as many days.
        const size_t days = players.front()->days.size();
        for (size_t d = 0; d < days; ++d) {
            out += fmt::format("{},{},{}", kindName(kind), d + 1, players.size());
            for (const Metric& m : metrics()) {
                std::vector<double> values;
                for (const PlayerRun* p : players) values.push_back(m.value(p->days[d]));
                for (double share : {0.1, 0.5, 0.9}) {
                    out += ',';
                    out += number(percentile(values, share), m.money);
                }
            }
            // Cumulative: a player who cashed out on day 3 counts on day 3 and on each later row.
            // Without the test for 0, those who never did would count from day 1.
            size_t reached = 0;
            for (const PlayerRun* p : players)
                reached += p->cashOutDay != 0 && size_t(p->cashOutDay) <= d + 1 ? 1 : 0;
            out += fmt::format(",{:.3f}\n", double(reached) / double(players.size()));
        }
    }
    return out;
}

std::string cashOutCsv(const RunResult& result) {
    std::string out =
        "kind,players,cashout_yuan,reached,first_day_p10,first_day_median,first_day_p90\n";
    for (const auto& [kind, players] : byKind(result)) {
        size_t reached = 0;
        for (const PlayerRun* p : players) reached += p->cashOutDay ? 1 : 0;
        out += fmt::format("{},{},{},{},{},{},{}\n", kindName(kind), players.size(),
                           yuan(double(result.cashOut)), reached, cashOutDayAt(players, 0.1),
                           cashOutDayAt(players, 0.5), cashOutDayAt(players, 0.9));
    }
    return out;
}

std::string summary(const RunResult& result, const Options& options) {
    std::string out = fmt::format("acre-sim: {} players, {} days, seed {}\n", options.players,
                                  options.days, options.seed);
    if (result.swaps.empty()) out += "tables: all shipped\n";
    for (const SwapReport& swap : result.swaps)
        out += fmt::format("table {}: {}\n", swap.name,
                           swap.differs ? "differs from the shipped one (what-if)"
                                        : "the same as the shipped one");
    // A negative cashOut option means no amount was given, so the line tells where the amount came
    // from.
    out += fmt::format("cash-out: {} yuan{}\n\n", yuan(double(result.cashOut)),
                       options.cashOut < 0 ? " (the smallest Redbag of Farm_Tixian)" : "");
    out += fmt::format("{:<11} {:>7} {:>14} {:>14} {:>12} {:>12} {:>12}\n", "kind", "players",
                       "yuan/player/d", "videos/pl/d", "cash-out day", "last coins", "last yuan");
    for (const auto& [kind, players] : byKind(result)) {
        // Totals over all players and days of the kind, with paid in tenths of a yuan. 600 tenths
        // over 10 players and 30 days come to 600 / 10 / 300 = 0.20 yuan a day.
        double paid = 0, videos = 0;
        std::vector<double> coins, envelopes;
        for (const PlayerRun* p : players) {
            paid += double(p->redEnvelopesPaid);
            for (const PlayerDay& d : p->days) videos += double(d.videos);
            // A player without any day has no last day and is left out of the medians.
            if (!p->days.empty()) {
                coins.push_back(double(p->days.back().coins));
                envelopes.push_back(double(p->days.back().redEnvelopes));
            }
        }
        const double playerDays = double(players.size()) * double(options.days);
        out += fmt::format("{:<11} {:>7} {:>14} {:>14.1f} {:>12} {:>12} {:>12}\n", kindName(kind),
                           players.size(), fmt::format("{:.2f}", paid / 10 / playerDays),
                           videos / playerDays, cashOutDayAt(players, 0.5), percentile(coins, 0.5),
                           yuan(percentile(envelopes, 0.5)));
    }
    out +=
        "\n(yuan and videos per player per day are means over the run; the cash-out day, "
        "last day's coins and yuan are medians)\n";
    return out;
}

// Waits for the script to end, so the call blocks until the chart is done or has failed. On false,
// *why holds the reason, so the pointer must not be null; on true it is left untouched.
bool drawChart(const fs::path& out, const std::string& python, const std::string& script,
               std::string* why) {
    const std::string csv = (out / "days.csv").string();
    const std::string png = (out / "economy.png").string();
    std::vector<std::string> args = {python, script, csv, png};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must stay alive and unchanged until the
    // spawn. The null pointer marks the end of the list.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // python is used as a path and not searched for in PATH. The call returns an error number
    // directly, with 0 for success.
    if (posix_spawn(&pid, python.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        *why = "cannot run " + python;
        return false;
    }
    int status = 0;
    // A script killed by a signal has no exit status, so this must be ruled out before WEXITSTATUS
    // is read.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        *why = "the chart script did not finish";
        return false;
    }
    // Tested before the general failure below, which would otherwise hide the hint on what to
    // install.
    if (WEXITSTATUS(status) == kNoMatplotlib) {
        *why =
            "matplotlib is missing for " + python + " (Debian: apt-get install python3-matplotlib)";
        return false;
    }
    if (WEXITSTATUS(status) != 0) {
        *why = fmt::format("the chart script failed (exit {})", WEXITSTATUS(status));
        return false;
    }
    return true;
}

}  // namespace acre::sim
