// Decoding pictures that may come from outside (a downloaded resource, the player's avatar).
// A few bytes can describe a picture of billions of pixels, and decoding or rasterising it
// would take that much memory: the size is read from the header first (PNG, JPEG, SVG; other
// kinds cannot be told before decoding and are refused) and a picture beyond the bound is
// refused before anything is decoded.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/SdlHandles.h"

namespace acre {

struct PictureFile {
    // 4096 x 4096, the largest raster the canvas makes, and no side longer than that.
    static constexpr double kMaxPixels = 4096.0 * 4096.0;
    static constexpr double kMaxSide = 4096.0;

    struct Size {
        double width = 0, height = 0;
    };
    // The size `bytes` decode to, as the header states it; nothing, with `why`, when the
    // header does not state one.
    static std::optional<Size> size(std::string_view bytes, std::string& why);
    // The picture in `bytes` at its own size, when it is within the bound; else null, with
    // `why` ("is 30000 x 30000 pixels, more than ...", "is no PNG, JPEG or SVG", ...).
    static SurfacePtr decode(std::string_view bytes, std::string& why);
    // The same for a file (read whole).
    static SurfacePtr load(const std::string& path, std::string& why);
};

}  // namespace acre
