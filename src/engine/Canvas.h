// What the UI toolkit draws with. The engine's renderer implements it (an SDL window or an
// offscreen target); every coordinate is in design units (640 wide, fitted height), and the
// renderer scales them to the real pixels, so art and text stay sharp at any window size.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace acre {

struct Color {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(const Color&, const Color&) = default;
};

struct SizeF {
    float w = 0, h = 0;
    friend bool operator==(const SizeF&, const SizeF&) = default;
};

// Where a box lands on the design surface: its unrotated top-left corner and size, and a
// clockwise rotation in degrees about (cx, cy), measured from that corner. A negative width or
// height extends the box the other way from (x, y) and mirrors a picture drawn into it.
struct DrawBox {
    float x = 0, y = 0, w = 0, h = 0;
    float angle = 0;
    float cx = 0, cy = 0;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 24;  // font size in design units
    Color color{0, 0, 0, 255};
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool bold = false;
    bool wrap = false;  // break lines at the box width
    float outline = 0;  // outline width in design units; 0 for none
    Color outlineColor{0, 0, 0, 255};
    float lineSpacing = 0;  // extra space between lines, design units
    // With wrap: lines beyond this many are cut, the last one ending in "…"; 0 for no bound.
    int maxLines = 0;

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

class Canvas {
  public:
    virtual ~Canvas() = default;

    // The design surface's size.
    virtual SizeF designSize() const = 0;

    // Draws the picture named by `image` (a file path resolved through the search paths, or a
    // key returned by captureBlurred) stretched over `box`. A picture that cannot be loaded
    // is logged once and drawn as nothing.
    virtual void drawImage(const std::string& image, const DrawBox& box, float alpha) = 0;
    // Natural size of a picture (an SVG's own width and height), or nothing when it cannot
    // be loaded.
    virtual std::optional<SizeF> imageSize(const std::string& image) = 0;
    // Whether the picture is known to have no see-through pixel, so that drawn solid it hides
    // what lies under it. False when unknown (not loaded yet); never loads it.
    virtual bool knownOpaque(const std::string& /*image*/) const { return false; }

    virtual void fillRect(const DrawBox& box, Color color, float alpha) = 0;

    // UTF-8 text laid out in `box` by the style's alignment (and wrapping).
    virtual void drawText(const std::string& utf8, const TextStyle& style, const DrawBox& box,
                          float alpha) = 0;
    // Size the text takes; with a positive maxWidth and wrap, lines break at that width.
    virtual SizeF measureText(const std::string& utf8, const TextStyle& style,
                              float maxWidth = 0) = 0;

    // Axis-aligned clipping (lists); nested clips intersect.
    virtual void pushClip(const DrawBox& box) = 0;
    virtual void popClip() = 0;

    // Captures what has been drawn so far this frame, blurred, as a picture key that
    // drawImage accepts (the modal background).
    virtual std::string captureBlurred(float radius) = 0;
};

}  // namespace acre
