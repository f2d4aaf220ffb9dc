// A button component: its title lives in the child "title", its icon in the child "icon",
// and its pressed look in the controller "button" (pages "up" and "down"), all optional.
// The whole box takes clicks.
#pragma once

#include <string>

#include "ui/GComponent.h"

namespace acre {

class GButton : public GComponent {
  public:
    GButton();

    ObjectKind kind() const override { return ObjectKind::Button; }

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    const std::string& icon() const { return icon_; }
    void setIcon(const std::string& url);

    bool pressed() const { return pressed_; }
    // The UI root presses and releases buttons as the pointer goes down and up.
    void setPressed(bool pressed);

  private:
    std::string title_, icon_;
    bool pressed_ = false;
};

}  // namespace acre
