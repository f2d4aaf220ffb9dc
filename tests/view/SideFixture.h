// A clean world for the side screens: the farm rules' world (manual clock, in-memory record,
// shipped tables, scripted random, fresh record) plus the game's real UI packages, the window
// registry, the layered scene with its window manager, the side screens' classes, and a host
// that holds every rewarded video until the test answers it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../model/RulesFixture.h"
#include "engine/Scheduler.h"
#include "framework/Display.h"
#include "framework/ModalWait.h"
#include "framework/ModuleConfig.h"
#include "framework/ModuleConfigSeting.h"
#include "framework/manager/SdkManager.h"
#include "framework/manager/UIManager.h"
#include "framework/view/BaseWindow.h"
#include "framework/view/GameScene.h"
#include "framework/view/ViewBinding.h"
#include "platform/HostTransport.h"
#include "ui/GRoot.h"
#include "ui/TweenManager.h"
#include "ui/UIObjectFactory.h"
#include "ui/UIPackage.h"
#include "view/activity/ActivityViews.h"
#include "view/backpack/BackpackViews.h"
#include "view/common/PopupArgs.h"

namespace acre::test {

// Records the host methods called and answers nothing: the test answers through the bridge.
class HeldHost final : public HostTransport {
  public:
    explicit HeldHost(std::vector<std::string>& calls) : calls_(calls) {}
    HostReply call(const std::string& method, const nlohmann::json&) override {
        calls_.push_back(method);
        return {true, std::nullopt};
    }

  private:
    std::vector<std::string>& calls_;
};

class SideFixture : public RulesFixture {
  protected:
    void SetUp() override {
        RulesFixture::SetUp();
        resetUi();
        Service<HostTransport>::install(std::make_unique<HeldHost>(hostCalls));
        Service<SdkManager>::reset();
        game().setShowTips([this](const std::string& text) { tips.push_back(text); });
        root = std::make_unique<GRoot>(SizeF{640, 1136});
        ModalWait::get().setRoot(root.get());
        root->setModalWaitURL("ui://Loading/ModalLayer");
        ModuleConfigSeting::init(ModuleConfig::get());
        registerActivityViews();
        registerBackpackViews();
        scene = &static_cast<GameScene&>(root->addChildAt(BaseScene::create<GameScene>(), 0));
        frames(2);
    }
    void TearDown() override {
        scene = nullptr;
        root.reset();
        resetUi();
        Service<SdkManager>::reset();
        Service<HostTransport>::reset();
        EXPECT_EQ(GObject::liveCount(), 0u);
        RulesFixture::TearDown();
    }

    static void resetUi() {
        GObject::destroyRemoved();
        Service<Scheduler>::reset();
        Service<TweenManager>::reset();
        Service<UIManager>::reset();
        Service<ModuleConfig>::reset();
        Service<ViewBinding>::reset();
        Service<ModalWait>::reset();
        UIPackage::removeAllPackages();
        UIPackage::setBranch("");
        UIObjectFactory::setExtensionCreator({});
        setDisplayMetrics(DisplayMetrics::fromDesignSize({}, 0));
        const std::filesystem::path dir = std::filesystem::path(ACRE_SOURCE_DIR) / "res";
        UIPackage::setResolver(
            [dir](const std::string& rel) -> std::optional<std::filesystem::path> {
                const auto p = dir / rel;
                if (std::filesystem::exists(p)) return p;
                return std::nullopt;
            });
    }

    // Frames of 1/60 s; the clock moves with them, as in the running game.
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) {
            clock->advance(dt);
            Service<Scheduler>::get().update(dt);
            root->update(dt);
        }
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    ConfigVO* entry(const std::string& group, const std::string& name) {
        return ModuleConfig::get().entry(group, name);
    }
    // Opens a window and lets its opening animation end.
    template <class T>
    T* open(const std::string& group, const std::string& name) {
        UIManage().openWinView(entry(group, name));
        seconds(0.5);
        return dynamic_cast<T*>(UIManage().getWinView(entry(group, name)));
    }
    bool isOpen(const std::string& group, const std::string& name) {
        return UIManage().getWinView(entry(group, name)) != nullptr;
    }
    // The record the reward popup is open with, or null.
    const Tanchuang3Args* rewardPopup() {
        BaseWindow* popup = UIManage().getWinView(entry("Common", "Tanchuang3"));
        return popup ? popup->args().get<Tanchuang3Args>() : nullptr;
    }

    // A press and a release at the centre of `o`, as a finger would.
    void tap(GObject* o) {
        ASSERT_NE(o, nullptr);
        const PointF c = o->localToGlobal({o->width() / 2, o->height() / 2});
        root->dispatch(PointerEvent{PointerEvent::Type::Down, c.x, c.y});
        root->dispatch(PointerEvent{PointerEvent::Type::Up, c.x, c.y});
    }
    void answerVideo(int ret) {
        sdk().OnSDKCallBack(nlohmann::json{{"action", "RewardVideoAd"}, {"ret", ret}}.dump());
    }
    int videoRequests() const {
        int n = 0;
        for (const auto& m : hostCalls) n += m == "showRewardVideoAd";
        return n;
    }

    std::unique_ptr<GRoot> root;
    GameScene* scene = nullptr;
    std::vector<std::string> hostCalls;
    std::vector<std::string> tips;
};

}  // namespace acre::test
