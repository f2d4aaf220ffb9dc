// A month of simulated players through the game's own rules. Each player is a fresh record
// played through PlayerActions on a manual clock and a seeded random service, by a policy
// that sees only the screens (Screen.h); rewarded videos are granted by a simulated host.
// The same options give the same run, player by player.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Policy.h"
#include "model/actions/PlayerActions.h"

namespace acre {
class ManualClock;
}

namespace acre::sim {

// Local midnight (Asia/Shanghai) that starts day 1: 2026-01-01.
constexpr double kFirstMidnight = 1767196800.0;
constexpr double kDay = 86400;

// One thing a player did, in the order done: what the bench's plain loop replays and the
// tests read.
struct Step {
    double time = 0;
    Action op = Action::TutorialStep;
    int64_t arg = 0;     // the plot, the quest
    int how = 0;         // SowBy, SpeedBy or VideoReward as a number
    bool video = false;  // a rewarded video was watched for it
    Refusal refusal = Refusal::None;
};

// What a player did in a day.
struct DayTally {
    int64_t videos = 0;
    int64_t quests = 0;        // quests claimed
    int64_t orders = 0;        // orders completed
    int64_t redEnvelopes = 0;  // paid, tenths
};

// The simulated host: every rewarded video asked for is watched to the end and granted.
class Host {
  public:
    template <class Grant>
    auto watch(DayTally& day, Grant&& grant) {
        ++day.videos;
        return grant();
    }
};

// The player's hands: every action a policy takes goes through here to PlayerActions (a
// video first through the host), is counted in the day's tally and, when asked, traced.
class Hands {
  public:
    Hands(DayTally& day, std::vector<Step>* trace) : day_(&day), trace_(trace) {}
    void setDay(DayTally& day) { day_ = &day; }

    ActionResult tutorialStep();
    ActionResult sow(int64_t placeId, PlayerActions::SowBy by);
    ActionResult speedUp(int64_t placeId, PlayerActions::SpeedBy by);
    ActionResult rainCloud();
    ActionResult spray(int64_t placeId);
    ActionResult ripen(int64_t placeId);
    ActionResult harvest(int64_t placeId);
    ActionResult buyPlot(int64_t placeId);
    ActionResult claimQuest(int64_t questId);
    ActionResult questWaitOver();
    // Turns the wheel: the draw, then the spin where it stops.
    ActionResult spin();
    ActionResult openBox();
    ActionResult videoReward(PlayerActions::VideoReward kind);

  private:
    ActionResult note(Action op, int64_t arg, int how, bool video, ActionResult result);

    Host host_;
    DayTally* day_;
    std::vector<Step>* trace_;
};

// A player's numbers at the end of a day (after the day's last visit).
struct PlayerDay {
    int64_t coins = 0;
    int64_t redEnvelopes = 0;  // balance, tenths
    int64_t videos = 0;        // that day
    int64_t orders = 0;        // completed so far
    int64_t quests = 0;        // claimed that day
    int64_t plotsOpen = 0;
    int64_t plotsIll = 0;  // ill plots left at the day's end
};

struct PlayerRun {
    Kind kind = Kind::Diligent;
    std::vector<PlayerDay> days;
    int64_t redEnvelopesPaid = 0;  // tenths, over the run
    int cashOutDay = 0;            // first day ending with the cash-out held; 0 = never
    std::vector<Step> trace;       // when Options::trace
    std::string record;            // the record's text at the end, when Options::keepRecords
};

struct TableSwap {
    std::string name;  // Farm_Plant
    std::string csv;   // its source file
};

struct Options {
    int players = 1000;
    int days = 30;
    uint64_t seed = 1;
    // Kinds and their shares (any positive weights); players are dealt out by them.
    std::vector<std::pair<Kind, double>> mix = {
        {Kind::Diligent, 1}, {Kind::Casual, 1}, {Kind::NonWatcher, 1}};
    std::vector<TableSwap> swaps;
    // The compiled shipped tables' folder (it holds config/).
    std::string resDir;
    // Red envelopes (tenths) of the host's smallest cash-out; below 0: the smallest Redbag of
    // Farm_Tixian in the run's tables.
    int64_t cashOut = -1;
    // Worker processes the players are shared out to (the record is one per process); the
    // output does not depend on it. Traces and records are kept with one worker only.
    int jobs = 1;
    bool trace = false;
    bool keepRecords = false;
};

struct SwapReport {
    std::string name;
    bool differs = false;  // from the shipped table
};

struct RunResult {
    std::vector<PlayerRun> players;
    std::vector<SwapReport> swaps;
    int64_t cashOut = 0;  // tenths
};

// The process-wide pieces a run needs, installed for its life and reset afterwards: a manual
// clock, in-memory preferences, the tables (with the swaps in front of the shipped ones).
// Throws std::runtime_error with a readable message for a swap that does not compile, names
// no shipped table or has other columns than it.
class World {
  public:
    World(const std::string& resDir, const std::vector<TableSwap>& swaps);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const std::vector<SwapReport>& swaps() const { return swaps_; }
    ManualClock& clock() { return *clock_; }
    // A scratch folder of the run's own, removed with the world.
    const std::filesystem::path& folder() const { return dir_; }
    // A fresh record for the next player, its random draws seeded with `seed`.
    void newPlayer(uint64_t seed);

  private:
    void release();

    std::filesystem::path dir_;
    ManualClock* clock_ = nullptr;
    std::vector<SwapReport> swaps_;
};

// Plays the whole run. Throws as World does.
RunResult run(const Options& options);

// The steps of one player (a trace), called in a plain loop on a fresh record: the same
// actions as the policy took, without the policy. The world must be set up.
void replay(World& world, uint64_t playerSeed, const std::vector<Step>& steps);

// Every player's own seed, from the run's.
uint64_t playerSeed(uint64_t runSeed, int player);

}  // namespace acre::sim
