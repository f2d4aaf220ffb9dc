/*
 * Checks what GameClient::start builds on a bare root: the scene, the display metrics, the main
 * window and the overridden window settings. Start publishes process-wide services, so the
 * fixture's destructor drops them after each test.
 */
#include "app/GameClient.h"

#include "framework/FrameworkTest.h"
#include "framework/manager/SdkManager.h"
#include "framework/text/StringUtil.h"
#include "messaging/MessageService.h"
#include "model/cfg2profile/Cfg2Profile.h"
#include "model/cfg2profile/Lang.h"
#include "platform/GameUtils.h"

namespace acre::test {
namespace {

class GameClientTest : public FrameworkTest {
  protected:
    ~GameClientTest() override {
        // What start published, so the next test begins from a clean world.
        Service<GameUtils>::reset();
        Service<SdkManager>::reset();
        Service<MessageService>::reset();
        Service<Cfg2Profile>::reset();
        Service<Lang>::reset();
        // An empty formatter takes out the one start put in, which would otherwise outlive the
        // services reset above.
        StringUtil::setTextFormatter({});
    }
};

TEST_F(GameClientTest, StartPutsTheSceneBelowTheLoadingViewAndOpensTheMainScreen) {
    // The 30 is the notch height that the display and the main window's position are checked
    // against below.
    Service<GameUtils>::install(std::make_unique<GameUtils>("acre.test", "1.0.0", 30));
    auto& loading = root->addChild<GComponent>();
    loading.setName("LoadingView");
    int hidden = 0;

    GameScene& s = GameClient::start(*root, DesignSize{640, 1138}, [&] { ++hidden; });
    // The loading view was added first, yet start must put the scene beneath it so that it stays
    // covered.
    EXPECT_EQ(root->getChildAt(0), &s);
    EXPECT_EQ(root->getChildAt(1), &loading);
    EXPECT_EQ(display().height, 1138);
    EXPECT_EQ(display().NotchHeight, 30);
    EXPECT_EQ(s.size(), (SizeF{640, 1138}));

    // The callback waits on the window manager until the main screen takes it.
    ASSERT_TRUE(static_cast<bool>(UIManager::get()._hideLoadingCallback));
    UIManager::get()._hideLoadingCallback();
    EXPECT_EQ(hidden, 1);

    // The main window is looked up only after a frame has run.
    frame();
    BaseWindow* main = UIManager::get().getWinView(mainGame);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->position(), (PointF{0, 30}));
    // The window begins below the notch and loses its height: 1138 - 30 = 1108.
    EXPECT_EQ(main->size(), (SizeF{640, 1108}));
    EXPECT_FALSE(root->modalWaitShown());
}

TEST_F(GameClientTest, FloatingTipsAreOverriddenAtStart) {
    // The reference stays on the configuration entry, so the checks see what start changed in it.
    ConfigVO& piaozi = window("Piaozi", "pz", 4);
    GameClient::start(*root, DesignSize{}, {});
    EXPECT_FALSE(piaozi.modal);
    EXPECT_FALSE(piaozi.single);
}

}  // namespace
}  // namespace acre::test
