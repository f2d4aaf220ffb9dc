// The popup shown once when the tutorial's order is completed: it tells the player what red
// envelopes are for and names what the order paid (`n13`, "红包 +0.3元"). Its other texts lie in
// the UI package; both of its buttons close it.
#pragma once

#include "view/guide/auto/GuideTanchuangBase.h"

namespace acre {

class GuideTanchuang : public GuideTanchuangBase {
  public:
    void updateView(const ViewArgs& args) override;
    GObject* backButton() override { return findChild("btn_cha"); }

  protected:
    void btn_1onClick(EventContext&) override { close(); }
    void btn_chaonClick(EventContext&) override { close(); }
};

}  // namespace acre
