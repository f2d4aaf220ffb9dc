#include "view/main/MainDingdan.h"

#include <nlohmann/json.hpp>
#include <string>

#include "model/cfg2profile/Cfg2Profile.h"
#include "model/cfg2profile/Lang.h"
#include "model/cfg2profile/auto/Cfg2Profile_Farm_Duty.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "model/signal/SignalGamePlay.h"
#include "ui/GButton.h"
#include "ui/GTextField.h"
#include "view/common/RecordPart.h"
#include "view/common/RedEnvelopeText.h"
#include "view/main/DingdanCell.h"
#include "view/main/MainGame.h"
#include "view/main/OrderFruits.h"

namespace acre {

void MainDingdan::updateView() {
    const int64_t dutyId = Profile::Game().GetDutyID();
    shown_ = dutyId;
    const std::vector<nlohmann::json> fruits = orderFruits(dutyId);
    for (int i = 0; i < kSlots; ++i) {
        auto* slot = getChild<DingdanCell>("img_item" + std::to_string(i + 1));
        if (!slot) continue;
        const bool used = i < static_cast<int>(fruits.size());
        slot->setVisible(used);
        if (used) slot->updateView(ViewArgs::of(fruits[i]));
    }
    auto& table = cfgTable<Cfg2Profile_Farm_Duty>();
    const bool open = table.getRowData(dutyId) != nullptr;
    child<GTextField>("txt_dingdan").setText(open ? table.getDutyname(dutyId) : chainDoneText());
    auto* reward = getChild<GButton>("btn_dingdan");
    reward->setVisible(open);
    // Rewards are tenths, paid into the balance as they are: shown as the balance shows them.
    reward->setTitle(
        lang().formatString("ORDER_REWARD", formatRedEnvelopes(table.getRewards(dutyId))));
}

std::string MainDingdan::chainDoneText() {
    return lang().getString("ORDER_CHAIN_DONE");
}

void MainDingdan::addSlot() {
    addPartSlot(*this, SignalGamePlay::get().RefreshDuty, &MainDingdan::onRefreshDuty);
}

void MainDingdan::onRefreshDuty(const nlohmann::json&) {
    // The tutorial's order opens its popup when the harvested fruit lands (the main screen
    // holds it until then): the panel shows the order fulfilled meanwhile and moves on in that
    // same frame, never a second ahead.
    auto* main = dynamic_cast<MainGame*>(parent());
    if (main && shown_ == ProfileGame::kTutorialDutyId && Profile::Game().GetDutyID() != shown_) {
        for (int i = 0; i < kSlots; ++i) {
            if (auto* slot = getChild<DingdanCell>("img_item" + std::to_string(i + 1)))
                slot->show();
        }
        main->afterHarvestFlight([self = weak(), this] {
            if (self) updateView();
        });
        return;
    }
    updateView();
}

}  // namespace acre
