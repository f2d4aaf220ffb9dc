// SDL's mouse, touch, wheel and key events as the UI's input: positions go from window points
// to design units through the renderer's window mapping. Touch positions arrive as fractions of
// the window. The mouse has pointer id 0 and only its left button presses; a finger has its
// SDL finger id + 1. Mouse events that SDL makes up from touches (and the reverse) are dropped,
// so one touch is one press. Escape and the system back key become KeyEvent::Back.
#pragma once

#include <SDL.h>

#include <optional>
#include <variant>

#include "engine/Canvas.h"
#include "engine/DesignFit.h"
#include "engine/InputEvent.h"

namespace acre {

using UiInput = std::variant<PointerEvent, KeyEvent>;

class InputMapper {
  public:
    // Design units scrolled for one notch of the wheel.
    static constexpr float kWheelStep = 60;

    InputMapper(const ViewMapping& window, SizeF windowSize)
        : window_(window), windowSize_(windowSize) {}

    // Nothing for events the UI does not take.
    std::optional<UiInput> map(const SDL_Event& event) const;

  private:
    PointerEvent pointer(PointerEvent::Type type, float x, float y, int id) const;

    ViewMapping window_;
    SizeF windowSize_;
};

}  // namespace acre
