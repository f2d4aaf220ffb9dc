// The bases generated from the framework's test packages, compiled in, bound and clicked.
#include "framework/FrameworkTest.h"
#include "view/main/auto/BtnOkBase.h"
#include "view/main/auto/CellBase.h"
#include "view/main/auto/MainGameBase.h"

namespace acre::test {
namespace {

std::vector<std::string>& clicks() {
    static std::vector<std::string> log;
    return log;
}

class MainGame : public MainGameBase {
  protected:
    void n1onClick(EventContext&) override { clicks().push_back("n1"); }
    void n2onClick(EventContext&) override { clicks().push_back("n2"); }
    void n6onClick(EventContext&) override { clicks().push_back("n6"); }
};

class BtnOk : public BtnOkBase {
  protected:
    void n5onClick(EventContext&) override { clicks().push_back("n5"); }
};

class GeneratedBaseTest : public FrameworkTest {
  protected:
    void SetUp() override {
        clicks().clear();
        ViewBinding::get().registerClass<MainGame>("Main", "MainGame");
        ViewBinding::get().registerClass<CellBase>("Main", "Cell");
        ViewBinding::get().registerClass<BtnOk>("Main", "BtnOk");
        ModuleConfig::get().add({.URL = "ui://mn000001c0", .pkgName = "Main", .resName = "Cell"});
        ModuleConfig::get().add({.URL = "ui://mn000001b0", .pkgName = "Main", .resName = "BtnOk"});
        makeScene();
        frame();
    }
};

TEST_F(GeneratedBaseTest, ChildClicksReachTheirMethods) {
    auto* main = dynamic_cast<MainGame*>(UIManager::get().getWinView(mainGame));
    ASSERT_NE(main, nullptr);
    // The bound child "cell" got the owner in its slots; the plain ones a click listener.
    auto* n1 = main->getChild<GComponent>("n1");
    ASSERT_NE(dynamic_cast<CellBase*>(n1), nullptr);
    EXPECT_EQ(n1->thisOjb.get(), main);
    EXPECT_TRUE(main->getChild("n6")->hasClickListeners());

    tap(50, 50);   // n6
    tap(250, 50);  // n1
    tap(450, 50);  // n2
    tap(20, 620);  // n3: no click
    EXPECT_EQ(clicks(), (std::vector<std::string>{"n6", "n1", "n2"}));

    // Leaving the stage undoes every binding.
    auto held = main->parent()->detachChild(main);
    EXPECT_FALSE(main->getChild("n6")->hasClickListeners());
    EXPECT_EQ(n1->thisOjb.get(), nullptr);
    EXPECT_FALSE(static_cast<bool>(n1->onClick));
}

TEST_F(GeneratedBaseTest, ButtonBaseBindsItsChild) {
    auto made = UIPackage::createObject("Main", "BtnOk");
    auto* button = dynamic_cast<BtnOk*>(made.get());
    ASSERT_NE(button, nullptr);
    button->setPosition(300, 800);
    layer(UIVIEWTYPE::WINLAYER).addChild(std::move(made));
    tap(320, 820);  // n5 inside the button
    tap(400, 850);  // the button, outside n5
    EXPECT_EQ(clicks(), std::vector<std::string>{"n5"});
}

TEST_F(GeneratedBaseTest, ViewBackOnTheStageHasItsClicksAgain) {
    auto made = UIPackage::createObject("Main", "BtnOk");
    auto* button = dynamic_cast<BtnOk*>(made.get());
    ASSERT_NE(button, nullptr);
    button->setPosition(300, 800);
    GComponent& l = layer(UIVIEWTYPE::WINLAYER);
    l.addChild(std::move(made));
    // Recycled as a list recycles its rows: off the stage and back.
    auto held = l.detachChild(button);
    EXPECT_FALSE(button->getChild("n5")->hasClickListeners());
    l.addChild(std::move(held));
    tap(320, 820);
    EXPECT_EQ(clicks(), std::vector<std::string>{"n5"});
    // Once: the listener was put back a single time.
    clicks().clear();
    tap(320, 820);
    EXPECT_EQ(clicks(), std::vector<std::string>{"n5"});
}

}  // namespace
}  // namespace acre::test
