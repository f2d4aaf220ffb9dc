// Fixture of the toolkit's tests: a clean scheduler, tween manager, package registry and
// binding for every test, a 640 x 1136 root, and helpers to tap and run frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Scheduler.h"
#include "platform/Service.h"
#include "ui/GObject.h"
#include "ui/GRoot.h"
#include "ui/TweenManager.h"
#include "ui/UIObjectFactory.h"
#include "ui/UIPackage.h"

namespace acre::test {

inline std::string samplePackagePath() {
    return std::string(ACRE_SOURCE_DIR) + "/tests/ui/packages/Sample";
}

class UiTest : public ::testing::Test {
  protected:
    UiTest() {
        resetWorld();
        root = std::make_unique<GRoot>(SizeF{640, 1136});
    }
    ~UiTest() override {
        root.reset();
        resetWorld();
        // Every object a test made is gone with its root: no leaks, nothing left waiting.
        EXPECT_EQ(GObject::liveCount(), 0u);
    }

    static void resetWorld() {
        GObject::destroyRemoved();
        Service<Scheduler>::reset();
        Service<TweenManager>::reset();
        UIPackage::removeAllPackages();
        UIPackage::setResolver({});
        UIPackage::setBranch("");
        UIObjectFactory::setExtensionCreator({});
    }

    // One frame of the engine's loop.
    void frame(double dt = 1.0 / 60) {
        Service<Scheduler>::get().update(dt);
        root->update(dt);
    }
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    void press(float x, float y) { root->dispatch(PointerEvent{PointerEvent::Type::Down, x, y}); }
    void release(float x, float y) { root->dispatch(PointerEvent{PointerEvent::Type::Up, x, y}); }
    void tap(float x, float y) {
        press(x, y);
        release(x, y);
    }

    std::unique_ptr<GRoot> root;
};

}  // namespace acre::test
