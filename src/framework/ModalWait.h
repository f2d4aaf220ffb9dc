// The counted modal wait: the UI root's modal-wait indicator shown while anything is waiting
// (a window whose packages load). showModalWait shows it at the first request;
// closeModalWait hides it when the last request ends, or at once with `force`.
#pragma once

#include <memory>

#include "ui/GRoot.h"

namespace acre {

class ModalWait {
  public:
    static ModalWait& get();
    static std::unique_ptr<ModalWait> makeDefault() { return std::make_unique<ModalWait>(); }

    // The root whose indicator is counted (GameClient sets it at start).
    void setRoot(GRoot* root) {
        root_ = root ? WeakRef<GObject>(root->weak()) : WeakRef<GObject>();
    }
    int count() const { return count_; }

    void show();
    void close(bool force);

  private:
    GRoot* root() const { return static_cast<GRoot*>(root_.get()); }

    WeakRef<GObject> root_;
    int count_ = 0;
};

void showModalWait();
void closeModalWait(bool force = false);

}  // namespace acre
