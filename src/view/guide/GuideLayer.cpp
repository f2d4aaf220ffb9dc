#include "view/guide/GuideLayer.h"

#include <cmath>

#include "framework/ComponentExtras.h"
#include "model/actions/PlayerActions.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Service.h"
#include "ui/Controller.h"
#include "ui/GLoader.h"
#include "ui/GRoot.h"

namespace acre {

namespace {

// Whole seconds of the wall clock at the last counted touch, for every layer.
double lastTouchSecond = 0;

double nowSecond() {
    return std::floor(now());
}

}  // namespace

void GuideLayer::resetLastTouch() {
    lastTouchSecond = 0;
}

void GuideLayer::addSlot() {
    GuideLayerBase::addSlot();
    GRoot* stage = root();
    if (!stage) return;
    root_ = stage->weak();
    stage->addTouchEndListener(
        kClickAnyTag, [this](EventContext& ctx) { clickAny(ctx); }, this);
}

void GuideLayer::removeAllEventListener() {
    if (auto* stage = static_cast<GRoot*>(root_.get())) stage->removeTouchEndListener(kClickAnyTag);
    root_.reset();
    GuideLayerBase::removeAllEventListener();
}

void GuideLayer::updateView(const ViewArgs& args) {
    if (const auto* screen = args.get<WeakRef<GObject>>()) mainScreen_ = *screen;
    redraw();
}

void GuideLayer::redraw() {
    if (!Profile::Game().IsHaveGuide()) {
        close(true);
        return;
    }
    getChild("n6")->setVisible(false);
    getChild("n7")->setVisible(false);
    for (const char* mask : {"n0", "n1", "n2", "n3"}) getChild(mask)->setAlpha(kMaskAlpha);
    SowGuide();
}

GComponent* GuideLayer::mainScreen() const {
    return dynamic_cast<GComponent*>(mainScreen_.get());
}

GObject* GuideLayer::target() const {
    GComponent* screen = mainScreen();
    if (!screen) {
        Log::error("GuideLayer: no main screen to guide");
        return nullptr;
    }
    auto* field = screen->getChild<GComponent>("n9");
    auto* slot = field ? field->getChild<GLoader>("di_1") : nullptr;
    GComponent* cell = slot ? slot->component() : nullptr;
    if (!cell) {
        Log::error("GuideLayer: the main screen has no plot cell in n9/di_1");
        return nullptr;
    }
    return cell->getChild("n2");
}

void GuideLayer::SowGuide() {
    GObject* tip = target();
    GComponent* screen = mainScreen();
    if (!tip || !screen) return;
    // Measured from the button's place in its cell, not from its own transform: the cell
    // pops the button in (a scale) on every refresh, and the tutorial opens and redraws right
    // after such refreshes.
    const PointF p = screen->globalToLocal(tip->parent()->localToGlobal(tip->position()));
    const float w = tip->width(), h = tip->height();
    GObject* frame = getChild("window");
    frame->setPosition(p.x, p.y);
    frame->setSize(w, h);

    // The mask frames the hole wherever the field puts the button, reaching a margin past
    // the layer so that a stage larger than the design stays dark too. The spotlight picture
    // over the hole rounds it and rings it (it takes no touch): a bare hole is a square of
    // undimmed grass that reads as a fault of the screen.
    constexpr float margin = 400;
    const float left = -margin, top = -margin;
    const float right = width() + margin, bottom = height() + margin;
    const auto panel = [this](const char* name, float x0, float y0, float x1, float y1) {
        GObject* mask = getChild(name);
        mask->setPosition(x0, y0);
        mask->setSize(x1 - x0, y1 - y0);
    };
    panel("n0", left, top, right, p.y);
    panel("n1", left, p.y, p.x, p.y + h);
    panel("n2", p.x + w, p.y, right, p.y + h);
    panel("n3", left, p.y + h, right, bottom);
    panel("spot", p.x, p.y, p.x + w, p.y + h);

    setButtonEnable();

    const int64_t step = Profile::Game().GetCurGuide();
    GObject* bubble = getChild(step == 0 ? "n6" : "n7");
    if (step != 0) {
        if (auto* bubbleView = dynamic_cast<GComponent*>(bubble))
            bubbleView->getController("c1")->setSelectedIndex(step == 1 ? 0 : 1);
    }
    bubble->setVisible(true);
    bubble->setPosition(p.x - bubble->width() / 2, p.y - bubble->height());
    getChild("handPoint")->setPosition(p.x + w / 2, p.y + h);
}

void GuideLayer::setButtonEnable() {
    if (pending_) return;
    GObject* frame = getChild("window");
    const double elapsed = nowSecond() - lastTouchSecond;
    if (elapsed < kClickThreshold) {
        frame->setVisible(true);
        pending_ = true;
        performWithDelay(
            *this,
            [this] {
                pending_ = false;
                getChild("window")->setVisible(false);
            },
            kClickThreshold - elapsed);
    } else {
        frame->setVisible(false);
    }
}

void GuideLayer::clickAny(EventContext& ctx) {
    GObject* frame = getChild("window");
    if (frame->visible() || closing()) return;
    lastTouchSecond = nowSecond();
    const PointF local = frame->globalToLocal(ctx.position);
    if (local.x < 0 || local.y < 0 || local.x >= frame->width() || local.y >= frame->height())
        return;
    PlayerActions::tutorialStep();
    // The root picks the click's target after this listener: redrawn now, the frame would
    // cover the button and the plot would never hear the tap that it must act on.
    Service<Scheduler>::get().nextFrame(token(), [this] { redraw(); });
}

}  // namespace acre
