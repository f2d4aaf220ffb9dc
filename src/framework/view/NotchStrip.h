// The band that full-screen windows leave free under the screen notch, filled with a picture
// repeated in both directions at its own size.
#pragma once

#include <string>

#include "ui/GObject.h"

namespace acre {

class NotchStrip : public GObject {
  public:
    explicit NotchStrip(std::string image) : image_(std::move(image)) {}
    const std::string& image() const { return image_; }

  protected:
    void draw(Canvas& canvas, const Affine& world, float alpha) override;
    std::optional<StageBand> solidBand(const Canvas& canvas, const Affine& parent) const override;
    GObject* hitTest(PointF) override { return nullptr; }

  private:
    std::string image_;
};

}  // namespace acre
