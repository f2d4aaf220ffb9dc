/*
 * Turns file paths into URL text byte by byte; fileUrl first makes the path absolute and
 * normalized, then leaves the escaping to encodePath.
 */
#include "platform/Url.h"

#include <filesystem>

namespace acre {

std::string Url::encodePath(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        // Setting bit 32 folds upper case onto lower, so one range covers both: 'A' (0x41) becomes
        // 'a' (0x61).
        bool alnum = (c >= '0' && c <= '9') || ((c | 32) >= 'a' && (c | 32) <= 'z');
        if (alnum || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // A space, 0x20, splits into 2 and 0 and gives "%20".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string Url::fileUrl(const std::string& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return "file://" +
           encodePath(
               (ec ? std::filesystem::path(path) : absolute).lexically_normal().generic_string());
}

}  // namespace acre
