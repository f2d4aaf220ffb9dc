#include "app/HostSimOverlay.h"

#include <cmath>
#include <string>

#include "app/HostSimulator.h"
#include "ui/GGraph.h"
#include "ui/GTextField.h"

namespace acre {
namespace {

GTextField& addText(GComponent& parent, const std::string& name, float y, float width,
                    float size) {
    auto& text = parent.addChild<GTextField>();
    text.setName(name);
    TextStyle style;
    style.size = size;
    style.color = {255, 255, 255, 255};
    style.align = HAlign::Center;
    style.valign = VAlign::Middle;
    text.setStyle(style);
    text.setPosition(0, y);
    text.setSize(width, size * 1.6f);
    return text;
}

GGraph& addFill(GComponent& parent, float x, float y, float w, float h, Color color) {
    auto& fill = parent.addChild<GGraph>();
    fill.setColor(color);
    fill.setPosition(x, y);
    fill.setSize(w, h);
    return fill;
}

}  // namespace

HostSimOverlay::HostSimOverlay(HostSimulator& simulator, SizeF stage) : sim_(simulator) {
    setName("hostSim");
    setSize(stage.w, stage.h);
    setOpaque(false);

    video_ = &addChild<GComponent>();
    video_->setName("video");
    video_->setSize(stage.w, stage.h);
    video_->setOpaque(true);  // the game below waits while the video plays
    addFill(*video_, 0, 0, stage.w, stage.h, {20, 24, 32, 235});
    addText(*video_, "title", stage.h / 2 - 120, stage.w, 36).setText("激励视频播放中");
    countdown_ = &addText(*video_, "countdown", stage.h / 2 - 40, stage.w, 30);
    makeButton(*video_, "skip", "跳过", stage.w - 170, 60)
        .addClickListener([this](EventContext&) { sim_.skipVideo(); });

    window_ = &addChild<GComponent>();
    window_->setName("window");
    window_->setSize(stage.w, stage.h);
    window_->setOpaque(true);
    addFill(*window_, 0, 0, stage.w, stage.h, {0, 0, 0, 150});
    addFill(*window_, 60, stage.h / 2 - 200, stage.w - 120, 400, {255, 248, 230, 255});
    auto& heading = addText(*window_, "heading", stage.h / 2 - 170, stage.w, 34);
    heading.setText("宿主窗口");
    TextStyle dark = heading.style();
    dark.color = {90, 60, 20, 255};
    heading.setStyle(dark);
    windowName_ = &addText(*window_, "name", stage.h / 2 - 80, stage.w, 30);
    windowName_->setStyle(dark);
    makeButton(*window_, "close", "关闭", stage.w / 2 - 80, stage.h / 2 + 80)
        .addClickListener([this](EventContext&) { sim_.closeHostWindow(); });
    refresh();
}

GComponent& HostSimOverlay::makeButton(GComponent& parent, const char* name, const char* label,
                                       float x, float y) {
    auto& button = parent.addChild<GComponent>();
    button.setName(name);
    button.setPosition(x, y);
    button.setSize(160, 64);
    button.setOpaque(true);
    addFill(button, 0, 0, 160, 64, {76, 175, 80, 255});
    addText(button, "title", 10, 160, 28).setText(label);
    return button;
}

void HostSimOverlay::refresh() {
    const auto left = sim_.videoSecondsLeft();
    video_->setVisible(left.has_value());
    if (left) countdown_->setText(std::to_string(static_cast<int>(std::ceil(*left))) + " 秒后获得奖励");
    const auto& window = sim_.hostWindow();
    window_->setVisible(window.has_value());
    if (window) windowName_->setText(*window);
    setVisible(left.has_value() || window.has_value());
    if (auto* holder = dynamic_cast<GComponent*>(parent()); holder && visible())
        holder->moveToTop(this);
}

}  // namespace acre
