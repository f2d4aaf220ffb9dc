// The crypto module's base64 hooks, backed by OpenSSL's standard base64 codec.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace acre {

struct Crypto {
    static std::string encodeBase64(std::string_view data);
    // Nothing (logged) when `text` is not valid base64; line breaks and spaces are ignored.
    static std::optional<std::string> decodeBase64(std::string_view text);
};

}  // namespace acre
