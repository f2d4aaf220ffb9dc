// The player's actions: the one change each is made of, and what a refusal says. The actions
// themselves are in the sources of their areas: PlotActions.cpp, OrderActions.cpp and
// RewardActions.cpp.
#include "model/actions/PlayerActions.h"

#include "framework/manager/EventManager.h"
#include "model/actions/ActionSteps.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "model/signal/SignalGamePlay.h"
#include "platform/Log.h"

namespace acre {
using nlohmann::json;

namespace {

// What the log says an action would have done, and what a refusal asks the player to do.
const char* actionVerb(Action action) {
    switch (action) {
        case Action::Sow:
            return "sow";
        case Action::SpeedUp:
            return "speed up";
        case Action::RainCloud:
            return "call the rain";
        case Action::Spray:
            return "spray";
        case Action::Ripen:
            return "ripen";
        case Action::Harvest:
            return "harvest";
        case Action::BuyPlot:
            return "buy";
        case Action::CompleteOrder:
            return "complete the order";
        case Action::ClaimQuest:
            return "claim the quest";
        case Action::QuestWaitOver:
            return "end the timed quest's wait";
        case Action::Spin:
            return "spin the wheel";
        case Action::OpenBox:
            return "open the box";
        case Action::VideoReward:
            return "pay the video's reward";
        case Action::TutorialStep:
            return "take the tutorial's step";
        case Action::HostExchange:
            return "take the host's exchange";
    }
    return "act";
}

// These follow the colon of the same log line, where "it" is the plot, plant, order or quest the
// action was about. A new refusal needs a case here, or the log says only "refused".
const char* refusalAdvice(Refusal refusal) {
    switch (refusal) {
        case Refusal::None:
            return "nothing is wrong";
        case Refusal::NotEnoughCoins:
            return "the coins do not cover it; earn more first";
        case Refusal::NoSeed:
            return "no seed of it is in the warehouse; sow for coins instead";
        case Refusal::NoAccelerator:
            return "no accelerator is left; watch a video for more";
        case Refusal::NoViewsLeft:
            return "today's videos of this kind are used up; come back tomorrow";
        case Refusal::NoVideoOffer:
            return "this plant offers no sowing by video";
        case Refusal::WrongState:
            return "it is not in the state this needs; redraw it from the record";
        case Refusal::PlotClosed:
            return "it is not open; buy it first";
        case Refusal::NotForSale:
            return "it is open already, or the plot before it is not; buy that one first";
        case Refusal::DuringTutorial:
            return "the tutorial holds it back; finish the tutorial first";
        case Refusal::NotComplete:
            return "its fruit are not all in the warehouse; harvest more first";
        case Refusal::NotClaimable:
            return "it is not claimable; meet its goal first";
        case Refusal::NoTickets:
            return "no ticket is left; watch a video for more";
        case Refusal::UnknownReward:
            return "the reward is of no known kind; check the table";
        case Refusal::BadReport:
            return "the report does not add up; nothing is paid";
        case Refusal::NothingGrowing:
            return "no plot is growing; sow first";
    }
    return "refused";
}

}  // namespace

namespace actions {

ProfileGame& game() {
    return Profile::Game();
}

// `change` runs at once, inside the call, so it may capture its caller's locals by reference.
ActionResult act(Action action, int64_t placeId,
                 const std::function<Refusal(ActionResult&)>& change) {
    ActionResult result;
    result.action = action;
    result.placeId = placeId;
    ProfileGame& g = game();
    {
        // Opened before `change` touches the record, so that everything it does can be undone
        // together. Leaving the block without commit puts the record back.
        ProfileGame::Change whole(g);
        result.refusal = change(result);
        if (!result.done()) {
            // The plot is named if there is one, otherwise the id that `change` left in the
            // result. A refused harvest on plot 3 logs "cannot harvest 3: ...", while an order
            // that is not complete has neither and logs "cannot complete the order: ...".
            const int64_t what = placeId != 0 ? placeId : result.id;
            if (what != 0)
                Log::info("cannot {} {}: {}", actionVerb(action), what,
                          refusalAdvice(result.refusal));
            else
                Log::info("cannot {}: {}", actionVerb(action), refusalAdvice(result.refusal));
            // Returns before the signal, so listeners of PlayerChanged do not hear of refused
            // actions.
            return result;
        }
        // The parts must be in the result before it is emitted, because listeners receive them
        // with it.
        result.parts = whole.commit();
    }
    // Sent after the block has closed the change, so listeners see the committed record and an
    // action they start opens a change of its own.
    EventManager::get().emitTyped(SignalGamePlay::get().PlayerChanged, result);
    return result;
}

// Opens no change itself, so call it from within the function given to act: a later refusal there
// then takes the counted view back too. The caller has to pass on any refusal it returns.
Refusal useView(Enum::PlantAdType kind) {
    if (!game().IsHavePlantAdNum(kind)) return Refusal::NoViewsLeft;
    game().UpdatePlantAdNum(kind);
    return Refusal::None;
}

}  // namespace actions

// Compares with a freshly built Reward, so empty means equal to the defaults.
bool Reward::empty() const {
    return *this == Reward{};
}

// Returns copies in the order of `parts`. A signal that occurs twice gives two entries, and one
// that does not occur gives an empty vector.
std::vector<json> ActionResult::partsOf(int signal) const {
    std::vector<json> out;
    for (const PartSignal& part : parts)
        if (part.signal == signal) out.push_back(part.data);
    return out;
}

}  // namespace acre
