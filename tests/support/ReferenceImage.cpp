/*
 * Converts the frame and the reference to the same 32-bit format, compares them pixel by pixel,
 * and fails the test if too large a share differs. In update mode it saves the frame and returns
 * before any comparison.
 */
#include "support/ReferenceImage.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/SdlHandles.h"

namespace acre::test {

double differingShare(SDL_Surface* a, SDL_Surface* b, int limit) {
    long differing = 0;
    for (int y = 0; y < a->h; ++y) {
        // Rows are stepped by pitch, not width, because a surface may pad them.
        const auto* pa = static_cast<const Uint8*>(a->pixels) + ptrdiff_t{y} * a->pitch;
        const auto* pb = static_cast<const Uint8*>(b->pixels) + ptrdiff_t{y} * b->pitch;
        for (int x = 0; x < a->w * 4; x += 4) {
            for (int ch = 0; ch < 3; ++ch) {
                if (std::abs(int(pa[x + ch]) - int(pb[x + ch])) > limit) {
                    ++differing;
                    // Counts a pixel once, however many channels differ. Alpha is not compared.
                    break;
                }
            }
        }
    }
    return double(differing) / (double(a->w) * a->h);
}

void expectMatchesReference(SDL_Surface* frame, const std::string& reference, double maxShare) {
    ASSERT_NE(frame, nullptr);
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGBA32, 0));
    if (const char* update = std::getenv("ACRE_UPDATE_REFERENCE"); update && *update == '1') {
        ASSERT_EQ(IMG_SavePNG(rgba.get(), reference.c_str()), 0);
        GTEST_SKIP() << "reference written: " << reference;
    }
    SurfacePtr loaded(IMG_Load(reference.c_str()));
    ASSERT_TRUE(loaded) << IMG_GetError();
    SurfacePtr expected(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    // Equal sizes are a precondition of differingShare(), which takes its bounds from the first
    // surface alone.
    ASSERT_EQ(expected->w, rgba->w);
    ASSERT_EQ(expected->h, rgba->h);
    const double share = differingShare(rgba.get(), expected.get(), 40);
    // At the default share of 0.003, a 100 x 100 frame fails from 31 differing pixels on.
    if (share > maxShare) {
        const std::string actual = std::string(ACRE_BINARY_DIR) + "/" +
                                   std::filesystem::path(reference).stem().string() + "_actual.png";
        IMG_SavePNG(rgba.get(), actual.c_str());
        ADD_FAILURE() << share * 100 << "% of the pixels differ from " << reference
                      << "; the frame is in " << actual;
    }
}

}  // namespace acre::test
