/*
 * Plays simulated players one after another and gathers their daily numbers. run() sets up a
 * World, deals out the kinds and plays the players here or in forked workers, which hand their
 * numbers back through files in the world's folder. For each player playPlayers starts a fresh
 * record, moves the manual clock to each visit and lets the policy act through Hands, whose tally
 * goes into that day's PlayerDay together with what Screen shows. Clock, random draws, preferences
 * and profile are shared by the whole process, so two players cannot be interleaved in it, and the
 * clock must be set before each visit or replayed step.
 */
#include "Sim.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include "Screen.h"
#include "TableCompiler.h"
#include "framework/manager/EventManager.h"
#include "model/cfg2profile/Cfg2Profile.h"
#include "model/cfg2profile/auto/Cfg2Profile_Farm_Tixian.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Service.h"
#include "platform/TableReader.h"

namespace acre::sim {
namespace fs = std::filesystem;
using SowBy = PlayerActions::SowBy;
using SpeedBy = PlayerActions::SpeedBy;

namespace {

// The record's store for one simulated player: kept in memory only, as each player's record
// is thrown away after its month.
class MemoryPreferences final : public Preferences {
  public:
    std::string getString(const std::string& key, const std::string& fallback) override {
        const auto it = texts_.find(key);
        return it == texts_.end() ? fallback : it->second;
    }
    int64_t getInt(const std::string& key, int64_t fallback) override {
        const auto it = numbers_.find(key);
        return it == numbers_.end() ? fallback : it->second;
    }
    bool getBool(const std::string& key, bool fallback) override {
        const auto it = numbers_.find(key);
        // Flags share the number map as 0 and 1, so a nonzero number also reads as true.
        return it == numbers_.end() ? fallback : it->second != 0;
    }
    bool has(const std::string& key) override {
        return texts_.count(key) > 0 || numbers_.count(key) > 0;
    }
    bool setString(const std::string& key, const std::string& value) override {
        // A key holds one type of value at a time: storing text drops the number of the same key,
        // and setInt does the reverse. Otherwise a getter could return a value that was since
        // replaced by the other type.
        numbers_.erase(key);
        texts_[key] = value;
        return true;
    }
    bool setInt(const std::string& key, int64_t value) override {
        texts_.erase(key);
        numbers_[key] = value;
        return true;
    }
    bool setBool(const std::string& key, bool value) override { return setInt(key, value); }
    bool remove(const std::string& key) override {
        return texts_.erase(key) + numbers_.erase(key) > 0;
    }

  private:
    std::map<std::string, std::string> texts_;
    std::map<std::string, int64_t> numbers_;
};

}  // namespace

// ---- Hands ---------------------------------------------------------------------------------

ActionResult Hands::note(Action op, int64_t arg, int how, bool video, ActionResult result) {
    // The action has already run by now, as its result is an argument of this call. A refused
    // action adds no quest, order or red envelopes, but it is still traced, and a video watched
    // for it stays counted because Host::watch counts before it runs the action.
    if (result.done()) {
        if (op == Action::ClaimQuest) ++day_->quests;
        // A harvest can succeed without completing an order; a nonzero id in the result is what
        // counts as one.
        if (op == Action::Harvest && result.id != 0) ++day_->orders;
        day_->redEnvelopes += result.paid.redEnvelopes;
    }
    // The time is the manual clock's, which replay() sets again before it repeats the step.
    if (trace_)
        trace_->push_back({Service<Clock>::get().now(), op, arg, how, video, result.refusal});
    return result;
}

ActionResult Hands::tutorialStep() {
    return note(Action::TutorialStep, 0, 0, false, PlayerActions::tutorialStep());
}

ActionResult Hands::sow(int64_t placeId, SowBy by) {
    // Wrapped up so that the choice between host and direct call comes first: exactly one branch
    // below runs the action, and only the video branch adds to the day's videos.
    const auto act = [&] { return PlayerActions::sow(placeId, by); };
    const bool video = by == SowBy::Video;
    return note(Action::Sow, placeId, static_cast<int>(by), video,
                video ? host_.watch(*day_, act) : act());
}

ActionResult Hands::speedUp(int64_t placeId, SpeedBy by) {
    const auto act = [&] { return PlayerActions::speedUp(placeId, by); };
    const bool video = by == SpeedBy::Video;
    return note(Action::SpeedUp, placeId, static_cast<int>(by), video,
                video ? host_.watch(*day_, act) : act());
}

ActionResult Hands::rainCloud() {
    return note(Action::RainCloud, 0, 0, true,
                host_.watch(*day_, [] { return PlayerActions::rainCloud(); }));
}

ActionResult Hands::spray(int64_t placeId) {
    return note(Action::Spray, placeId, 0, true,
                host_.watch(*day_, [placeId] { return PlayerActions::spray(placeId); }));
}

ActionResult Hands::ripen(int64_t placeId) {
    return note(Action::Ripen, placeId, 0, false, PlayerActions::ripen(placeId));
}

ActionResult Hands::harvest(int64_t placeId) {
    return note(Action::Harvest, placeId, 0, false, PlayerActions::harvest(placeId));
}

ActionResult Hands::buyPlot(int64_t placeId) {
    return note(Action::BuyPlot, placeId, 0, false, PlayerActions::buyPlot(placeId));
}

ActionResult Hands::claimQuest(int64_t questId) {
    return note(Action::ClaimQuest, questId, 0, false, PlayerActions::claimQuest(questId));
}

ActionResult Hands::questWaitOver() {
    return note(Action::QuestWaitOver, 0, 0, false, PlayerActions::questWaitOver());
}

namespace {

// Shared by Hands::spin and replay(), so both take the draw and the spin in the same order. An
// empty draw leads to no spin; the refusal is built here so that the caller still gets an
// ActionResult it can trace.
ActionResult turnWheel() {
    const std::optional<WheelDraw> draw = PlayerActions::drawWheel();
    if (!draw) {
        ActionResult none;
        none.action = Action::Spin;
        none.refusal = Refusal::UnknownReward;
        return none;
    }
    return PlayerActions::spin(draw->key);
}

}  // namespace

ActionResult Hands::spin() {
    return note(Action::Spin, 0, 0, false, turnWheel());
}

ActionResult Hands::openBox() {
    return note(Action::OpenBox, 0, 0, true,
                host_.watch(*day_, [] { return PlayerActions::openBox(); }));
}

ActionResult Hands::videoReward(PlayerActions::VideoReward kind) {
    // The kind is also traced as a number in `how`, from which replay() casts it back.
    return note(Action::VideoReward, 0, static_cast<int>(kind), true,
                host_.watch(*day_, [kind] { return PlayerActions::videoReward(kind); }));
}

// ---- World ---------------------------------------------------------------------------------

namespace {

std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Compiles the swap into `configDir` as the table compiler does; says whether it differs
// from the shipped table.
SwapReport compileSwap(const TableSwap& swap, const fs::path& shippedConfig,
                       const fs::path& configDir) {
    // The name is checked before the source is read, so a misspelt table name is reported as such
    // and not as a compile error.
    const fs::path shipped = shippedConfig / (swap.name + ".bin");
    if (!fs::exists(shipped))
        throw std::runtime_error("--table " + swap.name + ": no shipped table of that name in " +
                                 shippedConfig.string());
    tables::CompileResult compiled = tables::compileTable(readWhole(swap.csv), swap.csv);
    if (!compiled.error.empty()) throw std::runtime_error(compiled.error);
    std::string error;
    const std::string shippedBytes = readWhole(shipped);
    auto reader = TableReader::fromBytes(shippedBytes, shipped.string(), &error);
    if (!reader) throw std::runtime_error(error);
    // Checked before anything is written, so a table with other columns does not reach the folder
    // that is searched first.
    if (reader->columns() != compiled.columns)
        throw std::runtime_error(swap.csv + ": the columns " + describeColumns(compiled.columns) +
                                 " are not those of the shipped " + swap.name + " (" +
                                 describeColumns(reader->columns()) + ")");
    std::ofstream out(configDir / (swap.name + ".bin"), std::ios::binary);
    out << compiled.bytes;
    // Flushing here brings out a failed write, such as on a full disk, while it can still be
    // reported; the stream's destructor would swallow it.
    if (!out.flush()) throw std::runtime_error("cannot write the compiled " + swap.name);
    // Compared byte for byte, so a swap that compiles to the shipped table is reported as not
    // differing.
    return {swap.name, compiled.bytes != shippedBytes};
}

}  // namespace

World::World(const std::string& resDir, const std::vector<TableSwap>& swaps) {
    // mkdtemp replaces the six X's in place, hence the writable string, which afterwards holds the
    // real folder name.
    std::string pattern = (fs::temp_directory_path() / "acre-sim.XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    dir_ = pattern;
    try {
        fs::create_directories(dir_ / "config");
        for (const TableSwap& swap : swaps)
            swaps_.push_back(compileSwap(swap, fs::path(resDir) / "config", dir_ / "config"));
    } catch (...) {
        // A constructor that throws gets no destructor call, so the folder is removed by hand. No
        // service is installed yet at this point, so release() is not needed.
        fs::remove_all(dir_);
        throw;
    }
    // clock_ points into the installed service and is valid until release() resets it.
    clock_ = &Service<Clock>::install(std::make_unique<ManualClock>(kFirstMidnight));
    Service<Preferences>::install(std::make_unique<MemoryPreferences>());
    // The scratch folder comes before resDir in the search, which is how a compiled swap in its
    // config/ takes the place of the shipped table of the same name.
    Service<FileSystem>::install(std::make_unique<FileSystem>((dir_ / "writable").string()))
        .setSearchPaths({dir_.string(), resDir});
    // Drops what an earlier World or other code in the process may have left, so that the tables
    // are opened through the search paths just set.
    Service<EventManager>::reset();
    Service<Cfg2Profile>::reset();
    Profile::reset();
    Cfg2Profile& tables = Service<Cfg2Profile>::get();
    tables.openAll();
    if (!tables.unreadableFiles().empty()) {
        // Copied before release(), which resets the service that the list of unreadable files
        // comes from.
        const std::string first = tables.unreadableFiles().front();
        release();
        throw std::runtime_error("table " + first + " cannot be read from " + resDir);
    }
}

World::~World() {
    release();
}

void World::release() {
    // Taken down from the top: the record first, then the tables and events, then the platform
    // services beneath them.
    Profile::reset();
    Service<Cfg2Profile>::reset();
    Service<EventManager>::reset();
    Service<Random>::reset();
    Service<FileSystem>::reset();
    Service<Preferences>::reset();
    Service<Clock>::reset();
    // The overload with an error code reports failure without throwing, which matters because the
    // destructor calls this.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

void World::newPlayer(uint64_t seed) {
    // The order matters: seed, clock, emptied store and message sink are all in place before
    // InitGameData makes the record, so whatever it draws or dates belongs to this player and to
    // day 1. The clock has to go back because the previous player left it at the end of the run.
    Service<Random>::install(std::make_unique<MtRandom>(seed));
    clock_->set(kFirstMidnight);
    Service<Preferences>::get().remove(ProfileGame::kGameDataKey);
    Profile::reset();
    ProfileGame& game = Profile::Game();
    // The simulated host keeps no cloud copy.
    game.setSendMessage([](const std::string&) {});
    game.InitGameData("");
}

// ---- Runs ----------------------------------------------------------------------------------

uint64_t playerSeed(uint64_t runSeed, int player) {
    // splitmix64 of the pair: neighbouring players get unrelated streams.
    uint64_t z = runSeed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(player) + 1;
    // Unsigned arithmetic wraps, as the mixing needs. Within one run the players start from
    // different values, and each xor-shift and odd multiplication can be undone, so no two of them
    // get the same seed. The 1 added above keeps run seed 0 with player 0 from starting at 0,
    // which these steps would leave at 0.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

namespace {

// How many players of each kind: the shares' whole parts, the rest by the largest remainder.
std::vector<Kind> dealKinds(const std::vector<std::pair<Kind, double>>& mix, int players) {
    double total = 0;
    for (const auto& [kind, share] : mix) total += share;
    // Written as a negation so that a total that is not a number is refused too, before it is
    // divided by.
    if (mix.empty() || !(total > 0)) throw std::runtime_error("the mix of kinds is empty");
    std::vector<int> counts;
    std::vector<std::pair<double, size_t>> remainders;
    int dealt = 0;
    for (size_t i = 0; i < mix.size(); ++i) {
        // With 1000 players and three weights of 1, each exact share is 333.33: 333 are dealt to
        // each kind, 999 in all, and one player is left over.
        const double exact = players * mix[i].second / total;
        counts.push_back(static_cast<int>(std::floor(exact)));
        dealt += counts.back();
        remainders.emplace_back(exact - counts.back(), i);
    }
    // Stable, so that equal remainders keep the order of the mix and the deal is repeatable: in
    // the example the leftover player goes to the first kind, giving 334, 333 and 333.
    std::stable_sort(remainders.begin(), remainders.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; dealt < players; ++i, ++dealt) ++counts[remainders[i].second];
    std::vector<Kind> out;
    for (size_t i = 0; i < mix.size(); ++i) out.insert(out.end(), counts[i], mix[i].first);
    return out;
}

int64_t smallestCashOut() {
    auto& table = cfgTable<Cfg2Profile_Farm_Tixian>();
    // Optional rather than a starting number, so that an empty table is told apart from a real
    // amount of 0.
    std::optional<int64_t> least;
    for (TableNumber key : table.getKeyList()) {
        const int64_t redbag = table.getRedbag(key);
        if (!least || redbag < *least) least = redbag;
    }
    if (!least) throw std::runtime_error("Farm_Tixian has no row: give the cash-out");
    return *least;
}

// Local midnight of day `day` (0 = the first).
double midnightOf(int day) {
    // Aims at the middle of the day before rounding down to midnight, so that a small offset
    // cannot land in the day before. For day 2 that is 216000 seconds after the start, which goes
    // back to 172800.
    return localMidnight(kFirstMidnight + day * kDay + kDay / 2);
}

// Plays every `stride`-th player from `first` in this process.
std::vector<PlayerRun> playPlayers(World& world, const Options& options,
                                   const std::vector<Kind>& kinds, int64_t cashOut, int first,
                                   int stride) {
    std::vector<PlayerRun> players;
    Screen screen;
    // With 4 workers, the one starting at 1 plays players 1, 5, 9 and so on. Seed and kind both go
    // by the player's number in the whole run, so the sharing out does not change what a player
    // does.
    for (int p = first; p < options.players; p += stride) {
        const uint64_t seed = playerSeed(options.seed, p);
        world.newPlayer(seed);
        PlayerRun player;
        player.kind = kinds[static_cast<size_t>(p)];
        // The policy gets the complement of the seed given to the game's random service, so that
        // its choices and the game's draws do not follow the same sequence.
        Policy policy(player.kind, ~seed);
        DayTally day;
        // Hands keeps pointers to `day` and to the player's trace, so both must stay where they
        // are until the last visit; the player is moved away only after that.
        Hands hands(day, options.trace ? &player.trace : nullptr);
        int64_t orders = 0;
        for (int d = 0; d < options.days; ++d) {
            // Cleared in place, as Hands goes on writing to this same object.
            day = {};
            const double midnight = midnightOf(d);
            // Visits are offsets from midnight in seconds. The clock jumps from one to the next
            // with nothing run in between.
            for (double at : policy.visits()) {
                world.clock().set(midnight + at);
                policy.visit(screen, hands);
            }
            orders += day.orders;
            player.redEnvelopesPaid += day.redEnvelopes;
            // Read with the clock still at the last visit, not at the next midnight, so a plot
            // that would change later in the night shows its state as of that visit.
            PlayerDay end;
            end.coins = screen.coins();
            end.redEnvelopes = screen.redEnvelopes();
            end.videos = day.videos;
            // The running total, unlike videos and quests, which are that day's alone.
            end.orders = orders;
            end.quests = day.quests;
            for (int64_t placeId : screen.places()) {
                const PlotView plot = screen.plot(placeId);
                end.plotsOpen += plot.open ? 1 : 0;
                end.plotsIll += plot.state == Enum::PlaceType::FallIll ? 1 : 0;
            }
            // Set once: 0 stands for "not yet", so days are numbered from 1. A balance that first
            // reaches the amount on the fifth day (d = 4) gives 5, and a later drop does not
            // change it.
            if (player.cashOutDay == 0 && end.redEnvelopes >= cashOut) player.cashOutDay = d + 1;
            player.days.push_back(end);
        }
        // Must come before the next newPlayer, which resets the profile.
        if (options.keepRecords) player.record = Profile::Game().encodeRecord();
        players.push_back(std::move(player));
    }
    return players;
}

// A worker's players as it hands them back: per player kind, cash-out day, red envelopes
// paid and its days, every number an int64_t.
void writePlayers(const std::vector<PlayerRun>& players, const fs::path& file) {
    std::vector<int64_t> out;
    for (const PlayerRun& p : players) {
        // The number of days goes ahead of the days so that the reader knows where the next player
        // starts. A 30-day player takes 4 + 30 * 7 = 214 numbers, or 1712 bytes. Trace and record
        // text are left out, which is why run() stays in one process when they are asked for.
        out.insert(out.end(),
                   {int64_t(p.kind), p.cashOutDay, p.redEnvelopesPaid, int64_t(p.days.size())});
        for (const PlayerDay& d : p.days)
            out.insert(out.end(), {d.coins, d.redEnvelopes, d.videos, d.orders, d.quests,
                                   d.plotsOpen, d.plotsIll});
    }
    std::ofstream stream(file, std::ios::binary);
    stream.write(reinterpret_cast<const char*>(out.data()),
                 static_cast<std::streamsize>(out.size() * sizeof(int64_t)));
    if (!stream.flush()) throw std::runtime_error("cannot write " + file.string());
}

void readPlayers(const fs::path& file, std::vector<PlayerRun>& players) {
    const std::string bytes = readWhole(file);
    // A broken number at the end is dropped by the division. If that leaves a player incomplete,
    // next() throws; a file that ends cleanly but holds too few players is caught by run().
    std::vector<int64_t> in(bytes.size() / sizeof(int64_t));
    std::memcpy(in.data(), bytes.data(), in.size() * sizeof(int64_t));
    size_t i = 0;
    const auto next = [&] {
        if (i >= in.size()) throw std::runtime_error("a worker's output is cut short");
        return in[i++];
    };
    while (i < in.size()) {
        PlayerRun p;
        p.kind = static_cast<Kind>(next());
        p.cashOutDay = static_cast<int>(next());
        p.redEnvelopesPaid = next();
        // Values inside braces are evaluated from left to right, so the seven reads fill PlayerDay
        // in the order writePlayers wrote them; a plain function call would not promise that
        // order. A new PlayerDay field has to be added in both places.
        for (int64_t d = next(); d > 0; --d)
            p.days.push_back({next(), next(), next(), next(), next(), next(), next()});
        players.push_back(std::move(p));
    }
}

}  // namespace

RunResult run(const Options& options) {
    // Comes first because smallestCashOut reads the tables it installs, swaps included. Its folder
    // also has to outlive the reading of the workers' files below.
    World world(options.resDir, options.swaps);
    RunResult result;
    result.swaps = world.swaps();
    result.cashOut = options.cashOut >= 0 ? options.cashOut : smallestCashOut();
    const std::vector<Kind> kinds = dealKinds(options.mix, options.players);
    // No more workers than players, and at least one even when there are no players.
    const int jobs = std::clamp(options.jobs, 1, std::max(1, options.players));
    if (jobs == 1 || options.trace || options.keepRecords) {
        result.players = playPlayers(world, options, kinds, result.cashOut, 0, 1);
        return result;
    }
    // Each worker starts from this process's world and plays every jobs-th player (the kinds
    // come in blocks and cost differently).
    std::vector<pid_t> workers;
    std::vector<fs::path> files;
    // Output still buffered at the fork would be copied into each worker and printed again when
    // the worker flushes.
    std::fflush(nullptr);
    for (int j = 0; j < jobs; ++j) {
        // Added before the fork, so that files.back() in the worker is its own file.
        files.push_back(world.folder() / fmt::format("players-{}.bin", j));
        const pid_t pid = fork();
        if (pid < 0) throw std::runtime_error("cannot start a worker");
        if (pid == 0) {
            int status = 0;
            // An exception caught here becomes the exit status. If it left this block, the worker
            // would unwind through run() and its World would delete the folder the others still
            // use.
            try {
                writePlayers(playPlayers(world, options, kinds, result.cashOut, j, jobs),
                             files.back());
            } catch (const std::exception& e) {
                std::fprintf(stderr, "acre-sim worker: %s\n", e.what());
                status = 1;
            }
            // _exit skips the usual flush at exit, so it is done by hand.
            std::fflush(nullptr);
            _exit(status);  // the world's folder belongs to the parent
        }
        workers.push_back(pid);
    }
    bool failed = false;
    for (pid_t pid : workers) {
        int status = 0;
        // waitpid runs for each worker even after one has failed, because |= does not
        // short-circuit; the folder is thus not removed while a worker is still writing. A worker
        // ended by a signal counts as failed, as does a nonzero status.
        failed |= waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status);
    }
    if (failed) throw std::runtime_error("a worker failed");
    std::vector<std::vector<PlayerRun>> shares(files.size());
    for (size_t j = 0; j < files.size(); ++j) readPlayers(files[j], shares[j]);
    for (int p = 0; p < options.players; ++p) {
        // Undoes the dealing out: with 4 workers, player 6 is in the share of worker 2 (6 % 4) at
        // index 1 (6 / 4). The result is therefore in player order whatever the number of jobs.
        std::vector<PlayerRun>& share = shares[size_t(p % jobs)];
        if (size_t(p / jobs) >= share.size())
            throw std::runtime_error("a worker's output is short");
        result.players.push_back(std::move(share[size_t(p / jobs)]));
    }
    return result;
}

void replay(World& world, uint64_t seed, const std::vector<Step>& steps) {
    // Takes the player's own seed, as playerSeed gives it, and not the run's; with another seed
    // the game's draws would differ from those behind the trace.
    world.newPlayer(seed);
    for (const Step& step : steps) {
        // Set before each step, since the actions and their refusals can depend on the time.
        // Refused steps are repeated as well, and results are dropped because no tally is kept
        // here.
        world.clock().set(step.time);
        switch (step.op) {
            case Action::TutorialStep:
                PlayerActions::tutorialStep();
                break;
            case Action::Sow:
                PlayerActions::sow(step.arg, static_cast<SowBy>(step.how));
                break;
            case Action::SpeedUp:
                PlayerActions::speedUp(step.arg, static_cast<SpeedBy>(step.how));
                break;
            case Action::RainCloud:
                PlayerActions::rainCloud();
                break;
            case Action::Spray:
                PlayerActions::spray(step.arg);
                break;
            case Action::Ripen:
                PlayerActions::ripen(step.arg);
                break;
            case Action::Harvest:
                PlayerActions::harvest(step.arg);
                break;
            case Action::BuyPlot:
                PlayerActions::buyPlot(step.arg);
                break;
            case Action::ClaimQuest:
                PlayerActions::claimQuest(step.arg);
                break;
            case Action::QuestWaitOver:
                PlayerActions::questWaitOver();
                break;
            case Action::Spin:
                // The trace does not hold the drawn key, so the wheel is drawn again. It stops at
                // the same place only if the steps before it used up the same random draws, so a
                // step must not be left out.
                turnWheel();
                break;
            case Action::OpenBox:
                PlayerActions::openBox();
                break;
            case Action::VideoReward:
                PlayerActions::videoReward(static_cast<PlayerActions::VideoReward>(step.how));
                break;
            case Action::CompleteOrder:
            case Action::HostExchange:
                break;  // no policy takes them: orders complete at the harvest, no cash-out
        }
    }
}

}  // namespace acre::sim
