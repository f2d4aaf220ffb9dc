/*
 * Plays one simulated player: visits() draws the times of a day's visits and visit() acts out one
 * of them. Each step reads the game through Screen and acts through Hands, then reads again,
 * because an action changes what the next decision depends on. The kind is turned into a set of
 * habits once, in the constructor, and the steps ask those habits instead of the kind.
 */
#include "Policy.h"

#include "Screen.h"
#include "Sim.h"
#include "model/profile/ProfileGame.h"

namespace acre::sim {
using Enum::PlaceType;
using Enum::PlantAdType;
using Enum::QuestState;
using SowBy = PlayerActions::SowBy;
using SpeedBy = PlayerActions::SpeedBy;

namespace {

// A visit begins this many seconds after its hour at the most.
constexpr double kVisitSpread = 1800;

}  // namespace

// These names also serve as the input of kindByName() and as the kind column of the reports, so
// changing one changes both.
const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Diligent:
            return "diligent";
        case Kind::Casual:
            return "casual";
        case Kind::NonWatcher:
            return "nonwatcher";
    }
    return "?";
}

// kindByName() searches this list, so a new kind must be added here as well as to kindName() and
// the constructor's switch.
const std::vector<Kind>& allKinds() {
    static const std::vector<Kind> kinds = {Kind::Diligent, Kind::Casual, Kind::NonWatcher};
    return kinds;
}

// The match is exact, including case; an unknown name gives nullopt.
std::optional<Kind> kindByName(const std::string& name) {
    for (Kind kind : allKinds())
        if (name == kindName(kind)) return kind;
    return std::nullopt;
}

// The values follow the field order of Habits: free videos, boost videos, speeding up, hours.
Policy::Policy(Kind kind, uint64_t seed) : random_(seed) {
    const std::vector<int> everyTwoHours = {8, 10, 12, 14, 16, 18, 20, 22};
    switch (kind) {
        case Kind::Diligent:
            habits_ = {true, true, true, everyTwoHours};
            break;
        case Kind::Casual:
            habits_ = {true, false, false, {9, 13, 20}};
            break;
        case Kind::NonWatcher:
            habits_ = {false, false, true, everyTwoHours};
            break;
    }
}

// Each call draws anew and moves the generator on. Hour 8 gives a time from 28800 up to 30600
// seconds; the hours lie at least two hours apart, so the spread cannot put visits out of order.
std::vector<double> Policy::visits() {
    std::uniform_real_distribution<double> spread(0, kVisitSpread);
    std::vector<double> out;
    for (int hour : habits_.hours) out.push_back(hour * 3600.0 + spread(random_));
    return out;
}

// Quests come before plots so that a reward can help to pay for one, and plots before tending so
// that a new plot is sown in the same visit. The three steps run again at the end to use what the
// videos and the wheel brought.
void Policy::visit(const Screen& screen, Hands& hands) {
    if (screen.inTutorial() && !screen.places().empty()) {
        // The tutorial points at the first plot: sow it, speed it up, harvest it.
        const int64_t first = screen.places().front();
        hands.tutorialStep();
        hands.sow(first, SowBy::Seed);
        hands.tutorialStep();
        hands.speedUp(first, SpeedBy::Accelerator);
        hands.tutorialStep();
        hands.harvest(first);
    }
    claimQuests(screen, hands);
    buyPlots(screen, hands);
    tendField(screen, hands);
    if (habits_.speedsUp) speedUpField(screen, hands);
    if (habits_.boostVideos) {
        // Stopping at a refusal matters: if it left the number of views unchanged, the loop would
        // never end.
        while (screen.viewsLeft(PlantAdType::Box) > 0)
            if (!hands.openBox().done()) break;
        tendField(screen, hands);  // the box may have paid seeds
    }
    spinWheel(screen, hands);
    if (habits_.boostVideos) {
        while (screen.questState(ProfileGame::kQuestVideo) == QuestState::NotFinished)
            if (!hands.videoReward(PlayerActions::VideoReward::QuestVideo).done()) break;
    }
    claimQuests(screen, hands);
    buyPlots(screen, hands);
    tendField(screen, hands);
}

void Policy::claimQuests(const Screen& screen, Hands& hands) {
    // Done before the loop, so that a timed quest whose wait has just ended is seen there in its
    // new state.
    if (screen.questState(ProfileGame::kQuestTimedCoins) == QuestState::NotFinished &&
        screen.timedQuestWait() <= 0)
        hands.questWaitOver();
    for (int64_t quest : screen.quests())
        if (screen.questState(quest) == QuestState::Available) hands.claimQuest(quest);
}

void Policy::buyPlots(const Screen& screen, Hands& hands) {
    for (int64_t placeId : screen.places()) {
        const PlotView plot = screen.plot(placeId);
        // Coins are read again for each plot, so one purchase counts against the next.
        if (plot.onSale && screen.coins() >= plot.price) hands.buyPlot(placeId);
    }
}

void Policy::tendField(const Screen& screen, Hands& hands) {
    for (int64_t placeId : screen.places()) tendPlot(screen, hands, placeId);
}

// The tests follow a plot's life, with a fresh view after each action, so one call can go all the
// way: a countdown at 0 is ripened, read as Mature, harvested, read as Free and sown. An ill plot
// without free videos matches no test and stays as it is.
void Policy::tendPlot(const Screen& screen, Hands& hands, int64_t placeId) {
    PlotView plot = screen.plot(placeId);
    if (!plot.open) return;
    // A plot whose countdown has run out ripens as the field shows it.
    if (plot.state == PlaceType::GrowUp && plot.secondsLeft <= 0) {
        hands.ripen(placeId);
        plot = screen.plot(placeId);
    }
    if (plot.state == PlaceType::FallIll && habits_.freeVideos) {
        hands.spray(placeId);
        plot = screen.plot(placeId);
    }
    if (plot.state == PlaceType::Mature) {
        hands.harvest(placeId);
        plot = screen.plot(placeId);
    }
    if (plot.state == PlaceType::Free) sow(screen, hands, placeId);
}

// Takes the cheapest way first: a seed in stock, then a video, then coins. If none is open, the
// plot stays free.
void Policy::sow(const Screen& screen, Hands& hands, int64_t placeId) {
    const PlotView plot = screen.plot(placeId);
    if (plot.seeds > 0)
        hands.sow(placeId, SowBy::Seed);
    else if (habits_.freeVideos && screen.freeSowing(placeId))
        hands.sow(placeId, SowBy::Video);
    else if (screen.coins() >= plot.sowPrice)
        hands.sow(placeId, SowBy::Coins);
}

void Policy::speedUpField(const Screen& screen, Hands& hands) {
    if (habits_.boostVideos && screen.viewsLeft(PlantAdType::Cloud) > 0) {
        bool growing = false;
        for (int64_t placeId : screen.places())
            growing |= screen.plot(placeId).state == PlaceType::GrowUp;
        // One cloud at most per visit, and none when nothing is growing, so a view is not wasted.
        if (growing) hands.rainCloud();
    }
    for (int64_t placeId : screen.places()) {
        const PlotView shown = screen.plot(placeId);
        if (!shown.open) continue;
        // Until it is ripe, while accelerators or (for a watcher) views last; then harvested
        // and sown again once.
        for (PlotView plot = shown; plot.state == PlaceType::GrowUp && plot.secondsLeft > 0;
             plot = screen.plot(plot.placeId)) {
            // Stocked accelerators go before videos. With neither left the whole pass ends, since
            // the other plots draw on the same supply; visit() still tends the field afterwards. A
            // refusal gives up on this plot alone.
            ActionResult sped;
            if (screen.accelerators() > 0)
                sped = hands.speedUp(plot.placeId, SpeedBy::Accelerator);
            else if (habits_.boostVideos && screen.viewsLeft(PlantAdType::Accelerator) > 0)
                sped = hands.speedUp(plot.placeId, SpeedBy::Video);
            else
                return;
            if (!sped.done()) break;
        }
        tendPlot(screen, hands, shown.placeId);
    }
}

// The ticket video is tried once, after the tickets in hand are spent, and a second round spins
// what it paid.
void Policy::spinWheel(const Screen& screen, Hands& hands) {
    const auto spinAll = [&] {
        while (screen.tickets() > 0)
            if (!hands.spin().done()) return;
    };
    spinAll();
    if (habits_.boostVideos && hands.videoReward(PlayerActions::VideoReward::WheelTickets).done())
        spinAll();
}

}  // namespace acre::sim
