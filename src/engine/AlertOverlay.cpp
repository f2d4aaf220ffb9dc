#include "engine/AlertOverlay.h"

#include <algorithm>

#include "engine/Redraw.h"

namespace acre {
namespace {

// The proportions of the art (AlertOverlay::Art), in its own units.
constexpr float kPanelW = 560, kPanelH = 600;
constexpr float kSameFrom = 120, kSameTo = 530;  // the panel's rows that are all alike
constexpr float kBoxTop = 96, kBoxFoot = 46;     // its content box, from its top and its foot
constexpr float kBoxLeft = 34, kBoxW = 488;
constexpr float kRibbonRise = 40;  // the ribbon's top above the panel's
constexpr DrawBox kRibbon{70, 0, 420, 100};
constexpr DrawBox kTitle{80, 14, 400, 70};  // from the ribbon's top
constexpr float kButtonW = 240, kButtonH = 84;
constexpr DrawBox kLabel{8, 0, 224, 76};  // within a button
constexpr float kPressDrop = 3;           // a pressed button sinks, as the game's do

// The layout, in the same units.
constexpr float kPadding = 24;  // inside the content box
constexpr float kGap = 28;      // between the message and the buttons
constexpr float kButtonGap = 16;
constexpr size_t kButtonsInRow = 2;   // more buttons take more rows
constexpr float kScreenMargin = 30;   // the alert keeps this far from the screen's edges
constexpr float kDim = 160.0f / 255;  // as the game's modal layer dims

const Color kInk{91, 58, 41, 255};  // the art's brown
const Color kWhite{255, 255, 255, 255};

TextStyle centred(float size, Color color) {
    TextStyle s;
    s.size = size;
    s.color = color;
    s.align = HAlign::Center;
    s.wrap = true;
    return s;
}

// White and outlined on the ribbon, one line.
TextStyle titleStyle(float scale) {
    TextStyle s = centred(32 * scale, kWhite);
    s.valign = VAlign::Middle;
    s.bold = true;
    s.outline = 3 * scale;
    s.outlineColor = kInk;
    s.maxLines = 1;
    return s;
}

TextStyle messageStyle(float scale) {
    TextStyle s = centred(26 * scale, kInk);
    s.lineSpacing = 6 * scale;
    return s;
}

// One line, cut with an ellipsis at the button's width: white and outlined on the primary
// button, brown on the others.
TextStyle labelStyle(bool primary, float scale) {
    TextStyle s = centred(30 * scale, primary ? kWhite : kInk);
    s.valign = VAlign::Middle;
    s.bold = true;
    s.maxLines = 1;
    if (primary) {
        s.outline = 2 * scale;
        s.outlineColor = kInk;
    }
    return s;
}

DrawBox within(const DrawBox& outer, const DrawBox& part, float scale) {
    return {outer.x + part.x * scale, outer.y + part.y * scale, part.w * scale, part.h * scale};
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
    const float s = std::min(kPanelW, screen.w - 2 * kScreenMargin) / kPanelW;
    l.scale = s;
    const float inner = (kBoxW - 2 * kPadding) * s;
    const size_t n = a.labels.size();
    const size_t rows = (n + kButtonsInRow - 1) / kButtonsInRow;
    // One button keeps the art's size; in a row of two each takes half the box.
    const float buttonW =
        n == 1 ? kButtonW * s : std::min(kButtonW * s, (inner - kButtonGap * s) / 2);
    const float buttonH = buttonW * kButtonH / kButtonW;
    const float buttonsH = float(rows) * buttonH + float(rows - 1) * kButtonGap * s;
    const float around = (kBoxTop + kPadding + kGap + kPadding + kBoxFoot) * s + buttonsH;
    // The message takes the lines that leave the buttons on screen; beyond them it is cut
    // with an ellipsis.
    TextStyle messageText = messageStyle(s);
    const float room = screen.h - 2 * kScreenMargin - kRibbonRise * s - around;
    const float line = canvas_.measureText("中", messageText, inner).h;
    const float step = canvas_.measureText("中\n中", messageText, inner).h - line;
    messageText.maxLines = std::max(1, int((room - line) / std::max(1.0f, step)) + 1);
    const SizeF message = canvas_.measureText(a.message, messageText, inner);
    // Never shorter than the panel's top and foot, which are drawn as they are.
    const float panelH = std::max(around + message.h, (kPanelH - (kSameTo - kSameFrom)) * s);
    const float x = (screen.w - kPanelW * s) / 2;
    const float top = (screen.h - kRibbonRise * s - panelH) / 2;
    l.ribbon = within({x, top, 0, 0}, kRibbon, s);
    l.title = within({x, top, 0, 0}, kTitle, s);
    l.panel = {x, top + kRibbonRise * s, kPanelW * s, panelH};
    float y = l.panel.y + (kBoxTop + kPadding) * s;
    l.message = {x + (kBoxLeft + kPadding) * s, y, inner, message.h};
    l.messageStyle = messageText;
    y += message.h + kGap * s;
    for (size_t i = 0; i < n; ++i) {
        const size_t row = i / kButtonsInRow;
        const size_t inRow = std::min(kButtonsInRow, n - row * kButtonsInRow);
        const float rowW = float(inRow) * buttonW + float(inRow - 1) * kButtonGap * s;
        const float left = x + (kBoxLeft + kBoxW / 2) * s - rowW / 2;
        l.buttons.push_back({left + float(i % kButtonsInRow) * (buttonW + kButtonGap * s),
                             y + float(row) * (buttonH + kButtonGap * s), buttonW, buttonH});
    }
    return l;
}

// The panel picture at its own proportions: its top and foot as they are, and between them
// its rows that are all alike, repeated to the height the alert needs.
void AlertOverlay::drawPanel(const Layout& l) {
    const DrawBox& p = l.panel;
    const float s = l.scale;
    auto band = [&](float from, float to, float pictureTop) {
        canvas_.pushClip({p.x, from, p.w, to - from});
        canvas_.drawImage(art_.panel, {p.x, pictureTop, p.w, kPanelH * s}, 1);
        canvas_.popClip();
    };
    const float headEnd = p.y + kSameFrom * s;
    const float footStart = p.y + p.h - (kPanelH - kSameTo) * s;
    band(p.y, headEnd, p.y);
    const float repeat = (kSameTo - kSameFrom) * s;
    for (float y = headEnd; y < footStart; y += repeat)
        band(y, std::min(y + repeat, footStart), y - kSameFrom * s);
    band(footStart, p.y + p.h, p.y + p.h - kPanelH * s);
}

void AlertOverlay::draw() {
    if (queue_.empty()) return;
    const Alert& a = queue_.front();
    const Layout l = layout();
    const SizeF screen = canvas_.designSize();
    canvas_.fillRect({0, 0, screen.w, screen.h}, {0, 0, 0, 255}, kDim);
    drawPanel(l);
    canvas_.drawImage(art_.ribbon, l.ribbon, 1);
    canvas_.drawText(a.title, titleStyle(l.scale), l.title, 1);
    canvas_.drawText(a.message, l.messageStyle, l.message, 1);
    for (size_t i = 0; i < l.buttons.size(); ++i) {
        DrawBox box = l.buttons[i];
        const float b = box.w / kButtonW;
        if (int(i) == pressed_) box.y += kPressDrop * b;
        canvas_.drawImage(i == 0 ? art_.primaryButton : art_.button, box, 1);
        canvas_.drawText(a.labels[i], labelStyle(i == 0, b), within(box, kLabel, b), 1);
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
