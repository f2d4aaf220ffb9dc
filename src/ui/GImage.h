// A picture: an image file (a package image item's file, or any path the renderer resolves)
// stretched over the object's box. With no size set it takes the picture's own size when
// first drawn.
#pragma once

#include <string>

#include "ui/GObject.h"

namespace acre {

class GImage : public GObject {
  public:
    ObjectKind kind() const override { return ObjectKind::Image; }

    const std::string& image() const { return image_; }
    void setImage(std::string path) {
        if (path == image_) return;
        image_ = std::move(path);
        changed();
    }

  protected:
    std::optional<StageBand> solidBand(const Canvas& canvas, const Affine& parent) const override;
    void draw(Canvas& canvas, const Affine& world, float alpha) override;

  private:
    std::string image_;
};

}  // namespace acre
