/*
 * Turns a reward record into filled slots and a tip line. updateView keeps a copy of the record
 * and branches on its TypeNum: seeds fill their slots from the list of seeds paid, while another
 * kind fills one slot with a picture and an amount. The tip is shown last because the seed branch
 * extends it.
 */
#include "view/common/Tanchuang3.h"

#include <algorithm>
#include <string>

#include "model/cfg2profile/Lang.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "platform/Log.h"
#include "ui/Controller.h"
#include "ui/GButton.h"
#include "ui/GLoader.h"
#include "view/common/PopupTip.h"
#include "view/common/RedEnvelopeText.h"
#include "view/common/SeedText.h"

namespace acre {

void Tanchuang3::updateView(const ViewArgs& args) {
    child<GTextField>("txt_title").setText(lang().getString("REWARD_TITLE"));
    child<GButton>("n4").setTitle(lang().getString("REWARD_BUTTON"));
    const auto* given = args.get<Tanchuang3Args>();
    if (!given) Log::error("Tanchuang3: opened without a Tanchuang3Args record; nothing shown");
    // Replaced even when no record came, so that no reward or callFunc of an earlier opening
    // lingers.
    data_ = given ? *given : Tanchuang3Args{};
    const int64_t kind = ProfileGame::readInt(data_.rewardData, "TypeNum");
    const int64_t amount = ProfileGame::readInt(data_.rewardData, "Level");
    // A copy: the seed lines are added to the shown text, not to the kept record.
    std::string tip = data_.tipStr;
    if (kind == PlayerActions::Seeds)
        fillSeeds(amount, tip);
    else
        fillOther(kind, amount);
    showPopupTip(getChild<GTextField>("n7"), tip);
}

void Tanchuang3::fillSeeds(int64_t count, std::string& tip) {
    // The popup has three slots, as many as a reward pays seeds at most.
    count = std::clamp<int64_t>(count, 1, kSlots);
    // Pages count from 0, so two seeds select page 1. The clamp above also turns an amount of 0
    // into one slot.
    getController("c1")->setSelectedIndex(static_cast<int>(count - 1));
    ProfileGame& game = Profile::Game();
    const std::vector<int64_t>& seeds = data_.paid.seeds;
    // Bounds both the list and the slot names: three paid seeds with a count of 2 fill item_1 and
    // item_2 only.
    const size_t shown = std::min(seeds.size(), static_cast<size_t>(count));
    // Seeds already explained in the tip. Paid seeds 5, 5, 7 fill three slots but add two texts,
    // for 5 and for 7.
    std::vector<int64_t> told;
    for (size_t i = 0; i < shown; ++i) {
        const std::string slot = std::to_string(i + 1);
        // The packet the warehouse shows: a seed, not the plant it grows into.
        child<GLoader>("item_" + slot).setURL(game.GetWarehouseSeedPicture(seeds[i]));
        child<GTextField>("txt_" + slot)
            .setText(lang().formatString("REWARD_ITEM", seedName(seeds[i]), 1));
        // Each kind of seed once: where it grows, and what opens a plot still closed.
        if (std::find(told.begin(), told.end(), seeds[i]) != told.end()) continue;
        told.push_back(seeds[i]);
        if (!tip.empty()) tip += '\n';
        tip += seedGrowsText(seeds[i]);
    }
}

void Tanchuang3::fillOther(int64_t kind, int64_t amount) {
    getController("c1")->setSelectedIndex(0);
    std::string picture;
    std::string amountText = std::to_string(amount);
    switch (kind) {
        case PlayerActions::GoldCoins:
            picture = ProfileGame::GetGoldCoinPicture();
            break;
        case PlayerActions::RedEnvelopes:
            picture = ProfileGame::GetRedEnvelopesPicture();
            amountText = redEnvelopesInYuan(amount);  // the amount is in tenths
            break;
        case PlayerActions::Accelerators:
            picture = ProfileGame::GetAcceleratorPicture();
            break;
        default:
            Log::warn("Tanchuang3: reward kind {} is unknown; shown without a picture", kind);
            break;
    }
    child<GLoader>("item_1").setURL(picture);
    // The name may be missing or not a string. It is then left empty, as get would throw on
    // another type.
    const auto name = data_.rewardData.find("Rewardname");
    const bool named = name != data_.rewardData.end() && name->is_string();
    child<GTextField>("txt_1").setText(
        lang().formatString("REWARD_ITEM", named ? name->get<std::string>() : "", amountText));
}

void Tanchuang3::runAndClose() {
    if (std::function<void()> run = data_.callFunc) run();
    close();
}

void Tanchuang3::n1onClick(EventContext&) {
    runAndClose();
}

void Tanchuang3::n4onClick(EventContext&) {
    runAndClose();
}

}  // namespace acre
