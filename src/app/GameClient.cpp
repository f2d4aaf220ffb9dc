/*
 * Brings up the game's global registries, connects the framework's hooks to the language table and
 * signal ids, and then creates the scene in the given root. Scene creation comes last because it
 * opens the main screen, which relies on all that is set before it.
 */
#include "app/GameClient.h"

#include "framework/ModalWait.h"
#include "framework/ModuleConfig.h"
#include "framework/ModuleConfigSeting.h"
#include "framework/manager/EventManager.h"
#include "framework/manager/SdkManager.h"
#include "framework/manager/UIManager.h"
#include "framework/text/StringUtil.h"
#include "framework/view/GameScene.h"
#include "messaging/MessageService.h"
#include "model/cfg2profile/Cfg2Profile.h"
#include "model/cfg2profile/Lang.h"
#include "model/signal/Signal.h"
#include "platform/GameUtils.h"
#include "platform/Service.h"
#include "ui/GRoot.h"

namespace acre {

GameScene& GameClient::start(GRoot& root, DesignSize design,
                             std::function<void()> hideLoadingCallback) {
    setDisplayMetrics(
        DisplayMetrics::fromDesignSize(design, Service<GameUtils>::get().getNotchHeight()));

    // The registries, in the order the modules rely on: the registry before its overrides,
    // the bus before anything subscribes, the tables before the profiles read them.
    ModuleConfig& registry = ModuleConfig::get();
    EventManager::get();
    ModuleConfigSeting::init(registry);
    UIManager& ui = UIManager::get();
    Service<Cfg2Profile>::get();
    MessageService::get();
    lang();
    // The formatter asks lang() at each call, so it holds no table of its own.
    StringUtil::setTextFormatter([](std::string_view key, const std::vector<std::string>& args) {
        return lang().formatString(std::string(key), args);
    });
    SdkManager& bridge = sdk();
    bridge.setSignalResolver(
        [](std::string_view group, std::string_view name) { return Signal::id(group, name); });

    ModalWait::get().setRoot(&root);
    // Must be stored before createScene, as the main screen opened there is what ends the loading
    // view.
    ui._hideLoadingCallback = std::move(hideLoadingCallback);

    // The scene belongs to the UI tree; the caller gets only a reference.
    return ui.createScene(root);
}

}  // namespace acre
