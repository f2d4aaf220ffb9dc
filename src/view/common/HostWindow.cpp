/*
 * Passes the window name to the SDK and, when USESDK is off, also shows a tip naming the feature.
 */
#include "view/common/HostWindow.h"

#include <string>

#include "framework/GameConfig.h"
#include "framework/manager/SdkManager.h"
#include "model/cfg2profile/Lang.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"

namespace acre {

void openHostWindow(std::string_view winName) {
    sdk().openWindow(winName);
    if (configBool("USESDK")) return;
    Lang& texts = lang();
    // The title's key is built from the name, so each winName needs its own HOST_TITLE_ text.
    Profile::Game().ShowTips(
        texts.formatString("HOST_ONLY_TIP", texts.getString("HOST_TITLE_" + std::string(winName))));
}

}  // namespace acre
