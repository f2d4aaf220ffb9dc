// The on-screen modal alert: a title, a message and labelled buttons over a dimmed screen,
// drawn on top of everything and taking all input while it is shown. A press and a release on
// the same button close it and report the button's 0-based index; Back does nothing. Alerts
// shown while one is open wait their turn. Without labels the alert gets one button, "确定", so
// it can always be closed. It is drawn with the pictures it is given (`Art`: the game gives
// its popup panel, title ribbon and buttons): the title on the ribbon, the message in the
// panel, up to two buttons a row, the first one in the primary look. Whatever the texts, the
// buttons stay on screen: the title takes one line, the message the lines that fit, each label
// one line, cut with an ellipsis.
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

    // Pictures by name, found as the canvas finds every picture. The layout is made for their
    // proportions: a 560 x 600 panel whose rows 120 to 530 are all alike (it grows by
    // repeating them) with its content box from row 96 to 46 rows above its foot, a 420 x 100
    // ribbon that stands 40 rows above the panel, 240 x 84 buttons.
    struct Art {
        std::string panel, ribbon;
        std::string primaryButton;  // the first button
        std::string button;         // the others
    };

    // `canvas` must outlive the overlay.
    explicit AlertOverlay(Canvas& canvas) : canvas_(canvas) {}

    void setArt(Art art) { art_ = std::move(art); }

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
        float scale = 1;  // of the art
        DrawBox ribbon, panel, title, message;
        TextStyle messageStyle;  // with the lines that fit
        std::vector<DrawBox> buttons;
    };
    Layout layout() const;
    int buttonAt(const Layout& l, float x, float y) const;
    void drawPanel(const Layout& l);

    Canvas& canvas_;
    Art art_;
    std::deque<Alert> queue_;
    int pressed_ = -1;
    int pressedPointer_ = -1;
};

}  // namespace acre
