/*
 * Shows how many box videos are left and turns a tap on n4 into a video, a paid box and a reward
 * popup. The tap checks the allowance first, and the payout waits for the video's callback.
 */
#include "view/activity/BoxMain.h"

#include <string>

#include "framework/ModuleConfig.h"
#include "framework/manager/UIManager.h"
#include "model/cfg2profile/Lang.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "ui/GTextField.h"
#include "view/common/PopupArgs.h"
#include "view/common/RewardVideo.h"

namespace acre {

void BoxMain::updateView(const ViewArgs&) {
    const int64_t left = Profile::Game().HavePlantAdNumByType(Enum::PlantAdType::Box);
    if (auto* line = getChild<GTextField>("n5"))
        line->setText(lang().formatString("VIDEO_VIEWS_LEFT", left));
}

void BoxMain::n1onClick(EventContext&) {
    close();
}

void BoxMain::n4onClick(EventContext&) {
    ProfileGame& game = Profile::Game();
    if (!game.IsHavePlantAdNum(Enum::PlantAdType::Box)) {
        game.ShowTips(lang().getString("VIEWS_USED_UP"));
        return;
    }
    // The window may be gone when the video ends, so the payout is static and only the close needs
    // the weak link.
    watchRewardVideo([self = WeakRef<BoxMain>(this, token())] {
        RewardResult();
        if (BoxMain* box = self.get()) box->close();
    });
}

void BoxMain::RewardResult() {
    const ActionResult box = PlayerActions::openBox();
    if (!box.done()) return;
    Tanchuang3Args popup;
    popup.rewardData = box.row;
    popup.paid = box.paid;
    // The box is already paid here, so a missing entry costs only the popup.
    if (ConfigVO* entry = ModuleConfig::get().entry("Common", "Tanchuang3"))
        UIManage().openWinView(entry, ViewArgs::of(std::move(popup)));
}

}  // namespace acre
