#include "ui/GTextField.h"

namespace acre {

void GTextField::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    measured_ = false;
    changed();
}

void GTextField::setStyle(const TextStyle& style) {
    if (style == style_) return;
    style_ = style;
    measured_ = false;
    changed();
}

void GTextField::setColor(Color color) {
    if (color == style_.color) return;
    style_.color = color;
    changed();
}

void GTextField::setFontSize(float size) {
    if (size == style_.size) return;
    style_.size = size;
    measured_ = false;
    changed();
}

void GTextField::setAutoSize(bool autoSize) {
    if (autoSize == autoSize_) return;
    autoSize_ = autoSize;
    measured_ = false;
    changed();
}

SizeF GTextField::textSize(Canvas& canvas) const {
    return canvas.measureText(text_, style_, style_.wrap ? width() : 0);
}

void GTextField::draw(Canvas& canvas, const Affine& world, float alpha) {
    if (autoSize_ && !measured_) {
        const SizeF s = textSize(canvas);
        setSize(s.w, s.h);
        measured_ = true;
    }
    if (text_.empty()) return;
    const DrawBox box = world.box(width(), height());
    if (height() <= 0 || box.h == height()) {
        canvas.drawText(text_, style_, box, alpha);
        return;
    }
    // A scaled text (a window scaling in) shrinks its glyphs with its box.
    TextStyle scaled = style_;
    const float k = box.h / height();
    scaled.size *= k;
    scaled.outline *= k;
    scaled.lineSpacing *= k;
    canvas.drawText(text_, scaled, box, alpha);
}

}  // namespace acre
