// Popups opened and closed again and again, drawn every frame on the real canvas: what the
// canvas holds (textures and their bytes) grows no more after the first time (it may shrink, as
// pictures of earlier screens go idle).
#include "CommonViewFixture.h"
#include "engine/HeadlessScreen.h"

namespace acre::test {
namespace {

class DrawnPopupsTest : public CommonViewFixture {
  protected:
    void SetUp() override {
        CommonViewFixture::SetUp();
        ASSERT_TRUE(screen.renderer);
        screen.canvas->setPathResolver([](const std::string& name) {
            return Service<FileSystem>::get().fullPathForFilename(name);
        });
        startGame();
    }
    void drawnFrames(int n) {
        for (int i = 0; i < n; ++i) {
            frame();
            screen.canvas->beginFrame();
            root->draw(*screen.canvas);
            screen.canvas->endFrame();
            screen.renderer->present();
        }
    }
    // Opens the popup, lets it come up, closes it and lets it go.
    void cycle(const std::string& pkg, const std::string& name) {
        open(pkg, name);
        drawnFrames(10);
        UIManage().closeWinView(entry(pkg, name));
        drawnFrames(10);
        ASSERT_FALSE(isOpen(name));
    }

    HeadlessScreen screen;
};

TEST_F(DrawnPopupsTest, HundredOpenAndCloseCyclesLeaveTheCanvasHoldingNoMore) {
    const std::pair<const char*, const char*> popups[] = {{"Activity", "BoxMain"},
                                                          {"Backpack", "BackpackMain"}};
    for (const auto& [pkg, name] : popups) {
        SCOPED_TRACE(name);
        cycle(pkg, name);
        const SdlCanvas::Holdings first = screen.canvas->holdings();
        EXPECT_GT(first.textures, 1);  // the atlas and a large picture at least
        for (int i = 1; i < 100; ++i) cycle(pkg, name);
        const SdlCanvas::Holdings last = screen.canvas->holdings();
        EXPECT_LE(last.textures, first.textures);
        EXPECT_LE(last.bytes, first.bytes);
    }
}

}  // namespace
}  // namespace acre::test
