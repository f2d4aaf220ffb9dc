// The tutorial layer: darkens the main screen except for the first plot's tip button, shows the
// speech bubble of the current step and a pointing hand, and moves the player record's tutorial
// step on each time the player taps the highlighted button. The tap itself reaches the plot,
// which does its ordinary action; the layer only watches every touch on the UI root. At step 3
// the tutorial is over and the layer closes.
//
// Opened by the main screen with the main screen as argument: a WeakRef<GObject> of it.
#pragma once

#include "ui/WeakRef.h"
#include "view/guide/auto/GuideLayerBase.h"

namespace acre {

class GComponent;

class GuideLayer : public GuideLayerBase {
  public:
    // Tag of the layer's touch-end listener on the UI root.
    static constexpr int kClickAnyTag = 1;
    // Right after a counted touch, touches on the highlighted area are blocked this long.
    static constexpr double kClickThreshold = 0.35;
    static constexpr float kMaskAlpha = 0.7f;

    // Forgets the time of the last counted touch (shared by all layers; tests).
    static void resetLastTouch();

    void addSlot() override;
    void updateView(const ViewArgs& args) override;
    void removeAllEventListener() override;
    // Back does nothing under the mask: the tutorial leaves only its one tap.
    bool holdsBack() const override { return true; }

    // Highlights the tip button of the first plot and puts bubble and hand beside it.
    void SowGuide();
    // Shows `window` over the highlighted button for the rest of the threshold when the last
    // counted touch was within the current clock second.
    void setButtonEnable();
    // The end of any touch on the stage.
    void clickAny(EventContext& ctx);

  private:
    GComponent* mainScreen() const;
    // The tip button of the first plot, or null (logged) when the main screen lacks it.
    GObject* target() const;
    void redraw();

    WeakRef<GObject> mainScreen_;
    WeakRef<GObject> root_;
    bool pending_ = false;
};

}  // namespace acre
