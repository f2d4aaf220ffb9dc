// The farm screens' tests: the real main screen over the shipped packages, a player past the
// tutorial unless a test says otherwise, an illness roll the test decides, and the floating
// tips collected instead of shown.
#pragma once

#include <string>
#include <vector>

#include "framework/manager/UIManager.h"
#include "model/profile/ProfileGame.h"
#include "platform/Random.h"
#include "ui/Controller.h"
#include "ui/GLoader.h"
#include "ui/GTextField.h"
#include "view/ScreenFixture.h"
#include "view/main/MainGame.h"
#include "view/main/MainLandCell.h"

namespace acre::test {

// Every draw gives `value` (clamped to the range): 20 makes every illness roll ill, 1 none.
class FixedRandom final : public Random {
  public:
    int64_t uniform(int64_t lo, int64_t hi) override { return std::clamp(value, lo, hi); }
    void seed(uint64_t) override {}
    int64_t value = 1;
};

class FarmFixture : public ScreenFixture {
  protected:
    FarmFixture() {
        random = &Service<Random>::install(std::make_unique<FixedRandom>());
        game().setShowTips([this](const std::string& text) { tips.push_back(text); });
        setGuide(3);
    }
    ~FarmFixture() override { Service<Random>::reset(); }

    // Stores the tutorial step, so that the main screen's start reads it.
    void setGuide(int64_t step) {
        game().farm().profile.guide.set(step);
        game().UpdateGameData();
    }
    MainGame& main() { return static_cast<MainGame&>(mainScreen()); }
    MainGame& openMain() {
        MainGame& m = main();
        frame();
        return m;
    }
    MainLandCell& cell(int position) {
        auto* field = UIManage().getViewData("MainGame")->getChild<GComponent>("n9");
        auto* loader = field->getChild<GLoader>("di_" + std::to_string(position));
        return *dynamic_cast<MainLandCell*>(loader->component());
    }
    static int page(GComponent& c, const char* controller = "c1") {
        return c.getController(controller)->selectedIndex();
    }
    static std::string text(GComponent& c, const char* child) {
        return c.getChild<GTextField>(child)->text();
    }
    ProfileGame::PlaceData plot(int position) {
        return game().GetPlaceDataById(ProfileGame::kPlaceIdBase + position);
    }
    // The popup of `item` of the group Common, once open.
    template <class T = BaseWindow>
    T* popup(const std::string& item) {
        return window<T>("Common", item);
    }

    FixedRandom* random = nullptr;
    std::vector<std::string> tips;
};

}  // namespace acre::test
