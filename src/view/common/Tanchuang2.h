// The acknowledgement popup: a title, a picture, an optional tip line and one button n4 that
// runs the opener's callFunc1, then closes. The close button n1 closes without running it.
#pragma once

#include "view/common/PopupArgs.h"
#include "view/common/auto/Tanchuang2Base.h"

namespace acre {

class Tanchuang2 : public Tanchuang2Base {
  public:
    GObject* backButton() override { return findChild("n1"); }
    // `args` holds a Tanchuang2Args (selectIndex, btnStr2 and callFunc2 are not used);
    // anything else is logged and shows an empty popup.
    void updateView(const ViewArgs& args) override;

  protected:
    void n1onClick(EventContext&) override;
    void n4onClick(EventContext&) override;

  private:
    Tanchuang2Args data_;
};

}  // namespace acre
