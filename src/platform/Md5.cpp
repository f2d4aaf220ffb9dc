/*
 * Turns the 16 bytes from finish() into 32 hexadecimal digits, for bytes in memory or a file read
 * in 64 KiB pieces.
 */
#include "platform/Md5.h"

#include <cstdio>

namespace acre {

std::string Md5::hexDigest() {
    uint8_t digest[16];
    finish(digest);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (uint8_t byte : digest) {
        // High half first: 0xa7 gives "a7".
        out += hex[byte >> 4];
        out += hex[byte & 15];
    }
    return out;
}

std::string Md5::ofBytes(std::string_view bytes) {
    Md5 md5;
    md5.update(bytes.data(), bytes.size());
    return md5.hexDigest();
}

std::string Md5::ofFile(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         std::fclose);
    if (!file) return {};
    Md5 md5;
    char buffer[1 << 16];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) md5.update(buffer, n);
    // fread returns 0 at the end and on an error alike; ferror keeps a partly read file from
    // yielding a digest.
    return std::ferror(file.get()) ? std::string() : md5.hexDigest();
}

}  // namespace acre
