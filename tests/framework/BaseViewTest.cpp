/*
 * Checks the life of a view from opening to disposal: the order in which the hooks of a window and
 * a button run, how a centred window opens and closes, and what falls silent once a view has gone.
 * The hooks append their names to the shared probe log, so comparing the log shows both which ran
 * and in what order. SetUp builds the scene, runs a frame and then empties the log, which leaves
 * just what a test itself causes. A window opened through UIManager is looked up after a further
 * frame.
 */
#include "FrameworkTest.h"
#include "ui/GButton.h"

namespace acre::test {
namespace {

constexpr int kWin = static_cast<int>(UIVIEWTYPE::WINLAYER);

// A button that logs its hooks and counts the signals it hears. It subscribes in addSlot and has
// no unsubscribing code of its own, so a count that stands still after it leaves the stage is the
// work of the base class.
class ProbeButton : public BaseButton {
  public:
    void addAllEventListener() override { probeLog().push_back("button.addAllEventListener"); }
    void addSlot() override {
        probeLog().push_back("button.addSlot");
        addSlot2Signal(kSignal, &ProbeButton::onSignal);
    }
    void removeAllEventListener() override {
        probeLog().push_back("button.removeAllEventListener");
    }
    void onDispose() override { probeLog().push_back("button.onDispose"); }
    void onSignal(const nlohmann::json&) { ++heard; }

    static constexpr int kSignal = 61234;
    int heard = 0;
};

class BaseViewTest : public FrameworkTest {
  protected:
    void SetUp() override {
        dialog = &window("Dialog", "d0", kWin, true, true);
        makeScene();
        frame();
        // Cleared last: hooks that ran while the scene was built would otherwise lead the lists
        // that the tests compare whole.
        probeLog().clear();
    }
    ConfigVO* dialog = nullptr;
};

TEST_F(BaseViewTest, WindowHooksInOrderAndReportedClose) {
    const ViewArgs args = ViewArgs::of(7);
    UIManager::get().openWinView(dialog, args);
    frame();
    EXPECT_EQ(probeLog(), (std::vector<std::string>{"Dialog.addAllEventListener", "Dialog.onInit",
                                                    "Dialog.addSlot", "Dialog.updateView"}));
    auto* w = win(*dialog);
    ASSERT_NE(w, nullptr);
    // The arguments given to openWinView arrive through updateView, and in a single call.
    ASSERT_EQ(w->updates.size(), 1u);
    EXPECT_EQ(*w->updates[0].get<int>(), 7);

    probeLog().clear();
    w->close(true);  // at once, although the entry has animation
    EXPECT_EQ(probeLog(),
              (std::vector<std::string>{"Dialog.removeAllEventListener", "Dialog.onDispose"}));
    EXPECT_EQ(w->parent(), nullptr);
    EXPECT_EQ(UIManager::get().state(dialog), UIManager::Closed);  // reported
}

TEST_F(BaseViewTest, CentredWindowScalesInAndClosesWithOneTween) {
    UIManager::get().openWinView(dialog);
    frame();
    BaseWindow* w = win(*dialog);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->position(), (PointF{120, 418}));  // (640 - 400) / 2, (1136 - 300) / 2
    EXPECT_EQ(w->pivot(), (PointF{0.5f, 0.5f}));
    EXPECT_LT(w->scaleX(), 1.0f);
    frames(30);
    EXPECT_FLOAT_EQ(w->scaleX(), 1.0f);

    auto& tweens = Service<TweenManager>::get();
    w->close();
    w->close();
    // The count covers the whole manager, so it shows two things: the opening tween has ended, and
    // the second close() did not start another closing tween beside the first.
    EXPECT_EQ(tweens.runningCount(), 1u);
    Tween* t = tweens.getTween(*w, TweenProp::Scale);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->ease(), EaseType::ElasticIn);
    EXPECT_EQ(w->parent(), &layer(UIVIEWTYPE::WINLAYER));  // still there while it shrinks
    frames(30);
    EXPECT_EQ(UIManager::get().getWinView(dialog), nullptr);
    // Counted over the whole log, because a repeated close must not dispose of the window twice.
    EXPECT_EQ(std::count(probeLog().begin(), probeLog().end(), "Dialog.onDispose"), 1);
}

TEST_F(BaseViewTest, FullScreenWithoutNotchFillsTheStage) {
    BaseWindow* main = win(*mainGame);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->position(), (PointF{0, 0}));
    EXPECT_EQ(main->size(), (SizeF{640, 1136}));
    EXPECT_FLOAT_EQ(main->scaleX(), 1.0f);
}

TEST_F(BaseViewTest, ButtonHasNoInitAndSignalsStopOffStage) {
    ViewBinding::get().registerClass<ProbeButton>("Main", "BtnOk");
    ModuleConfig::get().add({.URL = "ui://mn000001b0", .pkgName = "Main", .resName = "BtnOk"});
    auto made = UIPackage::createObject("Main", "BtnOk");
    auto* button = dynamic_cast<ProbeButton*>(made.get());
    ASSERT_NE(button, nullptr);
    // Creation runs this hook alone. The slot is added when the button enters a layer, so the emit
    // below has to come after addChild.
    EXPECT_EQ(probeLog(), std::vector<std::string>{"button.addAllEventListener"});

    GComponent& l = layer(UIVIEWTYPE::WINLAYER);
    l.addChild(std::move(made));
    EventManager::get().emit(ProbeButton::kSignal);
    EXPECT_EQ(button->heard, 1);
    probeLog().clear();
    // The detached button is held to the end of the test, because its count is read again after
    // the second emit.
    auto held = l.detachChild(button);
    EXPECT_EQ(probeLog(),
              (std::vector<std::string>{"button.removeAllEventListener", "button.onDispose"}));
    EventManager::get().emit(ProbeButton::kSignal);
    EXPECT_EQ(button->heard, 1);
    EXPECT_EQ(EventManager::get().listenerCount(ProbeButton::kSignal), 0);
}

TEST_F(BaseViewTest, ShortFormsGoQuietOnceTheViewIsGone) {
    UIManager::get().openWinView(dialog);
    frame();
    BaseWindow* w = win(*dialog);
    // The target belongs to the test and not to the window, so it outlives the window and can
    // still be clicked after the handlers' owner is destroyed.
    auto target = std::make_unique<GComponent>();
    target->setSize(50, 50);
    int taps = 0, slots = 0;
    w->adTouchTap(target.get(), [&](EventContext&) { ++taps; });
    w->adItemClick(target.get(), [&](EventContext&) { ++slots; });
    EventContext ctx;
    ctx.target = ctx.sender = target.get();
    target->dispatchClick(ctx);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(slots, 1);

    w->close(true);
    frame();  // the window is destroyed at the end of the frame
    target->dispatchClick(ctx);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(slots, 1);
}

TEST_F(BaseViewTest, OutsideClickOnlyWithTheFlag) {
    UIManager::get().openWinView(dialog);
    frame();
    BaseWindow* w = win(*dialog);
    w->onClickOutSide();
    EXPECT_FALSE(w->closing());
    // Set on the configuration after the window has opened: the flag is read at the click, not
    // copied at opening.
    dialog->outsideTouchCancel = true;
    w->onClickOutSide();
    EXPECT_TRUE(w->closing());
}

}  // namespace
}  // namespace acre::test
