#include "model/actions/PlayerActions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string_view>

#include "framework/manager/EventManager.h"
#include "model/cfg2profile/Lang.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "model/signal/SignalGamePlay.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Service.h"

namespace acre {
using Enum::PlaceType;
using Enum::PlantAdType;
using Enum::Warehouse;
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

ProfileGame& game() {
    return Profile::Game();
}

// Runs `change` as one change of the record: it fills in the result and returns true when the
// action may happen. Committed (one save, one PlayerChanged) only then; otherwise, or when an
// operation throws, the record is put back and the result carries the refusal.
ActionResult act(Action action, int64_t placeId,
                 const std::function<Refusal(ActionResult&)>& change) {
    ActionResult result;
    result.action = action;
    result.placeId = placeId;
    ProfileGame& g = game();
    {
        ProfileGame::Change whole(g);
        result.refusal = change(result);
        if (!result.done()) {
            const int64_t what = placeId != 0 ? placeId : result.id;
            if (what != 0)
                Log::info("cannot {} {}: {}", actionVerb(action), what,
                          refusalAdvice(result.refusal));
            else
                Log::info("cannot {}: {}", actionVerb(action), refusalAdvice(result.refusal));
            return result;
        }
        result.parts = whole.commit();
    }
    EventManager::get().emitTyped(SignalGamePlay::get().PlayerChanged, result);
    return result;
}

// The box's rewards, drawn 1 to 3 in this order; the amount is then drawn in its range.
struct BoxReward {
    int64_t typeNum;
    int64_t least, most;
    const char* name;  // a text key
};
constexpr std::array<BoxReward, 3> kBoxRewards = {{
    {PlayerActions::Seeds, 1, 3, "BOX_SEEDS"},
    {PlayerActions::GoldCoins, 50, 100, "BOX_COINS"},
    {PlayerActions::Accelerators, 1, 3, "BOX_ACCELERATORS"},
}};

// Pays a reward row of the wheel or the box into `paid`. Seeds are random plants, one each,
// 1 to kMostSeeds of them; an unknown kind pays nothing (logged).
void payReward(const json& row, Reward& paid) {
    ProfileGame& g = game();
    const int64_t kind = ProfileGame::readInt(row, "TypeNum");
    const int64_t amount = ProfileGame::readInt(row, "Level");
    switch (kind) {
        case PlayerActions::GoldCoins:
            g.UpdateGoldCoinNum(amount);
            paid.coins += amount;
            return;
        case PlayerActions::RedEnvelopes:
            g.UpdateRedEnvelopesNum(amount);
            paid.redEnvelopes += amount;
            return;
        case PlayerActions::Accelerators:
            g.UpdateWarehouseList(Warehouse::Accelerator, ProfileGame::GetAcceleratorId(), amount);
            paid.accelerators += amount;
            return;
        case PlayerActions::Seeds: {
            const int64_t count = std::clamp<int64_t>(amount, 1, PlayerActions::kMostSeeds);
            if (count != amount) Log::error("reward: {} seeds asked for; {} paid", amount, count);
            for (int64_t i = 0; i < count; ++i) {
                const int64_t plantId = g.GetRandomPlantId();
                const std::optional<int64_t> placeId = g.GetPlaceIdChangeByPlantId(plantId);
                if (!placeId) {
                    Log::error("reward: plant {} grows on no place; no seed paid for it", plantId);
                    continue;
                }
                g.UpdateWarehouseList(Warehouse::Seed, *placeId, 1);
                paid.seeds.push_back(*placeId);
            }
            return;
        }
        default:
            Log::warn("reward: kind {} is unknown; nothing paid", kind);
    }
}

// Counts one use of a daily video kind, or says the day's views are used up.
Refusal useView(PlantAdType kind) {
    if (!game().IsHavePlantAdNum(kind)) return Refusal::NoViewsLeft;
    game().UpdatePlantAdNum(kind);
    return Refusal::None;
}

}  // namespace

bool Reward::empty() const {
    return *this == Reward{};
}

std::vector<json> ActionResult::partsOf(int signal) const {
    std::vector<json> out;
    for (const PartSignal& part : parts)
        if (part.signal == signal) out.push_back(part.data);
    return out;
}

// ---- Plots -------------------------------------------------------------------------------

ActionResult PlayerActions::sow(int64_t placeId, SowBy by) {
    return act(Action::Sow, placeId, [placeId, by](ActionResult& result) {
        ProfileGame& g = game();
        if (!g.isPlaceOpen(placeId)) return Refusal::PlotClosed;
        if (g.GetPlaceDataById(placeId).state != PlaceType::Free) return Refusal::WrongState;
        const int64_t plantId = g.GetPlantIdByPlaceId(placeId);
        switch (by) {
            case SowBy::Seed:
                if (g.GetNumInWarehouseListByTypeAndId(Warehouse::Seed, placeId) <= 0)
                    return Refusal::NoSeed;
                g.UpdateWarehouseList(Warehouse::Seed, placeId, -1);
                result.spent.seeds.push_back(placeId);
                break;
            case SowBy::Coins: {
                const int64_t price = g.GetCostNumBySow(plantId);
                if (price > g.GetGoldCoinNum()) return Refusal::NotEnoughCoins;
                g.UpdateGoldCoinNum(-price);
                result.spent.coins = price;
                break;
            }
            case SowBy::Video:
                if (!g.IsCanGiveSeedByAd(plantId)) return Refusal::NoVideoOffer;
                if (Refusal r = useView(PlantAdType::FreeSeeds); r != Refusal::None) return r;
                break;
        }
        g.UpdatePlaceDataById(placeId, PlaceType::GrowUp,
                              now() + static_cast<double>(g.GetTimeNumByGrowUp(plantId)));
        g.ChangeQuestData(ProfileGame::kQuestSow);
        return Refusal::None;
    });
}

ActionResult PlayerActions::speedUp(int64_t placeId, SpeedBy by) {
    return act(Action::SpeedUp, placeId, [placeId, by](ActionResult& result) {
        ProfileGame& g = game();
        if (g.GetPlaceDataById(placeId).state != PlaceType::GrowUp) return Refusal::WrongState;
        const int64_t accelerator = ProfileGame::GetAcceleratorId();
        if (by == SpeedBy::Accelerator) {
            if (g.GetNumInWarehouseListByTypeAndId(Warehouse::Accelerator, accelerator) <= 0)
                return Refusal::NoAccelerator;
            g.UpdateWarehouseList(Warehouse::Accelerator, accelerator, -1);
            result.spent.accelerators = 1;
        } else {
            if (Refusal r = useView(PlantAdType::Accelerator); r != Refusal::None) return r;
            g.UpdateWarehouseList(Warehouse::Accelerator, accelerator, kVideoAccelerators);
            result.paid.accelerators = kVideoAccelerators;
        }
        g.acceleratePlace(placeId, !g.IsHaveGuide());
        return Refusal::None;
    });
}

ActionResult PlayerActions::rainCloud() {
    return act(Action::RainCloud, 0, [](ActionResult&) {
        if (!game().AnyPlaceGrowing()) return Refusal::NothingGrowing;
        if (Refusal r = useView(PlantAdType::Cloud); r != Refusal::None) return r;
        game().AllPlaceAccelerate();
        return Refusal::None;
    });
}

ActionResult PlayerActions::spray(int64_t placeId) {
    return act(Action::Spray, placeId, [placeId](ActionResult&) {
        ProfileGame& g = game();
        const ProfileGame::PlaceData data = g.GetPlaceDataById(placeId);
        if (data.state != PlaceType::FallIll) return Refusal::WrongState;
        g.UpdatePlaceDataById(placeId, PlaceType::Mature, data.endTime);
        return Refusal::None;
    });
}

ActionResult PlayerActions::ripen(int64_t placeId) {
    return act(Action::Ripen, placeId, [placeId](ActionResult&) {
        ProfileGame& g = game();
        const ProfileGame::PlaceData data = g.GetPlaceDataById(placeId);
        if (data.state != PlaceType::GrowUp || data.endTime > now()) return Refusal::WrongState;
        if (g.IsHaveGuide()) return Refusal::DuringTutorial;
        g.UpdatePlaceDataById(placeId, g.IsHaveFallIll() ? PlaceType::FallIll : PlaceType::Mature,
                              data.endTime);
        return Refusal::None;
    });
}

namespace {

// The order step of a harvest and of CompleteOrder: the order id it completed (0 for none),
// its red envelopes, read off the balance, and the tutorial order's popup.
int64_t checkOrder(int64_t plantId, ActionResult& result) {
    ProfileGame& g = game();
    const int64_t order = g.GetDutyID();
    const int64_t envelopes = g.GetRedEnvelopesNum();
    g.CheckInfluenceDuty(plantId);
    if (g.GetDutyID() == order) return 0;
    result.paid.redEnvelopes += g.GetRedEnvelopesNum() - envelopes;
    if (order == ProfileGame::kTutorialDutyId) result.windows.push_back(ProfileGame::kGuideWindow);
    return order;
}

}  // namespace

ActionResult PlayerActions::harvest(int64_t placeId) {
    return act(Action::Harvest, placeId, [placeId](ActionResult& result) {
        ProfileGame& g = game();
        const ProfileGame::PlaceData data = g.GetPlaceDataById(placeId);
        if (data.state != PlaceType::Mature) return Refusal::WrongState;
        const int64_t plantId = g.GetPlantIdByPlaceId(placeId);
        const int64_t coins = g.GetHarvestNum(plantId);
        g.UpdatePlaceDataById(placeId, PlaceType::Free, data.endTime);
        g.UpdateGoldCoinNum(coins);
        result.paid.coins = coins;
        g.UpdateWarehouseList(Warehouse::Fruit, placeId, 1);
        result.id = checkOrder(plantId, result);
        g.ChangeQuestData(ProfileGame::kQuestHarvest);
        return Refusal::None;
    });
}

ActionResult PlayerActions::buyPlot(int64_t placeId) {
    return act(Action::BuyPlot, placeId, [placeId](ActionResult& result) {
        ProfileGame& g = game();
        if (!g.canUnlockPlace(placeId)) return Refusal::NotForSale;
        const int64_t price = g.PlotCostListByPlaceID(placeId);
        if (price > g.GetGoldCoinNum()) return Refusal::NotEnoughCoins;
        g.UpdateGoldCoinNum(-price);
        result.spent.coins = price;
        g.UpdateUnlockPlot(placeId);
        return Refusal::None;
    });
}

// ---- Orders, quests, rewards ---------------------------------------------------------------

ActionResult PlayerActions::completeOrder(int64_t plantId) {
    return act(Action::CompleteOrder, 0, [plantId](ActionResult& result) {
        result.id = checkOrder(plantId, result);
        return result.id != 0 ? Refusal::None : Refusal::NotComplete;
    });
}

ActionResult PlayerActions::claimQuest(int64_t questId) {
    return act(Action::ClaimQuest, 0, [questId](ActionResult& result) {
        result.id = questId;
        ProfileGame& g = game();
        const int64_t coins = g.GetGoldCoinNum();
        if (!g.ClaimQuest(questId)) return Refusal::NotClaimable;
        result.paid.coins = g.GetGoldCoinNum() - coins;
        return Refusal::None;
    });
}

ActionResult PlayerActions::questWaitOver() {
    return act(Action::QuestWaitOver, 0, [](ActionResult& result) {
        result.id = ProfileGame::kQuestTimedCoins;
        ProfileGame& g = game();
        if (g.GetSomeoneQuestState(result.id) != Enum::QuestState::NotFinished ||
            g.GetSomeoneQuestFinishTime() > now())
            return Refusal::WrongState;
        g.ChangeQuestData(result.id);
        return Refusal::None;
    });
}

std::optional<WheelDraw> PlayerActions::drawWheel() {
    ProfileGame& g = game();
    const int64_t total = g.TurntableMaxNum();
    if (total <= 0) {
        Log::error("wheel: the wheel table Farm_zhuanpan has no weight, nothing to draw");
        return std::nullopt;
    }
    const int64_t r = Service<Random>::get().uniform(1, total);
    int64_t sum = 0;
    int index = 0;
    for (int64_t key : g.GetTurntableKeyList()) {
        ++index;
        const json* row = g.GetSomeoneDataByTurntableKey(key);
        if (!row) continue;
        const int64_t weight = ProfileGame::readInt(*row, "Weight");
        if (sum < r && r <= sum + weight) return WheelDraw{key, index, *row};
        sum += weight;
    }
    return std::nullopt;  // the weights changed under the cached total
}

ActionResult PlayerActions::spin(int64_t segmentId) {
    return act(Action::Spin, 0, [segmentId](ActionResult& result) {
        result.id = segmentId;
        ProfileGame& g = game();
        const json* row = g.GetSomeoneDataByTurntableKey(segmentId);
        if (!row) return Refusal::UnknownReward;
        if (g.GetRotateTurntableCount() <= 0) return Refusal::NoTickets;
        g.ChangeRotateTurntableCount(-1);
        result.spent.tickets = 1;
        g.ChangeQuestData(ProfileGame::kQuestSpin);
        result.row = *row;
        payReward(*row, result.paid);
        return Refusal::None;
    });
}

ActionResult PlayerActions::openBox() {
    return act(Action::OpenBox, 0, [](ActionResult& result) {
        if (Refusal r = useView(PlantAdType::Box); r != Refusal::None) return r;
        Random& random = Service<Random>::get();
        const int64_t kind = random.uniform(1, static_cast<int64_t>(kBoxRewards.size()));
        const BoxReward& reward = kBoxRewards[static_cast<size_t>(kind - 1)];
        result.row = {{"TypeNum", reward.typeNum},
                      {"Level", random.uniform(reward.least, reward.most)},
                      {"Rewardname", lang().getString(reward.name)}};
        payReward(result.row, result.paid);
        return Refusal::None;
    });
}

ActionResult PlayerActions::videoReward(VideoReward kind) {
    return act(Action::VideoReward, 0, [kind](ActionResult& result) {
        ProfileGame& g = game();
        if (kind == VideoReward::WheelTickets) {
            g.ChangeRotateTurntableCount(kVideoTickets);
            result.paid.tickets = kVideoTickets;
        } else {
            result.id = ProfileGame::kQuestVideo;
            g.ChangeQuestData(ProfileGame::kQuestVideo);
        }
        return Refusal::None;
    });
}

ActionResult PlayerActions::tutorialStep() {
    return act(Action::TutorialStep, 0, [](ActionResult&) {
        game().UpdateCurGuide();
        return Refusal::None;
    });
}

ActionResult PlayerActions::hostExchange(const json& report) {
    return act(Action::HostExchange, 0, [&report](ActionResult& result) {
        ProfileGame& g = game();
        for (const char* key : {"exchangeCount", "coinCount", "quickCount"}) {
            const auto field = report.find(key);
            if (field == report.end()) continue;
            if (!field->is_number()) {
                Log::error("host exchange report: {} is {}, not a number; nothing changed", key,
                           field->type_name());
                return Refusal::BadReport;
            }
            // An amount is whole and from 0 up; a spend is at most what the player holds
            // (a negative spend would credit the balance).
            const double value = field->get<double>();
            if (!(value >= 0) || value != std::floor(value)) {
                Log::error(
                    "host exchange report: {} {} is not a whole amount from 0; nothing "
                    "changed",
                    key, value);
                return Refusal::BadReport;
            }
            const int64_t amount = ProfileGame::readInt(*field);
            if (key == std::string_view("exchangeCount") && amount > g.GetRedEnvelopesNum()) {
                Log::error(
                    "host exchange report: exchangeCount {} is more than the {} held; "
                    "nothing changed",
                    value, g.GetRedEnvelopesNum());
                return Refusal::BadReport;
            }
            if (key == std::string_view("exchangeCount")) {
                g.RefreshRedEnvelopesNum(-amount);
                result.spent.redEnvelopes = amount;
            } else if (key == std::string_view("coinCount")) {
                g.UpdateGoldCoinNum(amount);
                result.paid.coins = amount;
            } else {
                g.UpdateWarehouseList(Warehouse::Accelerator, ProfileGame::GetAcceleratorId(),
                                      amount);
                result.paid.accelerators = amount;
            }
            return Refusal::None;
        }
        return Refusal::BadReport;
    });
}

}  // namespace acre
