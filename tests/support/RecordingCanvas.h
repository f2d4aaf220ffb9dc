// A Canvas test double that records every call. Text measures 0.5 x size per byte wide and
// size tall; a picture's natural size is 64 x 64 when its file exists; pictures named in
// `opaque` are known to be solid.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/Canvas.h"

namespace acre::test {

class RecordingCanvas : public Canvas {
  public:
    struct Call {
        std::string op;    // image, rect, text, clip, unclip
        std::string what;  // image path or text
        DrawBox box;
        float alpha = 1;
    };

    SizeF designSize() const override { return {640, 1136}; }
    void drawImage(const std::string& image, const DrawBox& box, float alpha) override;
    std::optional<SizeF> imageSize(const std::string& image) override;
    void fillRect(const DrawBox& box, Color color, float alpha) override;
    void drawText(const std::string& utf8, const TextStyle& style, const DrawBox& box,
                  float alpha) override;
    SizeF measureText(const std::string& utf8, const TextStyle& style, float maxWidth) override;
    void pushClip(const DrawBox& box) override;
    void popClip() override;
    std::string captureBlurred(float) override { return "blurred"; }
    bool knownOpaque(const std::string& image) const override { return opaque.contains(image); }

    std::set<std::string> opaque;

    const std::vector<Call>& calls() const { return calls_; }
    // The first call drawing this image or text, or null.
    const Call* find(const std::string& what) const;
    void clear() { calls_.clear(); }

  private:
    std::vector<Call> calls_;
};

}  // namespace acre::test
