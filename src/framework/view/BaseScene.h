// Base of the root scene: a plain component whose layers are made by initLayer right after it
// is constructed (create<T>() does both, since a constructor cannot reach the subclass).
#pragma once

#include <memory>

#include "ui/GComponent.h"

namespace acre {

class BaseScene : public GComponent {
  public:
    template <class T, class... Args>
    static std::unique_ptr<T> create(Args&&... args) {
        auto scene = std::make_unique<T>(std::forward<Args>(args)...);
        scene->initLayer();
        return scene;
    }

    virtual void initLayer() {}
    virtual void onInit() {}
};

}  // namespace acre
