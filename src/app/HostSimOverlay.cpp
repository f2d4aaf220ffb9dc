/*
 * Draws the simulated host's screens, a video with a countdown and a host window, over the game.
 * The constructor builds both once, and refresh() then shows, hides and fills them from the
 * simulator's state. Button presses and Back only call the simulator, so a change appears at the
 * next refresh().
 */
#include "app/HostSimOverlay.h"

#include <cmath>
#include <string>

#include "app/HostSimulator.h"
#include "model/cfg2profile/Lang.h"
#include "ui/GGraph.h"
#include "ui/GImage.h"
#include "ui/GTextField.h"

namespace acre {
namespace {

constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kBrown{0x5b, 0x3a, 0x29, 255};

// The game's lettering: bold, white with a brown outline on pictures, brown on paper.
GTextField& addText(GComponent& parent, const std::string& name, PointF at, SizeF box, float size,
                    bool onPaper = false) {
    auto& text = parent.addChild<GTextField>();
    text.setName(name);
    TextStyle style;
    style.size = size;
    style.bold = true;
    style.align = HAlign::Center;
    style.valign = VAlign::Middle;
    style.wrap = true;
    style.color = onPaper ? kBrown : kWhite;
    style.outline = onPaper ? 0 : 3;
    style.outlineColor = kBrown;
    text.setStyle(style);
    text.setPosition(at.x, at.y);
    text.setSize(box.w, box.h);
    // Captions take no touches themselves, so a press on a button's text is left to the button.
    text.setTouchable(false);
    return text;
}

void addPicture(GComponent& parent, const char* name, PointF at, SizeF size) {
    auto& picture = parent.addChild<GImage>();
    picture.setImage(std::string("ui/Common/img/") + name + ".svg");
    picture.setPosition(at.x, at.y);
    picture.setSize(size.w, size.h);
}

void addVeil(GComponent& parent, SizeF stage, Color color) {
    auto& fill = parent.addChild<GGraph>();
    fill.setColor(color);
    fill.setSize(stage.w, stage.h);
}

}  // namespace

// Both screens are children for the overlay's whole life, so the pointers kept to their parts stay
// valid. The window is added after the video and so lies above it.
HostSimOverlay::HostSimOverlay(HostSimulator& simulator, SizeF stage) : sim_(simulator) {
    setName("hostSim");
    setSize(stage.w, stage.h);
    setOpaque(false);
    Lang& texts = lang();

    video_ = &addChild<GComponent>();
    video_->setName("video");
    video_->setSize(stage.w, stage.h);
    video_->setOpaque(true);  // the game below waits while the video plays
    addVeil(*video_, stage, {0x2a, 0x1b, 0x12, 235});
    addPicture(*video_, "icon_video", {stage.w / 2 - 48, stage.h / 2 - 230}, {96, 96});
    addText(*video_, "title", {0, stage.h / 2 - 120}, {stage.w, 60}, 40)
        .setText(texts.getString("HOSTSIM_VIDEO_TITLE"));
    // Left empty here: refresh() writes the seconds.
    countdown_ = &addText(*video_, "countdown", {0, stage.h / 2 - 40}, {stage.w, 50}, 30);
    makeButton(*video_, "skip", texts.getString("HOSTSIM_SKIP"), "btn_yellow_s", {150, 60},
               {stage.w - 180, 60})
        .addClickListener([this](EventContext&) { sim_.skipVideo(); });

    window_ = &addChild<GComponent>();
    window_->setName("window");
    window_->setSize(stage.w, stage.h);
    window_->setOpaque(true);
    addVeil(*window_, stage, {0, 0, 0, 160});
    // The corner from which the popup's parts are placed. On a 640 by 1136 stage it is (40, 248),
    // so the panel picture covers y 288 to 888 and the title picture overlaps its top edge.
    const PointF panel{(stage.w - 560) / 2, stage.h / 2 - 320};
    addPicture(*window_, "popup_panel", {panel.x, panel.y + 40}, {560, 600});
    addPicture(*window_, "popup_title", {panel.x + 70, panel.y}, {420, 100});
    windowTitle_ = &addText(*window_, "title", {panel.x + 80, panel.y + 14}, {400, 70}, 32);
    addText(*window_, "host", {panel.x + 40, panel.y + 150}, {480, 40}, 24, true)
        .setText(texts.getString("HOSTSIM_HEADING"));
    windowLine_ = &addText(*window_, "line", {panel.x + 60, panel.y + 210}, {440, 200}, 28, true);
    makeButton(*window_, "close", texts.getString("HOSTSIM_CLOSE"), "btn_green", {240, 84},
               {panel.x + 160, panel.y + 470})
        .addClickListener([this](EventContext&) { sim_.closeHostWindow(); });
    // Sets the first visibility, so that neither screen shows before the simulator has something
    // to show.
    refresh();
}

GComponent& HostSimOverlay::makeButton(GComponent& parent, const char* name,
                                       const std::string& label, const char* picture, SizeF size,
                                       PointF at) {
    auto& button = parent.addChild<GComponent>();
    button.setName(name);
    button.setPosition(at.x, at.y);
    button.setSize(size.w, size.h);
    button.setOpaque(true);
    addPicture(button, picture, {0, 0}, size);
    // The lettering scales with the button: a height of 60 gives size 24, one of 84 gives 33.6.
    // The text box is 8 shorter than the button, which lifts the centred label by 4.
    addText(button, "title", {0, 0}, {size.w, size.h - 8}, size.h * 0.4f).setText(label);
    return button;
}

// Called each frame after the simulator's update; it keeps no state of its own and reads
// everything from the simulator again. The seconds are rounded up, so 4.2 left shows 5, and the
// last second shows 1 rather than 0.
void HostSimOverlay::refresh() {
    const auto left = sim_.videoSecondsLeft();
    video_->setVisible(left.has_value());
    if (left)
        countdown_->setText(
            lang().formatString("HOSTSIM_VIDEO_LEFT", static_cast<int>(std::ceil(*left))));
    const auto& window = sim_.hostWindow();
    window_->setVisible(window.has_value());
    if (window) {
        // The window's value is the ending of its text keys: one key for the title, one for the
        // line.
        windowTitle_->setText(lang().getString("HOST_TITLE_" + *window));
        windowLine_->setText(lang().getString("HOST_LINE_" + *window));
    }
    // Hidden as a whole when neither screen is up, which leaves the game's input alone. While
    // visible it is moved to the top every time, since the game may have added children to the
    // root since the last frame.
    setVisible(left.has_value() || window.has_value());
    if (auto* holder = dynamic_cast<GComponent*>(parent()); holder && visible())
        holder->moveToTop(this);
}

bool HostSimOverlay::back() {
    // The video is checked first: it swallows Back without being skipped, and a window open at the
    // same time stays open. False tells the caller to pass Back on to the game's windows.
    if (sim_.videoSecondsLeft()) return true;
    if (!sim_.hostWindow()) return false;
    sim_.closeHostWindow();
    return true;
}

}  // namespace acre
