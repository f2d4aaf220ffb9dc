#include "view/main/FarmOffers.h"

#include "framework/ModuleConfig.h"
#include "framework/manager/UIManager.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"

namespace acre {

void openCommonPopup(const std::string& item, TanchuangArgs args) {
    if (ConfigVO* entry = ModuleConfig::get().entry("Common", item))
        UIManage().openWinView(entry, ViewArgs::of(std::move(args)));
}

std::string videoTipText(Enum::PlantAdType kind) {
    return "每天晚上0点重置视频次数(剩余" +
           std::to_string(Profile::Game().HavePlantAdNumByType(kind)) + "次)";
}

}  // namespace acre
