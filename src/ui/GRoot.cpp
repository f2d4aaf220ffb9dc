#include "ui/GRoot.h"

#include <cmath>
#include <vector>

#include "platform/Service.h"
#include "ui/GButton.h"
#include "ui/GList.h"
#include "ui/Transition.h"
#include "ui/TweenManager.h"
#include "ui/UIPackage.h"

namespace acre {

GRoot::GRoot(SizeF designSize) {
    setName("GRoot");
    setSize(designSize.w, designSize.h);
    enterStage();
}

GRoot::~GRoot() = default;

void GRoot::update(double dt) {
    Service<TweenManager>::get().update(dt);
    GObject::destroyRemoved();
}

void GRoot::draw(Canvas& canvas) {
    render(canvas, Affine{}, 1.f);
}

void GRoot::onChildAdded(GObject& child) {
    if (modalShown_ && &child != modalWait_.get()) {
        if (GObject* m = modalWait_.get()) moveToTop(m);
    }
}

void GRoot::showModalWait() {
    if (modalShown_) return;
    std::unique_ptr<GObject> pane = std::move(modalWaitIdle_);
    if (!pane) {
        pane = modalWaitURL_.empty() ? std::make_unique<GComponent>()
                                     : UIPackage::createObjectFromURL(modalWaitURL_);
        // The wait blocks every click below it, whatever the package says.
        if (auto* c = dynamic_cast<GComponent*>(pane.get())) c->setOpaque(true);
    }
    pane->setSize(width(), height());
    modalWait_ = pane->weak();
    modalShown_ = true;
    // Its transition "t0", when it has one (a turning spinner), runs for as long as it shows:
    // a wait that moves is one the player sees is alive.
    auto* c = dynamic_cast<GComponent*>(pane.get());
    addChild(std::move(pane));
    if (Transition* t = c ? c->getTransition("t0") : nullptr) t->play({}, -1);
}

void GRoot::closeModalWait() {
    if (!modalShown_) return;
    modalShown_ = false;
    GObject* m = modalWait_.get();
    if (auto* c = dynamic_cast<GComponent*>(m))
        if (Transition* t = c->getTransition("t0")) t->stop(false);
    if (m) modalWaitIdle_ = detachChild(m);
}

GList* GRoot::listAbove(GObject* o) {
    for (; o; o = o->parent()) {
        if (auto* list = dynamic_cast<GList*>(o)) return list;
    }
    return nullptr;
}

void GRoot::releaseButton() {
    if (auto* b = dynamic_cast<GButton*>(pressedButton_.get())) b->setPressed(false);
    pressedButton_.reset();
}

void GRoot::dispatch(const PointerEvent& e) {
    const PointF p{e.x, e.y};
    switch (e.type) {
        case PointerEvent::Type::Down: {
            lastPos_ = p;
            if (activePointer_ != -1) return;  // one press at a time; other fingers are ignored
            activePointer_ = e.pointerId;
            GObject* hit = pick(p);
            pressed_ = hit ? hit->weak() : WeakRef<GObject>();
            GList* list = listAbove(hit);
            dragList_ = list ? list->weak() : WeakRef<GObject>();
            dragging_ = false;
            pressPos_ = p;
            for (GObject* o = hit; o; o = o->parent()) {
                if (auto* b = dynamic_cast<GButton*>(o)) {
                    b->setPressed(true);
                    pressedButton_ = b->weak();
                    break;
                }
            }
            return;
        }
        case PointerEvent::Type::Move: {
            const PointF prev = lastPos_;
            lastPos_ = p;
            if (e.pointerId != activePointer_) return;
            auto* list = static_cast<GList*>(dragList_.get());
            if (!list) return;
            PointF from = prev;
            if (!dragging_ && std::hypot(p.x - pressPos_.x, p.y - pressPos_.y) > kDragThreshold) {
                dragging_ = true;
                releaseButton();
                from = pressPos_;  // the content follows the finger from where it went down
            }
            if (dragging_) list->scrollBy(list->vertical() ? from.y - p.y : from.x - p.x);
            return;
        }
        case PointerEvent::Type::Up: {
            lastPos_ = p;
            if (e.pointerId != activePointer_) return;
            activePointer_ = -1;
            releaseButton();
            EventContext ctx;
            ctx.position = p;
            ctx.pointerId = e.pointerId;
            ctx.target = pressed_.get();
            touchEnd_.emit(ctx);
            if (!dragging_) click(pressed_.get(), pick(p), e);
            pressed_.reset();
            dragList_.reset();
            dragging_ = false;
            return;
        }
        case PointerEvent::Type::Wheel: {
            lastPos_ = p;
            if (GList* list = listAbove(pick(p))) list->scrollBy(e.wheelDelta);
            return;
        }
    }
}

void GRoot::click(GObject* pressed, GObject* released, const PointerEvent& e) {
    if (!pressed || !released) return;
    // The click belongs to the innermost object holding both the press and the release.
    GObject* target = pressed;
    auto holds = [](const GObject* outer, const GObject* inner) {
        for (; inner; inner = inner->parent()) {
            if (inner == outer) return true;
        }
        return false;
    };
    while (target && !holds(target, released)) target = target->parent();
    if (target) deliverClick(target, {e.x, e.y}, e.pointerId);
}

void GRoot::performClick(GObject& target) {
    deliverClick(&target, target.localToGlobal({target.width() / 2, target.height() / 2}), 0);
}

void GRoot::deliverClick(GObject* target, PointF position, int pointerId) {
    // The chain is taken before any listener runs: a handler that closes its own window
    // still lets the click finish its way up, and nothing gone is called.
    std::vector<WeakRef<GObject>> chain;
    for (GObject* o = target; o; o = o->parent()) chain.push_back(o->weak());
    EventContext ctx;
    ctx.target = target;
    ctx.position = position;
    ctx.pointerId = pointerId;
    for (size_t i = 0; i < chain.size() && !ctx.stopped; ++i) {
        GObject* o = chain[i].get();
        if (!o) continue;
        ctx.sender = o;
        o->dispatchClick(ctx);
        if (auto* list = dynamic_cast<GList*>(o); list && i > 0 && !ctx.stopped) {
            if (GObject* item = chain[i - 1].get(); item && item->parent() == list) {
                ctx.item = item;
                list->emitItemClick(ctx);
                ctx.item = nullptr;
            }
        }
    }
}

int GRoot::addTouchEndListener(int tag, std::function<void(EventContext&)> fn, GObject* owner) {
    if (!owner) return touchEnd_.add(std::move(fn), tag);
    return touchEnd_.add(
        [ref = owner->weak(), fn = std::move(fn)](EventContext& e) {
            if (ref) fn(e);
        },
        tag);
}

void GRoot::dispatch(const KeyEvent& event) {
    keys_.emit(event);
}

}  // namespace acre
