/*
 * Checks how InputMapper turns raw SDL events into the UI's pointer and key events. The helpers
 * fill in zeroed events by hand and pointerOf unpacks the optional variant that map returns, so no
 * event passes through SDL's queue. Two tests take their mapping from a headless renderer; the
 * last passes in a ViewMapping of its own and needs no screen.
 */
#include <gtest/gtest.h>

#include "HeadlessScreen.h"
#include "engine/InputMapper.h"

namespace acre {
namespace {

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, so a mapper needs the window size
// besides the mapping.
SDL_Event finger(Uint32 type, float x, float y, SDL_FingerID id) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.fingerId = id;
    e.tfinger.touchId = 7;
    return e;
}

PointerEvent pointerOf(const std::optional<UiInput>& input) {
    // EXPECT, since ASSERT works only in functions returning void. An empty input fails the test
    // and yields a default PointerEvent; a KeyEvent fails it too, and std::get then throws.
    EXPECT_TRUE(input.has_value());
    EXPECT_TRUE(input && std::holds_alternative<PointerEvent>(*input));
    return input ? std::get<PointerEvent>(*input) : PointerEvent{};
}

// The same design point, reached through windows of two sizes and a letterboxed one.
TEST(InputMapper, MapsWindowPointsToDesignUnitsAtEverySize) {
    struct Case {
        int ww, wh, mx, my;
        float tx, ty;
    };
    // At width 320 the scale is 320 / 640 = 0.5, so mouse x 80 becomes 160; at 960 it is 1.5 and
    // 240 / 1.5 is 160 again. The touch's 0.25 of 320 is 80, hence the same point.
    const Case cases[] = {
        {320, 568, 80, 142, 0.25f, 0.25f},    // half size
        {960, 1704, 240, 426, 0.25f, 0.25f},  // one and a half
    };
    for (const auto& c : cases) {
        test::HeadlessScreen screen(c.ww, c.wh);
        ASSERT_TRUE(screen.renderer);
        EXPECT_EQ(screen.renderer->designSize(), (SizeF{640, 1136}));
        const InputMapper mapper(screen.renderer->windowMapping(), screen.renderer->windowSize());

        const PointerEvent down =
            pointerOf(mapper.map(mouseButton(SDL_MOUSEBUTTONDOWN, c.mx, c.my)));
        EXPECT_EQ(down.type, PointerEvent::Type::Down);
        EXPECT_FLOAT_EQ(down.x, 160);
        EXPECT_FLOAT_EQ(down.y, 284);
        EXPECT_EQ(down.pointerId, 0);

        const PointerEvent touch = pointerOf(mapper.map(finger(SDL_FINGERUP, c.tx, c.ty, 0)));
        EXPECT_EQ(touch.type, PointerEvent::Type::Up);
        EXPECT_FLOAT_EQ(touch.x, 160);
        EXPECT_FLOAT_EQ(touch.y, 284);
        EXPECT_EQ(touch.pointerId, 1);  // never the mouse's 0
    }
}

TEST(InputMapper, ResizedWindowKeepsTheDesignSizeAndLetterboxes) {
    test::HeadlessScreen screen(320, 568);
    ASSERT_TRUE(screen.renderer);
    SDL_SetWindowSize(screen.renderer->window(), 420, 568);  // 50 points of bar on each side
    // Must come after the resize and before the mapper is built from the mapping. The height
    // limits the scale to 568 / 1136 = 0.5, so the picture is 320 wide and window x 50 is its left
    // edge.
    screen.renderer->updateMapping();
    EXPECT_EQ(screen.renderer->designSize(), (SizeF{640, 1136}));
    const InputMapper mapper(screen.renderer->windowMapping(), screen.renderer->windowSize());
    const PointerEvent p = pointerOf(mapper.map(mouseButton(SDL_MOUSEBUTTONUP, 50, 0)));
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.y, 0);
}

TEST(InputMapper, WheelKeysAndIgnoredEvents) {
    const InputMapper mapper(ViewMapping{0.5f, 0, 0}, {320, 568});
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // The sign turns over on the way: -2 here comes out as plus two wheel steps.
    wheel.wheel.preciseY = -2;  // towards the user
    wheel.wheel.mouseX = 100;
    wheel.wheel.mouseY = 50;
    const PointerEvent w = pointerOf(mapper.map(wheel));
    EXPECT_EQ(w.type, PointerEvent::Type::Wheel);
    EXPECT_FLOAT_EQ(w.wheelDelta, 2 * InputMapper::kWheelStep);
    EXPECT_FLOAT_EQ(w.x, 200);
    EXPECT_FLOAT_EQ(w.y, 100);

    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    auto back = mapper.map(escape);
    ASSERT_TRUE(back && std::holds_alternative<KeyEvent>(*back));
    EXPECT_EQ(std::get<KeyEvent>(*back).key, KeyEvent::Key::Back);
    // The same key marked as auto-repeat: holding Escape down must not go back again and again.
    escape.key.repeat = 1;
    EXPECT_FALSE(mapper.map(escape));
    for (const auto& [sym, key] : {std::pair{SDLK_F3, KeyEvent::Key::Overlay},
                                   std::pair{SDLK_F12, KeyEvent::Key::Screenshot}}) {
        SDL_Event press{};
        press.type = SDL_KEYDOWN;
        press.key.keysym.sym = sym;
        auto mapped = mapper.map(press);
        ASSERT_TRUE(mapped && std::holds_alternative<KeyEvent>(*mapped)) << sym;
        EXPECT_EQ(std::get<KeyEvent>(*mapped).key, key);
    }

    // Right button, mouse events made up from touches, other keys: not the UI's business.
    EXPECT_FALSE(mapper.map(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT)));
    EXPECT_FALSE(
        mapper.map(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
    SDL_Event other{};
    other.type = SDL_KEYDOWN;
    other.key.keysym.sym = SDLK_a;
    EXPECT_FALSE(mapper.map(other));
}

}  // namespace
}  // namespace acre
