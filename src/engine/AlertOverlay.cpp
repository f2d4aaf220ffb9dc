#include "engine/AlertOverlay.h"

#include <algorithm>

#include "engine/Redraw.h"

namespace acre {
namespace {

constexpr float kPadding = 32;
constexpr float kGap = 20;
constexpr float kButtonHeight = 80;
constexpr size_t kButtonsInRow = 3;  // more buttons stack in a column
constexpr float kScreenMargin = 30;  // the panel keeps this far from the screen's edges
constexpr int kTitleLines = 3;

// Centred text of the panel; the title is bold, the message wraps with some air between lines.
TextStyle panelText(float size, Color color) {
    TextStyle s;
    s.size = size;
    s.color = color;
    s.align = HAlign::Center;
    s.wrap = true;
    return s;
}

TextStyle titleStyle() {
    TextStyle s = panelText(34, {51, 51, 51, 255});
    s.bold = true;
    s.maxLines = kTitleLines;
    return s;
}

TextStyle messageStyle() {
    TextStyle s = panelText(28, {85, 85, 85, 255});
    s.lineSpacing = 6;
    return s;
}

// One line, cut with an ellipsis at the button's width.
TextStyle labelStyle() {
    TextStyle s = panelText(30, {255, 255, 255, 255});
    s.maxLines = 1;
    s.valign = VAlign::Middle;
    return s;
}

bool inside(const DrawBox& b, float x, float y) {
    return x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
}

}  // namespace

const std::string& AlertOverlay::title() const {
    static const std::string none;
    return queue_.empty() ? none : queue_.front().title;
}

const std::string& AlertOverlay::message() const {
    static const std::string none;
    return queue_.empty() ? none : queue_.front().message;
}

void AlertOverlay::show(std::string title, std::string message, std::vector<std::string> labels,
                        Callback callback) {
    if (labels.empty()) labels.push_back("确定");
    Redraw::request();
    queue_.push_back(
        {std::move(title), std::move(message), std::move(labels), std::move(callback)});
}

AlertOverlay::Layout AlertOverlay::layout() const {
    Layout l;
    if (queue_.empty()) return l;
    const Alert& a = queue_.front();
    const SizeF screen = canvas_.designSize();
    const float width = std::min(560.0f, screen.w - 60);
    const float inner = width - 2 * kPadding;
    const SizeF title = canvas_.measureText(a.title, titleStyle(), inner);
    const size_t n = a.labels.size();
    const bool row = n <= kButtonsInRow;
    const float buttonsHeight =
        row ? kButtonHeight : float(n) * kButtonHeight + float(n - 1) * kGap;
    // The message takes the lines that leave the buttons on screen; beyond them it is cut
    // with an ellipsis.
    TextStyle messageText = messageStyle();
    const float room = screen.h - 2 * kScreenMargin -
                       (kPadding + title.h + kGap + kPadding + buttonsHeight + kPadding);
    const float line = canvas_.measureText("中", messageText, inner).h;
    const float step = canvas_.measureText("中\n中", messageText, inner).h - line;
    messageText.maxLines = std::max(1, int((room - line) / std::max(1.0f, step)) + 1);
    const SizeF message = canvas_.measureText(a.message, messageText, inner);
    const float height =
        kPadding + title.h + kGap + message.h + kPadding + buttonsHeight + kPadding;
    l.panel = {(screen.w - width) / 2, (screen.h - height) / 2, width, height};
    const float x = l.panel.x + kPadding;
    float y = l.panel.y + kPadding;
    l.title = {x, y, inner, title.h};
    y += title.h + kGap;
    l.message = {x, y, inner, message.h};
    l.messageStyle = messageText;
    y += message.h + kPadding;
    const float buttonWidth = row ? (inner - float(n - 1) * kGap) / float(n) : inner;
    for (size_t i = 0; i < n; ++i) {
        if (row) {
            l.buttons.push_back(
                {x + float(i) * (buttonWidth + kGap), y, buttonWidth, kButtonHeight});
        } else {
            l.buttons.push_back({x, y + float(i) * (kButtonHeight + kGap), inner, kButtonHeight});
        }
    }
    return l;
}

void AlertOverlay::draw() {
    if (queue_.empty()) return;
    const Alert& a = queue_.front();
    const Layout l = layout();
    const SizeF screen = canvas_.designSize();
    canvas_.fillRect({0, 0, screen.w, screen.h}, {0, 0, 0, 255}, 0.55f);
    canvas_.fillRect(l.panel, {255, 255, 255, 255}, 1);
    canvas_.drawText(a.title, titleStyle(), l.title, 1);
    canvas_.drawText(a.message, l.messageStyle, l.message, 1);
    for (size_t i = 0; i < l.buttons.size(); ++i) {
        const bool down = int(i) == pressed_;
        canvas_.fillRect(l.buttons[i], down ? Color{204, 110, 20, 255} : Color{242, 140, 40, 255},
                         1);
        canvas_.drawText(a.labels[i], labelStyle(), l.buttons[i], 1);
    }
}

int AlertOverlay::buttonAt(const Layout& l, float x, float y) const {
    for (size_t i = 0; i < l.buttons.size(); ++i) {
        if (inside(l.buttons[i], x, y)) return int(i);
    }
    return -1;
}

bool AlertOverlay::handlePointer(const PointerEvent& event) {
    if (queue_.empty()) return false;
    Redraw::request();  // a button pressed, released or the alert closed
    if (event.type == PointerEvent::Type::Down) {
        pressed_ = buttonAt(layout(), event.x, event.y);
        pressedPointer_ = event.pointerId;
    } else if (event.type == PointerEvent::Type::Up && event.pointerId == pressedPointer_) {
        const int index = pressed_;
        pressed_ = pressedPointer_ = -1;
        if (index >= 0 && buttonAt(layout(), event.x, event.y) == index) {
            // Closed before the callback runs, so the callback may show the next alert.
            Callback callback = std::move(queue_.front().callback);
            queue_.pop_front();
            if (callback) callback(index);
        }
    }
    return true;
}

bool AlertOverlay::handleKey(const KeyEvent&) {
    return !queue_.empty();
}

DrawBox AlertOverlay::buttonBox(int index) const {
    const Layout l = layout();
    if (index < 0 || size_t(index) >= l.buttons.size()) return {};
    return l.buttons[size_t(index)];
}

}  // namespace acre
