// A clean world for the screens' tests: manual clock, in-memory preferences, the shipped UI
// packages and tables, the window registry with the screens' classes, a 640 x 1136 UI root
// with the layered scene (which opens the main screen), a fresh player record whose windows
// open as in the game, and a host that keeps each request until the test answers it.
#pragma once

#include <gtest/gtest.h>

#include "support/GameWorld.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Scheduler.h"
#include "framework/ModalWait.h"
#include "framework/ModuleConfig.h"
#include "framework/manager/EventManager.h"
#include "framework/manager/SdkManager.h"
#include "framework/manager/UIManager.h"
#include "framework/view/BaseScene.h"
#include "framework/view/BaseWindow.h"
#include "framework/view/GameScene.h"
#include "framework/view/ViewBinding.h"
#include "model/cfg2profile/Cfg2Profile.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/HostTransport.h"
#include "platform/Preferences.h"
#include "platform/Service.h"
#include "platform/SqlitePreferences.h"
#include "support/TempDir.h"
#include "ui/GRoot.h"
#include "ui/TweenManager.h"
#include "ui/UIObjectFactory.h"
#include "ui/UIPackage.h"
#include "view/ViewRegistry.h"

namespace acre::test {

// Records every host call; answers only when the test says so.
class HeldHost final : public HostTransport {
  public:
    HostReply call(const std::string& method, const nlohmann::json&) override {
        calls.push_back(method);
        return {};
    }
    std::vector<std::string> calls;
};

class ScreenFixture : public ::testing::Test {
  protected:
    // 2026-01-01 08:00 in Asia/Shanghai.
    static constexpr double kStart = 1767225600.0;

    ScreenFixture() {
        resetWholeWorld();
        clock = &Service<Clock>::install(std::make_unique<ManualClock>(kStart));
        Service<Preferences>::install(std::make_unique<SqlitePreferences>(":memory:"));
        Service<FileSystem>::install(std::make_unique<FileSystem>((dir.path() / "w").string()))
            .setSearchPaths(
                {std::string(ACRE_SOURCE_DIR) + "/res", std::string(ACRE_BINARY_DIR) + "/res"});
        UIPackage::setResolver([](const std::string& rel) -> std::optional<std::filesystem::path> {
            const std::string found = Service<FileSystem>::get().fullPathForFilename(rel);
            if (found.empty()) return std::nullopt;
            return std::filesystem::path(found);
        });
        host = &Service<HostTransport>::install(std::make_unique<HeldHost>());
        sdk();  // installs the answer entry point
        registerViews();
        game().InitGameData("");
        root = std::make_unique<GRoot>(SizeF{640, 1136});
        ModalWait::get().setRoot(root.get());
        root->setModalWaitURL("ui://Loading/ModalWaiting");
    }
    ~ScreenFixture() override {
        root.reset();
        resetWholeWorld();
    }

    ProfileGame& game() { return Profile::Game(); }

    // Makes the scene, which opens the main screen, and runs frames until it is there.
    GComponent& mainScreen() {
        UIManage().createScene(*root);
        for (int i = 0; i < 10 && !UIManage().getViewData("MainGame"); ++i) frame();
        BaseWindow* main = UIManage().getViewData("MainGame");
        EXPECT_NE(main, nullptr);
        return *main;
    }
    // The open window of the entry `resName` of `pkg`, after a few frames.
    template <class T>
    T* window(const std::string& pkg, const std::string& resName) {
        for (int i = 0; i < 10; ++i) frame();
        return dynamic_cast<T*>(UIManage().getWinView(ModuleConfig::get().find(pkg, resName)));
    }

    void frame(double dt = 1.0 / 60) {
        Service<Scheduler>::get().update(dt);
        root->update(dt);
    }
    // Runs frames for `seconds` of game time, moving the clock along.
    void wait(double seconds) {
        for (double t = 0; t < seconds; t += 0.05) {
            clock->advance(0.05);
            frame(0.05);
        }
    }
    void tap(PointF p) {
        root->dispatch(PointerEvent{PointerEvent::Type::Down, p.x, p.y});
        root->dispatch(PointerEvent{PointerEvent::Type::Up, p.x, p.y});
        frame();
    }
    // Taps the centre of `o`.
    void tap(const GObject& o) { tap(o.localToGlobal({o.width() / 2, o.height() / 2})); }
    // Answers the waiting rewarded video as the host would.
    void answerVideo(int ret) {
        sdk().OnSDKCallBack(nlohmann::json{{"action", "RewardVideoAd"}, {"ret", ret}}.dump());
    }

    TempDir dir;
    ManualClock* clock = nullptr;
    HeldHost* host = nullptr;
    std::unique_ptr<GRoot> root;
};

}  // namespace acre::test
