#include <gtest/gtest.h>

#include "HeadlessScreen.h"
#include "engine/FrameLoop.h"
#include "platform/Log.h"
#include "support/TempDir.h"

namespace acre {
namespace {

class AlertOverlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(screen.renderer);
        loop = std::make_unique<FrameLoop>(*screen.renderer, *screen.canvas);
        loop->setPointerHandler([this](const PointerEvent&) { ++uiPointers; });
        loop->setKeyHandler([this](const KeyEvent&) { ++uiKeys; });
        loop->alert().setArt(
            {art("popup_panel"), art("popup_title"), art("btn_green"), art("btn_yellow")});
    }
    static std::string art(const std::string& name) {
        return std::string(ACRE_SOURCE_DIR) + "/res/ui/Common/img/" + name + ".svg";
    }
    void tap(const DrawBox& b, float dx = 0) {
        PointerEvent e;
        e.x = b.x + b.w / 2;
        e.y = b.y + b.h / 2;
        loop->dispatch(e);
        e.type = PointerEvent::Type::Up;
        e.x += dx;
        loop->dispatch(e);
    }

    test::HeadlessScreen screen;
    std::unique_ptr<FrameLoop> loop;
    int uiPointers = 0, uiKeys = 0;
    std::vector<int> pressed;
};

TEST_F(AlertOverlayTest, ReportsThePressedButtonAndHoldsInputWhileShown) {
    AlertOverlay& alert = loop->alert();
    alert.show("网络错误", "加载列表错误，请检查网络", {"重试", "退出"},
               [this](int i) { pressed.push_back(i); });
    ASSERT_TRUE(alert.visible());
    const DrawBox retry = alert.buttonBox(0), exit = alert.buttonBox(1);
    EXPECT_GT(exit.x, retry.x + retry.w);  // side by side

    // The screenshot shows the alert over the game's own drawing.
    loop->setDraw([](Canvas& c) { c.fillRect({0, 0, 640, 1136}, {0, 200, 0, 255}, 1); });
    test::TempDir dir;
    ASSERT_TRUE(loop->screenshot((dir / "alert.png").string()));

    tap(retry, exit.x - retry.x);  // pressed on one, released on the other: nothing
    loop->dispatch(KeyEvent{KeyEvent::Key::Back});
    EXPECT_TRUE(pressed.empty());
    EXPECT_TRUE(alert.visible());
    EXPECT_EQ(uiPointers, 0);
    EXPECT_EQ(uiKeys, 0);

    tap(exit);
    EXPECT_EQ(pressed, std::vector<int>{1});
    EXPECT_FALSE(alert.visible());
    tap(exit);
    EXPECT_EQ(uiPointers, 2);  // gone: input reaches the UI again
}

// A 200 KB upgrade description once made a texture larger than the renderer takes: the alert
// was a white sheet without text and without a button on screen.
TEST_F(AlertOverlayTest, AnyTextLeavesTheButtonsOnScreenAndTheTextDrawn) {
    std::string huge;
    for (int i = 0; i < 4500; ++i) huge += "升级说明 a\u0301e\u0308 \U0001F600\U0001F680 ";
    for (int i = 0; i < 20000; ++i) huge += "中";
    for (int i = 0; i < 1000; ++i) huge += "第" + std::to_string(i) + "行\n";
    ASSERT_GT(huge.size(), 200000u);
    const std::string longTitle(3000, 'T'), longLabel(5000, 'L');
    AlertOverlay& alert = loop->alert();
    alert.show(longTitle, huge, {"下载", longLabel}, [this](int i) { pressed.push_back(i); });
    loop->setDraw([](Canvas& c) { c.fillRect({0, 0, 640, 1136}, {0, 200, 0, 255}, 1); });
    test::TempDir dir;
    LogCapture log;
    ASSERT_TRUE(loop->screenshot((dir / "alert.png").string()));
    EXPECT_FALSE(log.contains("cannot make")) << "every texture was made";
    const SizeF screenSize = screen.canvas->designSize();
    for (int i : {0, 1}) {
        const DrawBox b = alert.buttonBox(i);
        EXPECT_GE(b.y, 0);
        EXPECT_LE(b.y + b.h, screenSize.h);
        EXPECT_GE(b.x, 0);
        EXPECT_LE(b.x + b.w, screenSize.w);
    }
    // The message is drawn: brown glyphs on the panel's cream, just above the buttons as well.
    const DrawBox download = alert.buttonBox(0);
    screen.canvas->beginFrame();
    alert.draw();
    int dark = 0;
    for (float top : {screenSize.h / 2, download.y - 80}) {
        for (float y = top; y < top + 40; y += 4) {
            for (float x = 60; x < screenSize.w - 60; x += 4) dark += screen.pixelAt(x, y).r < 160;
        }
    }
    screen.canvas->endFrame();
    EXPECT_GT(dark, 10);
    tap(alert.buttonBox(1));
    EXPECT_EQ(pressed, std::vector<int>{1});
}

TEST_F(AlertOverlayTest, AlertsWaitTheirTurnAndACallbackMayShowTheNext) {
    AlertOverlay& alert = loop->alert();
    alert.show("一", "", {"好"}, [&](int i) {
        pressed.push_back(10 + i);
        alert.show("三", "", {"甲", "乙", "丙", "丁"}, [&](int j) { pressed.push_back(30 + j); });
    });
    alert.show("二", "", {}, [&](int i) { pressed.push_back(20 + i); });
    tap(alert.buttonBox(0));
    tap(alert.buttonBox(0));  // the second, with its one default button
    const DrawBox third = alert.buttonBox(3), first = alert.buttonBox(0);
    EXPECT_GT(third.y, first.y);  // four buttons stack
    tap(third);
    EXPECT_EQ(pressed, (std::vector<int>{10, 20, 33}));
    EXPECT_FALSE(alert.visible());
}

// The alert looks like the game's popups: its panel, the title on the green ribbon, the first
// button green and the others yellow; a pressed button sinks as the game's buttons do.
TEST_F(AlertOverlayTest, IsDrawnWithTheGamesPopupArt) {
    AlertOverlay& alert = loop->alert();
    alert.show("发现新版本", "请下载新版本", {"下载", "退出"}, [](int) {});
    const DrawBox download = alert.buttonBox(0), exit = alert.buttonBox(1);
    auto near = [](SDL_Color c, int r, int g, int b) {
        return std::abs(c.r - r) < 24 && std::abs(c.g - g) < 24 && std::abs(c.b - b) < 24;
    };
    auto drawn = [&](auto&& look) {
        screen.canvas->beginFrame();
        alert.draw();
        look();
        screen.canvas->endFrame();
    };
    // A point of each button beside its label, and the content box just below the buttons.
    const float side = 16, below = download.y + download.h + 8;
    drawn([&] {
        EXPECT_TRUE(
            near(screen.pixelAt(download.x + side, download.y + download.h / 2), 108, 194, 74))
            << "green";
        EXPECT_TRUE(near(screen.pixelAt(exit.x + side, exit.y + download.h / 2), 255, 210, 63))
            << "yellow";
        EXPECT_TRUE(near(screen.pixelAt(download.x + download.w / 2, below), 255, 236, 204))
            << "the panel's content box";
    });
    // Pressed, the button's top edge (the first row down its middle that is not the box's
    // cream) moves down.
    auto topEdge = [&] {
        float y = download.y - 4;
        while (y < download.y + 10 &&
               near(screen.pixelAt(download.x + download.w / 2, y), 255, 236, 204))
            y += 1;
        return y;
    };
    float up = 0, down = 0;
    drawn([&] { up = topEdge(); });
    PointerEvent press;
    press.x = download.x + download.w / 2;
    press.y = download.y + download.h / 2;
    loop->dispatch(press);
    drawn([&] { down = topEdge(); });
    EXPECT_GT(up, download.y - 4);
    EXPECT_GT(down, up);
}

}  // namespace
}  // namespace acre
