// Fixture of the window framework's tests: the toolkit's fixture (clean scheduler, tweens and
// packages, a 640 x 1136 root, frames and taps) plus a clean bus, registry, class registry,
// window manager and modal wait,
// the test packages of tests/framework/packages, a probe window class that records its
// lifecycle calls, and helpers to make registry entries and run frames.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Scheduler.h"
#include "framework/Display.h"
#include "framework/ModalWait.h"
#include "framework/ModuleConfig.h"
#include "framework/manager/EventManager.h"
#include "framework/manager/UIManager.h"
#include "framework/view/BaseButton.h"
#include "framework/view/BaseWindow.h"
#include "framework/view/GameScene.h"
#include "framework/view/ViewBinding.h"
#include "platform/Service.h"
#include "ui/GRoot.h"
#include "ui/TweenManager.h"
#include "ui/UIObjectFactory.h"
#include "ui/UIPackage.h"
#include "ui/UiTest.h"

namespace acre::test {

// Lifecycle calls of every probe, in order, as "<item>.<hook>".
inline std::vector<std::string>& probeLog() {
    static std::vector<std::string> log;
    return log;
}

class ProbeWindow : public BaseWindow {
  public:
    void addAllEventListener() override { note("addAllEventListener"); }
    void onInit() override { note("onInit"); }
    void addSlot() override { note("addSlot"); }
    void updateView(const ViewArgs& a) override {
        note("updateView");
        updates.push_back(a);
    }
    void removeAllEventListener() override { note("removeAllEventListener"); }
    void onDispose() override { note("onDispose"); }

    std::vector<ViewArgs> updates;

  private:
    void note(const char* hook) {
        probeLog().push_back((configVO() ? configVO()->resName : "?") + "." + hook);
    }
};

class FrameworkTest : public UiTest {
  protected:
    FrameworkTest() {
        resetFramework();
        ModalWait::get().setRoot(root.get());
        root->setModalWaitURL("ui://Loading/ModalLayer");
        // MainGame opens first whenever a scene is made.
        mainGame = &add({.URL = "ui://mn000001m0",
                         .fullScreen = true,
                         .layerTag = 1,
                         .pkgName = "Main",
                         .resName = "MainGame",
                         .single = true,
                         .packageNames = {"Main"},
                         .window = true});
    }
    ~FrameworkTest() override {
        // The windows go with the root while the framework they report to still exists.
        root.reset();
        GObject::destroyRemoved();
        resetFramework();
    }

    static void resetFramework() {
        Service<UIManager>::reset();
        Service<ModuleConfig>::install(std::make_unique<ModuleConfig>());
        Service<ViewBinding>::reset();
        Service<ModalWait>::reset();
        Service<EventManager>::reset();
        setDisplayMetrics(DisplayMetrics::fromDesignSize({}, 0));
        probeLog().clear();
        const std::filesystem::path dir =
            std::string(ACRE_SOURCE_DIR) + "/tests/framework/packages";
        UIPackage::setResolver(
            [dir](const std::string& rel) -> std::optional<std::filesystem::path> {
                if (rel.rfind("ui/", 0) != 0) return std::nullopt;
                const auto p = dir / rel.substr(3);
                if (std::filesystem::exists(p)) return p;
                return std::nullopt;
            });
    }

    // Adds a registry entry and registers the probe class for it.
    ConfigVO& add(ConfigVO e) {
        ViewBinding::get().registerClass<ProbeWindow>(e.pkgName, e.resName);
        return ModuleConfig::get().add(std::move(e));
    }
    // A window entry of the Common test package.
    ConfigVO& window(const std::string& name, const std::string& itemId, int layer,
                     bool modal = true, bool animation = false) {
        return add({.URL = "ui://cm000001" + itemId,
                    .animation = animation,
                    .layerTag = layer,
                    .modal = modal,
                    .pkgName = "Common",
                    .resName = name,
                    .single = true,
                    .packageNames = {"Common"},
                    .window = true});
    }

    // Makes the scene (which opens MainGame) and puts it into the root.
    GameScene& makeScene() {
        scene = &UIManage().createScene(*root);
        return *scene;
    }

    ProbeWindow* win(const ConfigVO& e) {
        return dynamic_cast<ProbeWindow*>(UIManager::get().getWinView(&e));
    }
    GComponent& layer(UIVIEWTYPE t) { return scene->getLayer(static_cast<int>(t)); }
    GComponent* modal() { return scene->modalLayer(); }

    GameScene* scene = nullptr;
    ConfigVO* mainGame = nullptr;
};

}  // namespace acre::test
