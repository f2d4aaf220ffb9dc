// The on-screen modal alert: a title, a message and a row of labelled buttons over a dimmed
// screen, drawn on top of everything and taking all input while it is shown. A press and a
// release on the same button close it and report the button's 0-based index. Alerts shown
// while one is open wait their turn. Without labels the alert gets one button, "确定", so it
// can always be closed. Whatever the texts, the buttons stay on screen: the title takes at
// most three lines, the message the lines that fit, each label one line, cut with an ellipsis.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/InputEvent.h"

namespace acre {

class AlertOverlay {
  public:
    using Callback = std::function<void(int index)>;

    explicit AlertOverlay(Canvas& canvas) : canvas_(canvas) {}

    void show(std::string title, std::string message, std::vector<std::string> labels,
              Callback callback);
    bool visible() const { return !queue_.empty(); }
    // The title and message of the alert on screen; empty when none is.
    const std::string& title() const;
    const std::string& message() const;

    void draw();
    // True when the alert took the event (always while it is shown).
    bool handlePointer(const PointerEvent& event);
    bool handleKey(const KeyEvent& event);

    // Where button `index` of the alert on screen sits, in design units (tests, play scripts).
    DrawBox buttonBox(int index) const;

  private:
    struct Alert {
        std::string title, message;
        std::vector<std::string> labels;
        Callback callback;
    };
    struct Layout {
        DrawBox panel, title, message;
        TextStyle messageStyle;  // with the lines that fit
        std::vector<DrawBox> buttons;
    };
    Layout layout() const;
    int buttonAt(const Layout& l, float x, float y) const;

    Canvas& canvas_;
    std::deque<Alert> queue_;
    int pressed_ = -1;
    int pressedPointer_ = -1;
};

}  // namespace acre
