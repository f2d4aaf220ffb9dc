// The player's other actions: the wheel (its draw and a spin), the box, a video's reward, the
// tutorial's step and the host's exchange report; and how a reward row pays.
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "model/actions/ActionSteps.h"
#include "model/actions/PlayerActions.h"
#include "model/cfg2profile/Lang.h"
#include "model/profile/ProfileGame.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Service.h"

namespace acre {
using actions::act;
using actions::game;
using actions::useView;
using Enum::PlantAdType;
using Enum::Warehouse;
using nlohmann::json;

namespace {

// The box's rewards, drawn 1 to 3 in this order; the amount is then drawn in its range.
struct BoxReward {
    int64_t typeNum;
    int64_t least, most;
    const char* name;  // a text key
};
// The kinds are RewardKind values because openBox() turns an entry into a row for payReward. Keep
// the upper bound for seeds within kMostSeeds: payReward would cut a larger draw, while the row
// shown to the player would still name it.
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
            // Level 5 pays 3 seeds and Level 0 pays 1, each with a log entry. The row itself is
            // not corrected, so paid.seeds, not Level, tells what was given.
            const int64_t count = std::clamp<int64_t>(amount, 1, PlayerActions::kMostSeeds);
            if (count != amount) Log::error("reward: {} seeds asked for; {} paid", amount, count);
            for (int64_t i = 0; i < count; ++i) {
                const int64_t plantId = g.GetRandomPlantId();
                const std::optional<int64_t> placeId = g.GetPlaceIdChangeByPlantId(plantId);
                // The warehouse keeps seeds by place id, so a plant without a place cannot be
                // stored. Skipping it leaves paid.seeds shorter than count, possibly empty, and
                // the remaining draws go on.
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

}  // namespace

// Draws by running sums: each segment owns as many numbers as its weight. With weights 10, 30 and
// 60 the total is 100 and the segments own 1 to 10, 11 to 40 and 41 to 100, so a draw of 35
// returns the second segment with index 2.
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
        // Counted before the row is looked up, so a key without a row still takes its position and
        // the later segments keep theirs.
        ++index;
        const json* row = g.GetSomeoneDataByTurntableKey(key);
        if (!row) continue;
        const int64_t weight = ProfileGame::readInt(*row, "Weight");
        // The range excludes its lower end and includes its upper one, so neighbours do not
        // overlap and a segment of weight 0 has an empty range and cannot be drawn.
        if (sum < r && r <= sum + weight) return WheelDraw{key, index, *row};
        sum += weight;
    }
    return std::nullopt;  // the weights changed under the cached total
}

// Takes the key that drawWheel() returned, not its index. Both the segment and the ticket are
// checked before the ticket is taken, so an unknown segment costs nothing.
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
        // The row is copied, so the result holds no pointer into the wheel table.
        result.row = *row;
        payReward(*row, result.paid);
        return Refusal::None;
    });
}

ActionResult PlayerActions::openBox() {
    return act(Action::OpenBox, 0, [](ActionResult& result) {
        if (Refusal r = useView(PlantAdType::Box); r != Refusal::None) return r;
        Random& random = Service<Random>::get();
        // The draw is 1-based and the array 0-based: a 2 picks entry 1, the coins, whose amount is
        // then drawn from 50 to 100.
        const int64_t kind = random.uniform(1, static_cast<int64_t>(kBoxRewards.size()));
        const BoxReward& reward = kBoxRewards[static_cast<size_t>(kind - 1)];
        // Built with the same keys as a wheel row, so payReward serves both and the screen can
        // read either result alike. The amount is drawn here once; payReward takes it from the
        // row, which keeps the two in step.
        result.row = {{"TypeNum", reward.typeNum},
                      {"Level", random.uniform(reward.least, reward.most)},
                      {"Rewardname", lang().getString(reward.name)}};
        payReward(result.row, result.paid);
        return Refusal::None;
    });
}

// Unlike openBox(), this does not call useView, so no daily limit is checked here and neither kind
// is refused. The quest step puts its quest id in the result and leaves paid empty.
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
        // The order of the keys is their priority, and the first one present decides the whole
        // report: with coinCount 5 and quickCount 2, 5 coins are paid and quickCount is not even
        // checked.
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
            // Written as a negated comparison so that NaN is refused as well, since a plain test
            // for less than 0 would let it through. An amount of 2.5 fails because its floor is 2.
            if (!(value >= 0) || value != std::floor(value)) {
                Log::error(
                    "host exchange report: {} {} is not a whole amount from 0; nothing "
                    "changed",
                    key, value);
                return Refusal::BadReport;
            }
            const int64_t amount = ProfileGame::readInt(*field);
            // The key is a char pointer, so it is wrapped in a string_view to compare text and not
            // addresses. The amount is in the balance's tenths: 15 means one and a half red
            // envelopes. Without this limit, a report of 30 against 20 held would empty the
            // balance at 0 yet record 30 as spent.
            if (key == std::string_view("exchangeCount") && amount > g.GetRedEnvelopesNum()) {
                Log::error(
                    "host exchange report: exchangeCount {} is more than the {} held; "
                    "nothing changed",
                    value, g.GetRedEnvelopesNum());
                return Refusal::BadReport;
            }
            if (key == std::string_view("exchangeCount")) {
                // Changes the balance as UpdateRedEnvelopesNum does, but asks for the throttled
                // save instead of one with an upload.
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
        // Reached when none of the three keys is present. A report that is no JSON object ends
        // here too, because find() then returns end().
        return Refusal::BadReport;
    });
}

}  // namespace acre
