// The size of a picture from outside is read from its header, the way its decoder will take
// it, so that nothing too large is ever decoded.
#include "engine/PictureFile.h"

#include <gtest/gtest.h>

#include <string>

namespace acre {
namespace {

std::string bigEndian(uint32_t v, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) out += char((v >> (8 * i)) & 0xFF);
    return out;
}

std::string pngHeader(uint32_t w, uint32_t h) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13, 4) + "IHDR" + bigEndian(w, 4) +
           bigEndian(h, 4) + std::string("\x08\x06\0\0\0", 5);
}

// A JPEG whose first segment (an APP0 of `skip` bytes) comes before its frame header.
std::string jpegHeader(uint32_t w, uint32_t h, uint32_t skip = 16) {
    return std::string("\xFF\xD8\xFF\xE0", 4) + bigEndian(skip, 2) + std::string(skip - 2, 'j') +
           std::string("\xFF\xFF\xC2", 3) + bigEndian(17, 2) + "\x08" + bigEndian(h, 2) +
           bigEndian(w, 2) + std::string(12, '\0');
}

std::string svg(const std::string& attributes) {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" )" + attributes + "><rect/></svg>";
}

TEST(PictureFile, TheSizeComesFromTheHeaderAsTheDecoderTakesIt) {
    struct Case {
        const char* what;
        std::string bytes;
        double width, height;  // 0: no size is told
    } cases[] = {
        {"PNG", pngHeader(30000, 20), 30000, 20},
        {"PNG without IHDR", std::string("\x89PNG\r\n\x1a\n", 8) + "1234ABCD", 0, 0},
        {"JPEG after another segment and a fill byte", jpegHeader(640, 30000), 640, 30000},
        {"JPEG without a frame header", std::string("\xFF\xD8\xFF\xDA\0\x02", 6), 0, 0},
        {"SVG in pixels", svg(R"(width="30000" height="30000")"), 30000, 30000},
        {"SVG in inches and points", svg(R"(width="10in" height="72pt")"), 960, 96},
        {"SVG by its view box", svg(R"(viewBox="0,0 300 200")"), 300, 200},
        {"SVG of percentages", svg(R"(width="100%" height="50%" viewBox="0 0 8 6")"), 8, 6},
        {"SVG whose nested element is larger",
         svg(R"(width="10" height="10")") + "<svg width='9000' height='1'/>", 9000, 10},
        {"SVG after a declaration", "<?xml version=\"1.0\"?>\n" + svg(R"(width="5" height="7")"), 5,
         7},
        {"SVG in a unit of the file's own font", svg(R"(width="30000em" height="1")"), 0, 0},
        {"SVG without a size", svg(""), 0, 0},
        {"SVG with a size that is no number", svg(R"(width="inf" height="9")"), 0, 0},
        {"a kind read only by its name", std::string("\0\0\x02\0\0\0\0\0\0\0\0\0\xff\xff", 14), 0,
         0},
        {"a PCX header before an SVG", "\n\x05\x01" + svg(R"(width="1" height="1")"), 0, 0},
        {"nothing", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        const auto size = PictureFile::size(c.bytes, why);
        if (c.width == 0) {
            EXPECT_FALSE(size);
            EXPECT_FALSE(why.empty());
        } else {
            ASSERT_TRUE(size) << why;
            EXPECT_DOUBLE_EQ(size->width, c.width);
            EXPECT_DOUBLE_EQ(size->height, c.height);
        }
    }
}

TEST(PictureFile, APictureBeyondTheBoundIsRefusedBeforeItIsDecoded) {
    std::string why;
    // The 152 bytes that crashed every start inside the SVG rasteriser.
    const std::string huge =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="30000" height="30000">)"
        R"(<rect width="30000" height="30000" fill="#3a7"/><circle cx="9" cy="9" r="9"/></svg>)";
    ASSERT_EQ(huge.size(), 152u);
    EXPECT_FALSE(PictureFile::decode(huge, why));
    EXPECT_EQ(why, "is 30000 x 30000 pixels, more than the 4096 x 4096 taken");
    // A long thin one is refused by its side, a header that lies about a small size by the
    // decoder.
    EXPECT_FALSE(PictureFile::decode(svg(R"(width="8000" height="1")"), why));
    EXPECT_FALSE(PictureFile::decode(pngHeader(16, 16), why));
    EXPECT_NE(why.find("cannot be decoded"), std::string::npos) << why;

    const SurfacePtr bound = PictureFile::decode(svg(R"(width="4096" height="4096")"), why);
    ASSERT_TRUE(bound) << why;
    EXPECT_EQ(bound->w, 4096);
    EXPECT_EQ(bound->h, 4096);
}

}  // namespace
}  // namespace acre
