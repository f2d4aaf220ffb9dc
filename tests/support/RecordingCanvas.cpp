/*
 * Appends drawing and clip calls to one list in call order, and answers size queries with fixed
 * rules, so layouts do not depend on real fonts or pictures.
 */
#include "support/RecordingCanvas.h"

#include <filesystem>

namespace acre::test {

void RecordingCanvas::drawImage(const std::string& image, const DrawBox& box, float alpha) {
    calls_.push_back({"image", image, box, alpha});
}

std::optional<SizeF> RecordingCanvas::imageSize(const std::string& image) {
    std::error_code ec;
    // A file system error also counts as a missing picture.
    if (!std::filesystem::exists(image, ec)) return std::nullopt;
    return SizeF{64, 64};
}

void RecordingCanvas::fillRect(const DrawBox& box, Color, float alpha) {
    calls_.push_back({"rect", "", box, alpha});
}

void RecordingCanvas::drawText(const std::string& utf8, const TextStyle&, const DrawBox& box,
                               float alpha) {
    calls_.push_back({"text", utf8, box, alpha});
}

SizeF RecordingCanvas::measureText(const std::string& utf8, const TextStyle& style, float) {
    // Three bytes at size 20 measure 30 x 20. The width limit is ignored, so text never wraps.
    return {static_cast<float>(utf8.size()) * style.size * 0.5f, style.size};
}

void RecordingCanvas::pushClip(const DrawBox& box) {
    calls_.push_back({"clip", "", box, 1});
}

void RecordingCanvas::popClip() {
    calls_.push_back({"unclip", "", {}, 1});
}

const RecordingCanvas::Call* RecordingCanvas::find(const std::string& what) const {
    for (const auto& c : calls_) {
        // The pointer leads into calls_, so further recording or clear() can invalidate it.
        if (c.what == what) return &c;
    }
    return nullptr;
}

}  // namespace acre::test
