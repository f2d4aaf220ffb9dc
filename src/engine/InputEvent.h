// Input as the engine hands it to the UI root: pointer positions already in design units.
#pragma once

namespace acre {

struct PointerEvent {
    enum class Type { Down, Move, Up, Wheel };
    Type type = Type::Down;
    float x = 0, y = 0;    // design units, origin top-left
    int pointerId = 0;     // 0 for the mouse, finger ids for touches
    float wheelDelta = 0;  // design units of scroll, positive = content moves up
};

struct KeyEvent {
    // Back: Escape on a desktop, the back button on a phone. Overlay (F3) and Screenshot (F12)
    // are the developer's keys of a desktop.
    enum class Key { Back, Overlay, Screenshot, Other };
    Key key = Key::Other;
};

}  // namespace acre
