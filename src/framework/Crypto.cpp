/*
 * Converts between bytes and base64 text with OpenSSL's block functions, checking lengths first
 * because those take an int.
 */
#include "framework/Crypto.h"

#include <openssl/evp.h>

#include <cctype>
#include <climits>

#include "platform/Log.h"

namespace acre {

std::string Crypto::encodeBase64(std::string_view data) {
    if (data.empty()) return {};
    // Keeps the encoded length within an int: at the limit of 1610612730 bytes it is 2147483640.
    if (data.size() > static_cast<size_t>(INT_MAX / 4 * 3 - 3)) {
        Log::error("encodeBase64: {} bytes is too long", data.size());
        return {};
    }
    // Each started group of 3 bytes gives 4 characters, so 5 bytes give 8. The terminator OpenSSL
    // adds lands on the string's own.
    std::string out(4 * ((data.size() + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(data.data()),
                                  static_cast<int>(data.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::optional<std::string> Crypto::decodeBase64(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c))) clean.push_back(c);
    }
    // Empty or all-space text is valid and decodes to nothing, unlike a failure, which gives
    // nullopt.
    if (clean.empty()) return std::string{};
    if (clean.size() % 4 != 0 || clean.size() > static_cast<size_t>(INT_MAX)) {
        Log::error("decodeBase64: length {} is not a whole number of base64 blocks", clean.size());
        return std::nullopt;
    }
    std::string out(clean.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(clean.data()),
                                  static_cast<int>(clean.size()));
    if (n < 0) {
        Log::error("decodeBase64: not valid base64");
        return std::nullopt;
    }
    // EVP_DecodeBlock counts the padding as data.
    size_t size = static_cast<size_t>(n);
    // "TQ==" decodes to 3 bytes, and its two padding signs bring that down to 1.
    if (clean.back() == '=') --size;
    if (clean[clean.size() - 2] == '=') --size;
    out.resize(size);
    return out;
}

}  // namespace acre
