/*
 * Translates one SDL event at a time into at most one UI input, keeping no state between calls.
 * map() chooses by event type, drops what the UI does not take, and passes window positions to
 * pointer(), which converts them to design units. The mapping and window size are those given at
 * construction.
 */
#include "engine/InputMapper.h"

namespace acre {

PointerEvent InputMapper::pointer(PointerEvent::Type type, float x, float y, int id) const {
    PointerEvent e;
    e.type = type;
    e.x = window_.toDesignX(x);
    e.y = window_.toDesignY(y);
    e.pointerId = id;
    return e;
}

std::optional<UiInput> InputMapper::map(const SDL_Event& event) const {
    using Type = PointerEvent::Type;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Releases are filtered like presses, so letting go of the right button cannot end a
            // left press.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                return std::nullopt;
            }
            return pointer(event.type == SDL_MOUSEBUTTONDOWN ? Type::Down : Type::Up,
                           float(event.button.x), float(event.button.y), 0);
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            return pointer(Type::Move, float(event.motion.x), float(event.motion.y), 0);
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            PointerEvent e =
                pointer(Type::Wheel, float(event.wheel.mouseX), float(event.wheel.mouseY), 0);
            // One notch towards the user is -1 and gives +60; a flipped device reports +1, which
            // is negated first and gives +60 too.
            float notches = event.wheel.preciseY;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            // Turning the wheel towards the user scrolls down: the content moves up.
            e.wheelDelta = -notches * kWheelStep;
            return e;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
            const Type type = event.type == SDL_FINGERDOWN ? Type::Down
                              : event.type == SDL_FINGERUP ? Type::Up
                                                           : Type::Move;
            // A touch at 0.5 in a window 800 wide becomes 400 before the mapping. The + 1 keeps
            // finger 0 apart from the mouse's id 0.
            return pointer(type, event.tfinger.x * windowSize_.w, event.tfinger.y * windowSize_.h,
                           int(event.tfinger.fingerId) + 1);
        }
        case SDL_KEYDOWN:
            // A held key counts once, so holding Escape sends a single Back.
            if (event.key.repeat) return std::nullopt;
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
                return KeyEvent{KeyEvent::Key::Back};
            }
            if (event.key.keysym.sym == SDLK_F3) return KeyEvent{KeyEvent::Key::Overlay};
            if (event.key.keysym.sym == SDLK_F12) return KeyEvent{KeyEvent::Key::Screenshot};
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

}  // namespace acre
