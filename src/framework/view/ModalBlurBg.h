// The blurred picture of the screen under the modal layer. The capture is taken the first time
// it is drawn, from what the frame holds at that point: everything below the modal layer
// (the modal layer's own content and the window above it come later). It is kept from then on;
// when the capture fails nothing is drawn and it is not tried again.
#pragma once

#include <string>

#include "ui/GObject.h"

namespace acre {

class ModalBlurBg : public GObject {
  public:
    static constexpr float kRadius = 8;

    const std::string& capture() const { return capture_; }

  protected:
    void draw(Canvas& canvas, const Affine& world, float alpha) override;
    // A picture only: clicks go to the modal layer.
    GObject* hitTest(PointF) override { return nullptr; }

  private:
    std::string capture_;
    bool captured_ = false;
};

}  // namespace acre
