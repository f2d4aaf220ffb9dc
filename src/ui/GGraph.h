// A filled rectangle (backgrounds, masks, the modal layer's dimming).
#pragma once

#include "ui/GObject.h"

namespace acre {

// Setting a new colour requests a frame only when it differs, and a colour with zero alpha skips
// the fill while the box still answers hit tests as GObject does.
class GGraph : public GObject {
  public:
    ObjectKind kind() const override { return ObjectKind::Graph; }

    Color color() const { return color_; }
    void setColor(Color color) {
        if (color == color_) return;
        color_ = color;
        changed();
    }

  protected:
    void draw(Canvas& canvas, const Affine& world, float alpha) override {
        if (color_.a > 0) canvas.fillRect(world.box(width(), height()), color_, alpha);
    }

  private:
    Color color_{0, 0, 0, 255};
};

}  // namespace acre
