#include "view/main/FarmOffers.h"

#include "framework/ModuleConfig.h"
#include "framework/manager/UIManager.h"
#include "model/cfg2profile/Lang.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"

namespace acre {

void openCommonPopup(const std::string& item, TanchuangArgs args) {
    if (ConfigVO* entry = ModuleConfig::get().entry("Common", item))
        UIManage().openWinView(entry, ViewArgs::of(std::move(args)));
}

std::string videoTipText(Enum::PlantAdType kind) {
    return lang().formatString("VIDEO_VIEWS_LEFT", Profile::Game().HavePlantAdNumByType(kind));
}

}  // namespace acre
