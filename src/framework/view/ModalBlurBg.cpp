#include "framework/view/ModalBlurBg.h"

namespace acre {

void ModalBlurBg::draw(Canvas& canvas, const Affine& world, float alpha) {
    // One attempt: a canvas that cannot capture leaves the modal layer's own dim alone.
    if (!captured_) {
        captured_ = true;
        capture_ = canvas.captureBlurred(kRadius);
    }
    if (!capture_.empty()) canvas.drawImage(capture_, world.box(width(), height()), alpha);
}

}  // namespace acre
