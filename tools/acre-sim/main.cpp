// acre-sim: a month of simulated players through the game's rules, for the people who tune
// the tables. docs/economy.md tells how to run it and what it writes.
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "Report.h"
#include "Sim.h"
#include "platform/Log.h"

namespace {

using namespace acre::sim;
namespace fs = std::filesystem;

// The defaults in brackets are plain text: the Python path and the cap of 8 workers are set in
// main, so a change there has to be repeated here. Main prints this to stdout for --help and to
// stderr after a bad command line.
constexpr const char* kUsage =
    "usage: acre-sim [options] --out DIR\n"
    "  --players N          players (1000)\n"
    "  --days N             days each (30)\n"
    "  --seed N             the run's seed (1); the same seed gives the same output\n"
    "  --kind K             only this kind: diligent, casual or nonwatcher\n"
    "  --mix K=S,K=S        kinds by share (default: the three, a third each)\n"
    "  --table NAME=FILE    play with FILE.csv in place of the table NAME (repeatable)\n"
    "  --cash-out YUAN      the host's smallest cash-out (default: the smallest Redbag of\n"
    "                       Farm_Tixian)\n"
    "  --res DIR            the compiled shipped tables' folder (holds config/)\n"
    "  --python PATH        the Python that draws the chart (/usr/bin/python3)\n"
    "  --jobs N             worker processes (the machine's cores, 8 at most); the output\n"
    "                       does not depend on it\n"
    "  --no-chart           no economy.png\n";

// std::from_chars stops at the first character it cannot use, so the end pointer is compared with
// the end of the text: "12x" is refused, and so are an empty text, a leading space or '+', and a
// number too large for T.
template <class T>
std::optional<T> parseNumber(const std::string& text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A whole number above 0 into `field`.
bool positive(const std::string& text, int& field) {
    const auto n = parseNumber<int>(text);
    // On failure `field` keeps its old value.
    if (!n || *n <= 0) return false;
    field = *n;
    return true;
}

// "1", "0.3": tenths of a yuan.
std::optional<int64_t> parseYuan(const std::string& text) {
    const size_t dot = text.find('.');
    // Without a dot, substr(0, npos) is the whole text. "0.3" gives whole 0 and tenth 3, so 3; "1"
    // gives 10. ".5" is refused because its whole part is empty, and "1." and "1.25" because
    // exactly one digit must follow the dot.
    const auto whole = parseNumber<int64_t>(text.substr(0, dot));
    if (!whole || *whole < 0) return std::nullopt;
    if (dot == std::string::npos) return *whole * 10;
    const std::string tenth = text.substr(dot + 1);
    if (tenth.size() != 1 || tenth[0] < '0' || tenth[0] > '9') return std::nullopt;
    return *whole * 10 + (tenth[0] - '0');
}

// The old mix is cleared first and items are added as they are read, so after a false return
// `options.mix` may be empty or half filled; main exits then and does not use it.
bool parseMix(const std::string& text, Options& options) {
    options.mix.clear();
    size_t start = 0;
    // In "casual=1,diligent=2" the first comma is at 8, so the second item starts at 9; it ends at
    // the text's size, 19, and start becomes 20, which ends the loop. The `<=` lets an empty text
    // or a trailing comma yield one empty item, which is refused for having no '='.
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string item = text.substr(start, comma - start);
        const size_t eq = item.find('=');
        if (eq == std::string::npos) return false;
        const auto kind = kindByName(item.substr(0, eq));
        const auto share = parseNumber<double>(item.substr(eq + 1));
        // Written as !(share > 0) so that NaN, which from_chars accepts, is refused too; `share <=
        // 0` would let it through.
        if (!kind || !share || !(*share > 0)) return false;
        options.mix.emplace_back(*kind, *share);
        start = comma + 1;
    }
    return !options.mix.empty();
}

bool writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // The flush comes before the test so that a failed write of buffered text is noticed. A file
    // that could not be opened also ends up false here.
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    // The calendar of the players' zone (UTC+8, no daylight saving): days and ticket windows.
    setenv("TZ", "Asia/Shanghai", 1);
    // Makes the C library take up the TZ just set; it has to come before the first local time is
    // worked out.
    tzset();
    // The rules' notes (an order paid, a new record) would drown the summary.
    acre::Log::setLevel(acre::LogLevel::Warn);
    Options options;
    options.resDir = ACRE_SIM_RES_DIR;
    // hardware_concurrency may return 0 when the number is unknown, and the clamp turns that into
    // one worker; 16 cores give 8.
    options.jobs = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    std::string out, python = "/usr/bin/python3";
    bool chart = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument by moving the loop's own index, so it must be called once per
        // option. --no-chart and --help are tested before the call because they stand alone.
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        std::optional<std::string> v;
        bool ok = true;
        if (arg == "--no-chart") {
            chart = false;
        } else if (arg == "-h" || arg == "--help") {
            std::cout << kUsage;
            return 0;
        } else if (!(v = value())) {
            std::cerr << "acre-sim: " << arg << " needs a value\n" << kUsage;
            return 2;
        } else if (arg == "--out") {
            out = *v;
        } else if (arg == "--players") {
            ok = positive(*v, options.players);
        } else if (arg == "--days") {
            ok = positive(*v, options.days);
        } else if (arg == "--jobs") {
            ok = positive(*v, options.jobs);
        } else if (arg == "--seed") {
            const auto n = parseNumber<uint64_t>(*v);
            ok = n.has_value();
            if (ok) options.seed = *n;
        } else if (arg == "--kind") {
            const auto kind = kindByName(*v);
            ok = kind.has_value();
            // Replaces the whole mix, as --mix does, so the last of the two on the command line
            // wins.
            if (ok) options.mix = {{*kind, 1}};
        } else if (arg == "--mix") {
            ok = parseMix(*v, options);
        } else if (arg == "--table") {
            const size_t eq = v->find('=');
            // Split at the first '=', so the file's path may hold one itself: Farm_Plant=a=b.csv
            // names the file a=b.csv. Neither side may be empty.
            ok = eq != std::string::npos && eq > 0 && eq + 1 < v->size();
            if (ok) options.swaps.push_back({v->substr(0, eq), v->substr(eq + 1)});
        } else if (arg == "--cash-out") {
            const auto tenths = parseYuan(*v);
            ok = tenths.has_value();
            if (ok) options.cashOut = *tenths;
        } else if (arg == "--res") {
            options.resDir = *v;
        } else if (arg == "--python") {
            python = *v;
        } else {
            ok = false;
        }
        if (!ok) {
            std::cerr << "acre-sim: bad argument " << arg << (v ? " " + *v : "") << "\n" << kUsage;
            return 2;
        }
    }
    // Checked before the run, so that a forgotten folder does not cost a whole simulation. Exit
    // code 2 means a bad command line, 1 a failed run or write.
    if (out.empty()) {
        std::cerr << "acre-sim: --out DIR is needed\n" << kUsage;
        return 2;
    }

    RunResult result;
    const auto started = std::chrono::steady_clock::now();
    try {
        result = run(options);
    } catch (const std::exception& e) {
        std::cerr << "acre-sim: " << e.what() << "\n";
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::error_code error;
    // The error code overload does not throw, and the code is not looked at: a folder that could
    // not be made shows up as the failed write of days.csv just below.
    fs::create_directories(out, error);
    const std::string text = summary(result, options);
    if (!writeFile(fs::path(out) / "days.csv", daysCsv(result)) ||
        !writeFile(fs::path(out) / "cashout.csv", cashOutCsv(result)) ||
        !writeFile(fs::path(out) / "summary.txt", text)) {
        std::cerr << "acre-sim: cannot write into " << out << "\n";
        return 1;
    }
    std::cout << text;
    // The product is taken in 64 bits, since two valid int options can exceed an int: 100000
    // players for 30000 days are 3,000,000,000 player-days.
    std::cout << fmt::format("\n{} player-days in {:.1f} s\n",
                             int64_t(options.players) * options.days, seconds);
    // A chart that cannot be drawn is not a failed run: the data files are already written, the
    // reason is printed and the exit code stays 0.
    std::string why;
    if (!chart)
        std::cout << "chart: not drawn (--no-chart)\n";
    else if (drawChart(out, python, ACRE_SIM_CHART_SCRIPT, &why))
        std::cout << "chart: " << (fs::path(out) / "economy.png").string() << "\n";
    else
        std::cout << "chart: skipped, " << why << "\n";
    return 0;
}
