#include "engine/PictureFile.h"

#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace acre {
namespace {

using Size = PictureFile::Size;

uint32_t bigEndian(std::string_view b, size_t at, size_t bytes) {
    uint32_t v = 0;
    for (size_t i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

std::optional<Size> pngSize(std::string_view b, std::string& why) {
    if (b.size() < 24 || b.substr(12, 4) != "IHDR") {
        why = "is a PNG without its header";
        return std::nullopt;
    }
    return Size{double(bigEndian(b, 16, 4)), double(bigEndian(b, 20, 4))};
}

// The first frame header (SOF) of the JPEG; the decoder refuses a second one.
std::optional<Size> jpegSize(std::string_view b, std::string& why) {
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (static_cast<unsigned char>(b[at]) != 0xFF) break;
        const unsigned marker = static_cast<unsigned char>(b[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > b.size()) break;
            return Size{double(bigEndian(b, at + 7, 2)), double(bigEndian(b, at + 5, 2))};
        }
        if (marker == 0xDA || marker == 0xD9) break;  // image data before any frame header
        at += 2 + bigEndian(b, at + 2, 2);
    }
    why = "is a JPEG without a frame header";
    return std::nullopt;
}

// A length as the SVG reader turns it into pixels at 96 per inch. A percentage of nothing,
// or absent, is 0 (the view box then gives the size); em and ex depend on a font size the
// file sets itself, so they are not taken.
std::optional<double> svgLength(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(value)) return std::nullopt;
    std::string unit(end);
    unit.erase(std::remove_if(unit.begin(), unit.end(), [](char c) { return std::isspace(c); }),
               unit.end());
    static const std::pair<const char*, double> kUnits[] = {
        {"", 1},           {"px", 1},         {"pt", 96.0 / 72}, {"pc", 16},
        {"mm", 96 / 25.4}, {"cm", 96 / 2.54}, {"in", 96},        {"%", 0}};
    for (const auto& [name, factor] : kUnits)
        if (unit == name) return std::fabs(value) * factor;
    return std::nullopt;
}

// The view box's width and height.
std::optional<Size> svgViewBox(const std::string& text) {
    std::string spaced = text;
    std::replace(spaced.begin(), spaced.end(), ',', ' ');
    std::istringstream in(spaced);
    double box[4];
    for (double& v : box)
        if (!(in >> v) || !std::isfinite(v)) return std::nullopt;
    return Size{std::fabs(box[2]), std::fabs(box[3])};
}

// The attributes of the tag that starts at `at` (just after its name), to its '>'.
std::string_view tagBody(std::string_view b, size_t at) {
    char quote = 0;
    size_t end = at;
    for (; end < b.size() && (quote || b[end] != '>'); ++end) {
        if (quote ? b[end] == quote : b[end] == '"' || b[end] == '\'')
            quote = quote ? '\0' : b[end];
    }
    return b.substr(at, end - at);
}

// Every attribute `name`="value" of the tag body.
template <class Visit>
void attributes(std::string_view body, Visit visit) {
    size_t at = 0;
    while (at < body.size()) {
        const size_t eq = body.find('=', at);
        if (eq == std::string_view::npos) return;
        size_t nameEnd = eq;
        while (nameEnd > at && std::isspace(static_cast<unsigned char>(body[nameEnd - 1])))
            --nameEnd;
        size_t nameStart = nameEnd;
        while (nameStart > at && !std::isspace(static_cast<unsigned char>(body[nameStart - 1])))
            --nameStart;
        size_t open = eq + 1;
        while (open < body.size() && std::isspace(static_cast<unsigned char>(body[open]))) ++open;
        if (open >= body.size() || (body[open] != '"' && body[open] != '\'')) return;
        const size_t close = body.find(body[open], open + 1);
        if (close == std::string_view::npos) return;
        visit(body.substr(nameStart, nameEnd - nameStart),
              std::string(body.substr(open + 1, close - open - 1)));
        at = close + 1;
    }
}

// The SVG reader takes its size from every <svg> element it meets, the last one winning: the
// largest of them all bounds it, whatever else the file holds.
std::optional<Size> svgSize(std::string_view b, std::string& why) {
    Size largest;
    bool found = false;
    for (size_t at = b.find("<svg"); at != std::string_view::npos; at = b.find("<svg", at + 4)) {
        const size_t after = at + 4;
        if (after < b.size() && !std::isspace(static_cast<unsigned char>(b[after])) &&
            b[after] != '>' && b[after] != '/')
            continue;  // another element's name
        double width = 0, height = 0;
        std::optional<Size> box;
        bool unread = false;
        attributes(tagBody(b, after), [&](std::string_view name, const std::string& value) {
            if (name == "width" || name == "height") {
                const auto length = svgLength(value);
                if (!length) unread = true;
                (name == "width" ? width : height) = std::max(length.value_or(0), 0.0);
            } else if (name == "viewBox") {
                box = svgViewBox(value);
                if (!box) unread = true;
            }
        });
        if (unread) {
            why = "is an SVG whose size is given in a way not read here";
            return std::nullopt;
        }
        if (width == 0) width = box ? box->width : 0;
        if (height == 0) height = box ? box->height : 0;
        if (width == 0 || height == 0) {
            why = "is an SVG that states no size";
            return std::nullopt;
        }
        largest = {std::max(largest.width, width), std::max(largest.height, height)};
        found = true;
    }
    if (!found) why = "is no PNG, JPEG or SVG";
    return found ? std::optional<Size>(largest) : std::nullopt;
}

}  // namespace

std::optional<Size> PictureFile::size(std::string_view bytes, std::string& why) {
    if (bytes.substr(0, 8) == "\x89PNG\r\n\x1a\n") return pngSize(bytes, why);
    if (bytes.substr(0, 2) == "\xFF\xD8") return jpegSize(bytes, why);
    // Text that starts with markup: no other kind the decoder knows does.
    const size_t first = bytes.find_first_not_of(" \t\r\n");
    const bool bom = bytes.substr(0, 3) == "\xEF\xBB\xBF";
    if (first != std::string_view::npos && (bytes[first] == '<' || bom)) return svgSize(bytes, why);
    why = "is no PNG, JPEG or SVG";
    return std::nullopt;
}

SurfacePtr PictureFile::decode(std::string_view bytes, std::string& why) {
    const std::optional<Size> s = size(bytes, why);
    if (!s) return nullptr;
    if (s->width > kMaxSide || s->height > kMaxSide || s->width * s->height > kMaxPixels) {
        why = fmt::format("is {} x {} pixels, more than the {} x {} taken", s->width, s->height,
                          kMaxSide, kMaxSide);
        return nullptr;
    }
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // No type is named, so only the kinds recognised by their content can decode.
    SurfacePtr surface(in ? IMG_Load_RW(in, 1) : nullptr);
    if (!surface || surface->w <= 0 || surface->h <= 0) {
        why = fmt::format("cannot be decoded: {}", IMG_GetError());
        return nullptr;
    }
    return surface;
}

SurfacePtr PictureFile::load(const std::string& path, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (!in || !(bytes << in.rdbuf())) {
        why = "cannot be read";
        return nullptr;
    }
    return decode(bytes.str(), why);
}

}  // namespace acre
