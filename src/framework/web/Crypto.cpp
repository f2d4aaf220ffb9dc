// Base64 in the browser build through the page's own codec (btoa and atob), instead of
// linking OpenSSL's libcrypto for it. Bytes cross as a binary string: one character a byte.
#include <emscripten.h>

#include <cctype>
#include <cstdlib>
#include <memory>

#include "framework/Crypto.h"
#include "platform/Log.h"

namespace acre {
namespace {

// Both return a malloc'ed buffer (freed by the caller) and its length in *size; nothing when
// the input is not valid.
// clang-format off
EM_JS(char*, acreBase64, (const char* data, int size, int decode, int* outSize), {
    let text = "";
    for (let i = 0; i < size; i += 8192)
        text += String.fromCharCode.apply(null, HEAPU8.subarray(data + i, data + Math.min(size, i + 8192)));
    let out;
    try { out = decode ? atob(text) : btoa(text); } catch (e) { return 0; }
    const buffer = _malloc(out.length + 1);
    for (let i = 0; i < out.length; ++i) HEAPU8[buffer + i] = out.charCodeAt(i);
    HEAP32[outSize >> 2] = out.length;
    return buffer;
});
// clang-format on

std::optional<std::string> run(std::string_view data, bool decode) {
    int size = 0;
    std::unique_ptr<char, void (*)(void*)> out(
        acreBase64(data.data(), static_cast<int>(data.size()), decode, &size), std::free);
    if (!out) return std::nullopt;
    return std::string(out.get(), static_cast<size_t>(size));
}

}  // namespace

std::string Crypto::encodeBase64(std::string_view data) {
    return run(data, false).value_or(std::string());
}

std::optional<std::string> Crypto::decodeBase64(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c))) clean.push_back(c);
    }
    if (clean.size() % 4 != 0) {
        Log::error("decodeBase64: length {} is not a whole number of base64 blocks", clean.size());
        return std::nullopt;
    }
    auto out = run(clean, true);
    if (!out) Log::error("decodeBase64: not valid base64");
    return out;
}

}  // namespace acre
