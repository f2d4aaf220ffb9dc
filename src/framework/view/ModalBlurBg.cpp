#include "framework/view/ModalBlurBg.h"

namespace acre {

void ModalBlurBg::draw(Canvas& canvas, const Affine& world, float alpha) {
    if (capture_.empty()) capture_ = canvas.captureBlurred(kRadius);
    if (!capture_.empty()) canvas.drawImage(capture_, world.box(width(), height()), alpha);
}

}  // namespace acre
