#include "view/common/RewardVideo.h"

#include "framework/manager/SdkManager.h"

namespace acre {

void watchRewardVideo(std::function<void()> reward) {
    sdk().showRewardVideoAd([reward = std::move(reward)](const nlohmann::json& answer) {
        if (!SdkManager::isRefusal(answer)) reward();
    });
}

}  // namespace acre
