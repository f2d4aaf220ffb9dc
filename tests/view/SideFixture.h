// The world of the common views' tests (real packages, registry, every view class, a held
// host, a player past the tutorial on the main screen), with draws scripted by the test, for
// the spin wheel, the treasure box and the backpack.
#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "../model/RulesFixture.h"
#include "CommonViewFixture.h"
#include "view/common/PopupArgs.h"

namespace acre::test {

class SideFixture : public CommonViewFixture {
  protected:
    static constexpr double kHour = 3600;

    void SetUp() override {
        CommonViewFixture::SetUp();
        startGame();
        random = &Service<Random>::install(std::make_unique<ScriptedRandom>());
    }

    void seconds(double s) { frames(static_cast<int>(std::lround(s * 60))); }
    // Opens a window and lets its opening animation end.
    template <class T>
    T* show(const std::string& group, const std::string& name) {
        T* window = open<T>(group, name);
        seconds(0.5);
        return window;
    }
    // The record the reward popup is open with, or null.
    const Tanchuang3Args* rewardPopup() {
        BaseWindow* popup = UIManage().topWindow("Tanchuang3");
        return popup ? popup->args().get<Tanchuang3Args>() : nullptr;
    }
    void answerVideo(int ret) {
        sdk().OnSDKCallBack(nlohmann::json{{"action", "RewardVideoAd"}, {"ret", ret}}.dump());
    }
    int videoRequests() const {
        int n = 0;
        for (const auto& call : host->calls) n += call.first == "showRewardVideoAd";
        return n;
    }

    ScriptedRandom* random = nullptr;
};

}  // namespace acre::test
