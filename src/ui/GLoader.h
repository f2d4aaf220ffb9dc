// Shows what an address names inside its box: a package image ("ui://..."), an image file by
// path, or a package component, which becomes the loader's content (its children reachable
// through component()). Images fill the box, fit into it keeping their proportion, or keep
// their own size.
#pragma once

#include <string>

#include "ui/GComponent.h"

namespace acre {

class GLoader : public GComponent {
  public:
    enum class Fill { None, Fit, Stretch };

    ObjectKind kind() const override { return ObjectKind::Loader; }

    const std::string& url() const { return url_; }
    // An address that names nothing is logged and leaves the loader empty.
    void setURL(const std::string& url);
    Fill fill() const { return fill_; }
    void setFill(Fill fill) {
        if (fill == fill_) return;
        fill_ = fill;
        changed();
    }
    // The component shown, when the address named one.
    GComponent* component() const;

  protected:
    void draw(Canvas& canvas, const Affine& world, float alpha) override;
    GObject* hitTest(PointF p) override;

  private:
    std::string url_;
    std::string image_;
    SizeF natural_;
    Fill fill_ = Fill::Fit;
    WeakRef<GObject> content_;
};

}  // namespace acre
