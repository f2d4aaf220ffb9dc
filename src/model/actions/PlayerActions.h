// The player's actions on the farm, the only road by which the screens change the record.
// Each action checks that it may happen, changes the record through the game profile's
// operations, counts its quests, saves once and then emits one PlayerChanged with its result;
// it happens whole or not at all: a refused action (or one whose operation throws) leaves the
// record as it was, saves nothing and emits nothing. PlayerChanged carries the ActionResult
// itself (EventManager::emitTyped). A screen calls one action and redraws on the change; the
// result says what was paid, for the screen that tells the player, and which windows to open.
//
// An action needs no view: a reward earned in a rewarded video is paid in the host's answer
// whether or not the view that asked is still open (view/common/RewardVideo.h).
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "model/profile/PartSignal.h"

namespace acre {

enum class Action {
    Sow,
    SpeedUp,
    RainCloud,
    Spray,
    Ripen,
    Harvest,
    BuyPlot,
    CompleteOrder,
    ClaimQuest,
    QuestWaitOver,
    Spin,
    OpenBox,
    VideoReward,
    TutorialStep,
    HostExchange,
};

// Why an action did not happen. A refused action logs "cannot VERB ID: what to do".
enum class Refusal {
    None,
    NotEnoughCoins,
    NoSeed,
    NoAccelerator,
    NoViewsLeft,     // the day's rewarded videos of that kind are used up
    NoVideoOffer,    // the plant offers no sowing by video
    WrongState,      // the plot is not in the state the action needs
    PlotClosed,      // the plot is not open (not bought)
    NotForSale,      // the plot is open already, or the plot before it is not
    DuringTutorial,  // held back while the tutorial runs
    NotComplete,     // the current order's fruit are not all in the warehouse
    NotClaimable,    // the quest is not Available
    NoTickets,
    UnknownReward,
    BadReport,
    NothingGrowing,  // no plot of the field is growing
};

// Amounts of what the player got (or gave). Red envelopes in tenths, as the balance.
struct Reward {
    int64_t coins = 0;
    int64_t redEnvelopes = 0;
    int64_t accelerators = 0;
    int64_t tickets = 0;
    // One place id per seed.
    std::vector<int64_t> seeds;

    bool empty() const;
    bool operator==(const Reward&) const = default;
};

struct ActionResult {
    Action action = Action::Sow;
    Refusal refusal = Refusal::None;
    // The plot of a plot action; 0 for the others.
    int64_t placeId = 0;
    // The quest of a quest action, the order a harvest or CompleteOrder completed, the wheel
    // segment of a spin; 0 otherwise.
    int64_t id = 0;
    Reward paid;
    Reward spent;
    // The reward row a spin or a box paid: {"TypeNum", "Level", "Rewardname"} at least.
    nlohmann::json row;
    // What the record's operations announced, each signal and data once, in order.
    std::vector<PartSignal> parts;
    // The windows of the window registry's Guide group the change asks the screens to open
    // (the tutorial order's popup): the caller opens them, after the commit and the
    // PlayerChanged, so nothing is shown for a change put back.
    std::vector<std::string> windows;

    bool done() const { return refusal == Refusal::None; }
    // The data of every part announced with `signal`, for listeners of PlayerChanged.
    std::vector<nlohmann::json> partsOf(int signal) const;
    bool operator==(const ActionResult&) const = default;
};

// A wheel draw: the segment's key, its 1-based position in the table and its row.
struct WheelDraw {
    int64_t key = 0;
    int index = 0;
    nlohmann::json row;
};

class PlayerActions {
  public:
    enum class SowBy { Seed, Coins, Video };
    enum class SpeedBy { Accelerator, Video };
    enum class VideoReward { WheelTickets, QuestVideo };

    // Accelerators a watched speed-up video leaves in the warehouse (the video's own speed-up
    // comes on top).
    static constexpr int64_t kVideoAccelerators = 2;
    // Tickets a watched wheel video gives.
    static constexpr int64_t kVideoTickets = 5;
    // Kinds of a reward row ("TypeNum") of the wheel and the box.
    enum RewardKind : int64_t { GoldCoins = 1, Seeds = 2, RedEnvelopes = 3, Accelerators = 4 };
    // The most seeds one reward pays (the reward popup has this many slots).
    static constexpr int64_t kMostSeeds = 3;

    // ---- Plots ---------------------------------------------------------------------------
    // A free, open plot starts growing its plant: from a seed of the warehouse, for the plant's
    // price in coins, or after a watched video (plants that offer one, while views last).
    // Counts the sowing quest.
    static ActionResult sow(int64_t placeId, SowBy by);
    // One acceleration of a growing plot: an accelerator from the warehouse, or a watched video
    // (counted, and kVideoAccelerators accelerators besides). Illness is not rolled during the
    // tutorial.
    static ActionResult speedUp(int64_t placeId, SpeedBy by);
    // The rain cloud, after a watched video: one acceleration of every growing plot; refused
    // (no view counted) while nothing grows.
    static ActionResult rainCloud();
    // An ill plot is ripe again (keeping the moment it ripened); the screen offers it after a
    // watched video.
    static ActionResult spray(int64_t placeId);
    // A growing plot whose end time has come ripens, ill by the roll. Held back during the
    // tutorial, which keeps its plot growing.
    static ActionResult ripen(int64_t placeId);
    // A ripe plot is harvested: free again, the plant's coins paid, one fruit into the
    // warehouse, the current order completed when the warehouse now holds it all, the harvest
    // quest counted.
    static ActionResult harvest(int64_t placeId);
    // The plot on sale (closed, the one before it open) is bought for its price.
    static ActionResult buyPlot(int64_t placeId);

    // ---- Orders, quests, rewards -----------------------------------------------------------
    // The current order completes when the warehouse holds all it asks for: its red envelopes
    // are paid and the chain moves on. `plantId` is the plant just harvested, whose order slots
    // are announced when the order does not complete.
    static ActionResult completeOrder(int64_t plantId = 0);
    // An Available quest is claimed: its coins are paid.
    static ActionResult claimQuest(int64_t questId);
    // The timed quest's wait is over: it becomes Available.
    static ActionResult questWaitOver();
    // The wheel segment to spin to, drawn by weight; nullopt (logged) when the table has no
    // weight. Changes nothing: the spin is paid by spin() as the wheel starts.
    static std::optional<WheelDraw> drawWheel();
    // A spin to `segmentId` starts: one ticket spent, the spin quest counted, the segment's
    // reward paid.
    static ActionResult spin(int64_t segmentId);
    // After a watched box video, while views last: the view counted, a reward drawn (seeds,
    // coins or accelerators) and paid.
    static ActionResult openBox();
    // A watched video's reward: five wheel tickets, or a step of the video quest.
    static ActionResult videoReward(VideoReward kind);
    // The tutorial's next step.
    static ActionResult tutorialStep();
    // The host's exchange report: "exchangeCount" red envelopes cashed out, or "coinCount"
    // coins or "quickCount" accelerators bought (the first of them present). A field that is
    // no whole number from 0, or an exchange of more red envelopes than the player holds,
    // refuses the report (logged).
    static ActionResult hostExchange(const nlohmann::json& report);
};

}  // namespace acre
