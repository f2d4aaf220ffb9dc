#include "view/activity/BoxMain.h"

#include <array>
#include <cstdint>
#include <string>

#include "framework/ModuleConfig.h"
#include "framework/manager/SdkManager.h"
#include "framework/manager/UIManager.h"
#include "model/cfg2profile/Lang.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "platform/Random.h"
#include "platform/Service.h"
#include "ui/GTextField.h"
#include "view/common/PopupArgs.h"

namespace acre {
namespace {

struct BoxReward {
    int64_t typeNum;
    int64_t least, most;
    const char* name;  // a text key
};

// Draw 1 to 3, in that order.
constexpr std::array<BoxReward, 3> kRewards = {{
    {2, 1, 3, "BOX_SEEDS"},
    {1, 50, 100, "BOX_COINS"},
    {4, 1, 3, "BOX_ACCELERATORS"},
}};

}  // namespace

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
    sdk().showRewardVideoAd([self = WeakRef<BoxMain>(this, token())](const nlohmann::json& answer) {
        if (SdkManager::isRefusal(answer)) return;
        Profile::Game().UpdatePlantAdNum(Enum::PlantAdType::Box);
        RewardResult();
        if (BoxMain* box = self.get()) box->close();
    });
}

void BoxMain::RewardResult() {
    Random& random = Service<Random>::get();
    const int64_t kind = random.uniform(1, static_cast<int64_t>(kRewards.size()));
    const BoxReward& reward = kRewards[static_cast<size_t>(kind - 1)];
    Tanchuang3Args popup;
    popup.rewardData = {{"TypeNum", reward.typeNum},
                        {"Level", random.uniform(reward.least, reward.most)},
                        {"Rewardname", lang().getString(reward.name)}};
    if (ConfigVO* entry = ModuleConfig::get().entry("Common", "Tanchuang3"))
        UIManage().openWinView(entry, ViewArgs::of(std::move(popup)));
}

}  // namespace acre
