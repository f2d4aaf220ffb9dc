/*
 * Places a window on the stage, animates its opening and closing, and feeds it its arguments.
 * Placement follows construction, since centring needs the built size. Closing ends in removal
 * from the parent, at once or after the shrink, and leaving the stage then runs the close path.
 */
#include "framework/view/BaseWindow.h"

#include "framework/Display.h"
#include "platform/Service.h"
#include "ui/TweenManager.h"

namespace acre {

void BaseWindow::onConstruct() {
    BaseView::onConstruct();
    place();
}

void BaseWindow::place() {
    const DisplayMetrics& d = display();
    const ConfigVO* entry = configVO();
    const auto stageW = static_cast<float>(d.width);
    const auto stageH = static_cast<float>(d.height);
    if (entry && entry->fullScreen) {
        // A 1136 high stage with a notch of 44 leaves a window 1092 high at y 44.
        const auto notch = static_cast<float>(d.NotchHeight > 0 ? d.NotchHeight : 0);
        setPosition(0, notch);
        setSize(stageW, stageH - notch);
        return;
    }
    setPosition((stageW - width()) / 2, (stageH - height()) / 2);
    if (entry && entry->animation) {
        setPivot(0.5f, 0.5f);
        setScale(kAnimScale, kAnimScale);
        Service<TweenManager>::get()
            .to(*this, TweenProp::Scale, {1.0f, 1.0f}, kOpenSeconds)
            .setEase(EaseType::ElasticOut)
            .setEaseParams(kEaseAmplitude, kEasePeriod);
    }
}

void BaseWindow::onAddToStage() {
    BaseView::onAddToStage();
    // Runs at each entry to the stage, so the arguments must be set before the window is added.
    updateView(args());
}

void BaseWindow::onRemoveFromeStage() {
    BaseView::onRemoveFromeStage();
    if (closePath_) closePath_(*this);
}

void BaseWindow::close(bool isNotAnim) {
    if (_closing) return;
    // Set before the animation starts, so further close calls cannot restart it.
    _closing = true;
    const ConfigVO* entry = configVO();
    if (!isNotAnim && entry && entry->animation && !entry->fullScreen) {
        auto& tweens = Service<TweenManager>::get();
        tweens.kill(*this, false, TweenProp::Scale);  // the opening may still run
        tweens.to(*this, TweenProp::Scale, {kAnimScale, kAnimScale}, kCloseSeconds)
            .setEase(EaseType::ElasticIn)
            .setEaseParams(kEaseAmplitude, kEasePeriod)
            .onComplete([self = weak()] {
                // The window may be gone before the tween completes, hence the weak reference.
                if (GObject* o = self.get()) o->removeFromParent();
            });
        return;
    }
    removeFromParent();
}

void BaseWindow::onClickOutSide() {
    const ConfigVO* entry = configVO();
    if (entry && entry->outsideTouchCancel && !_closing) close(false);
}

}  // namespace acre
