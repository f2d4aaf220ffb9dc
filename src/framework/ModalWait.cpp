/*
 * Counts overlapping wait requests, so that the root's indicator changes only at the first show
 * and at the last or forced close.
 */
#include "framework/ModalWait.h"

#include "platform/Service.h"

namespace acre {

ModalWait& ModalWait::get() {
    return Service<ModalWait>::get();
}

void ModalWait::show() {
    if (count_ == 0) {
        if (GRoot* r = root()) r->showModalWait();
    }
    ++count_;
}

void ModalWait::close(bool force) {
    // An unmatched close is ignored, so the count cannot go negative.
    if (count_ == 0) return;
    --count_;
    if (count_ == 0 || force) {
        if (GRoot* r = root()) r->closeModalWait();
        count_ = 0;
    }
}

void showModalWait() {
    ModalWait::get().show();
}

void closeModalWait(bool force) {
    ModalWait::get().close(force);
}

}  // namespace acre
