#include "view/common/RewardVideo.h"

#include <memory>

#include "engine/Scheduler.h"
#include "framework/manager/SdkManager.h"
#include "model/cfg2profile/Lang.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "platform/Service.h"

namespace acre {

void watchRewardVideo(std::function<void()> reward) {
    auto answered = std::make_shared<bool>(false);
    sdk().showRewardVideoAd([reward = std::move(reward), answered](const nlohmann::json& answer) {
        *answered = true;
        if (!SdkManager::isRefusal(answer)) reward();
    });
    // The loop-back and the busy answer come within the call; a host's later.
    if (*answered) return;
    Service<Scheduler>::get().after({}, kRewardVideoNoticeSeconds, [answered] {
        if (!*answered) Profile::Game().ShowTips(lang().getString("VIDEO_UNAVAILABLE"));
    });
}

}  // namespace acre
