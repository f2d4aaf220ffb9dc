// A line or block of UTF-8 text (Chinese glyphs included) with a size, colour, alignment and
// optional outline. With autoSize the box follows the text, measured by the Canvas when the
// text is next drawn.
#pragma once

#include <string>

#include "ui/GObject.h"

namespace acre {

class GTextField : public GObject {
  public:
    ObjectKind kind() const override { return ObjectKind::Text; }

    const std::string& text() const { return text_; }
    void setText(std::string text);

    const TextStyle& style() const { return style_; }
    void setStyle(const TextStyle& style);
    void setColor(Color color);
    void setFontSize(float size);

    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize);
    // The size the text takes, as the canvas lays it out.
    SizeF textSize(Canvas& canvas) const;

  protected:
    void draw(Canvas& canvas, const Affine& world, float alpha) override;

  private:
    std::string text_;
    TextStyle style_;
    bool autoSize_ = false;
    bool measured_ = false;
};

}  // namespace acre
