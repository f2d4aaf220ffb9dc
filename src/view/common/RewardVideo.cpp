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
        if (!SdkManager::isRefusal(answer)) {
            reward();
            return;
        }
        // Said here, once for every screen: a refused video pays nothing and spends nothing.
        // The busy answer means an earlier request still waits, not that this one was skipped.
        const bool busy = answer == SdkManager::busyAnswer();
        Profile::Game().ShowTips(
            lang().getString(busy ? "VIDEO_UNAVAILABLE" : "VIDEO_NOT_WATCHED"));
    });
    // The loop-back and the busy answer come within the call; a host's later.
    if (*answered) return;
    Service<Scheduler>::get().after({}, kRewardVideoNoticeSeconds, [answered] {
        if (!*answered) Profile::Game().ShowTips(lang().getString("VIDEO_UNAVAILABLE"));
    });
}

}  // namespace acre
