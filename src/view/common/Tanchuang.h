// The offer popup: a title, a picture, an optional tip line and, by the page of "c1", one
// offer button (n2), two buttons (n2, n3) or one plain button (n4). Each action button runs
// the opener's action from TanchuangArgs, then the popup closes; the close button n1 only
// closes.
#pragma once

#include "view/common/PopupArgs.h"
#include "view/common/auto/TanchuangBase.h"

namespace acre {

class Tanchuang : public TanchuangBase {
  public:
    GObject* backButton() override { return findChild("n1"); }
    // `args` holds a TanchuangArgs; anything else is logged and shows an empty popup.
    void updateView(const ViewArgs& args) override;

  protected:
    void n1onClick(EventContext&) override;
    void n2onClick(EventContext&) override;
    void n3onClick(EventContext&) override;
    void n4onClick(EventContext&) override;

  private:
    // The buy button of the two-button page, below the video button or alone in their middle,
    // and its coin's place in it (as the package lays them out).
    static constexpr float kBuyY = 480, kAloneBuyY = 425, kCoinInButtonY = 21;

    void runAndClose(const std::function<void()>& action);

    TanchuangArgs data_;
};

}  // namespace acre
