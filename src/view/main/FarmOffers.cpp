/*
 * Opens windows by their ModuleConfig entry and builds the video tip. A name without an entry
 * opens nothing.
 */
#include "view/main/FarmOffers.h"

#include "framework/ModuleConfig.h"
#include "framework/manager/UIManager.h"
#include "model/actions/PlayerActions.h"
#include "model/cfg2profile/Lang.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "view/main/MainGame.h"

namespace acre {

void openCommonPopup(const std::string& item, TanchuangArgs args) {
    if (ConfigVO* entry = ModuleConfig::get().entry("Common", item))
        UIManage().openWinView(entry, ViewArgs::of(std::move(args)));
}

std::string videoTipText(Enum::PlantAdType kind) {
    return lang().formatString("VIDEO_VIEWS_LEFT", Profile::Game().HavePlantAdNumByType(kind));
}

void openAskedWindows(const ActionResult& result) {
    for (const std::string& name : result.windows) {
        // Holds the name by value, since the main screen may run this after result is gone.
        auto open = [name] {
            if (ConfigVO* entry = ModuleConfig::get().entry("Guide", name))
                UIManage().openWinView(entry);
        };
        // Without a main screen there is no flight to wait for, so the window opens at once.
        if (auto* main = dynamic_cast<MainGame*>(UIManage().getViewData("MainGame")))
            main->afterHarvestFlight(open);
        else
            open();
    }
}

}  // namespace acre
