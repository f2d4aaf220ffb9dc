// Puts every process-wide piece of the running game back to its first-use state: the
// scheduler, tweens, window manager and registry, bindings, modal wait, bus, host bridge,
// tables, profiles and UI packages (resetGameWorld), and with them the platform services,
// the configuration record and the display metrics (resetWholeWorld). Fixtures call them
// before and after each test, so no test sees what another left behind.
#pragma once

#include "engine/AudioPlayer.h"
#include "engine/Scheduler.h"
#include "framework/Display.h"
#include "framework/GameConfig.h"
#include "framework/ModalWait.h"
#include "framework/ModuleConfig.h"
#include "framework/manager/EventManager.h"
#include "framework/manager/SdkManager.h"
#include "framework/manager/UIManager.h"
#include "framework/view/ViewBinding.h"
#include "model/cfg2profile/Cfg2Profile.h"
#include "model/profile/Profile.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/HostTransport.h"
#include "platform/LauncherBridge.h"
#include "platform/Preferences.h"
#include "platform/Service.h"
#include "ui/GObject.h"
#include "ui/TweenManager.h"
#include "ui/UIObjectFactory.h"
#include "ui/UIPackage.h"

namespace acre::test {

inline void resetGameWorld() {
    GObject::destroyRemoved();
    Service<Scheduler>::reset();
    Service<TweenManager>::reset();
    Service<UIManager>::reset();
    Service<ModuleConfig>::reset();
    Service<ViewBinding>::reset();
    Service<ModalWait>::reset();
    Service<EventManager>::reset();
    Service<SdkManager>::reset();
    Service<Cfg2Profile>::reset();
    Profile::reset();
    UIPackage::removeAllPackages();
    UIObjectFactory::setExtensionCreator({});
}

inline void resetWholeWorld() {
    resetGameWorld();
    UIPackage::setBranch("");
    resetGameConfig();
    setDisplayMetrics(DisplayMetrics::fromDesignSize({}, 0));
    Service<HostTransport>::reset();
    Service<LauncherBridge>::reset();
    Service<AudioPlayer>::reset();
    Service<Preferences>::reset();
    Service<FileSystem>::reset();
    Service<Clock>::reset();
}

}  // namespace acre::test
