// Building URLs from file paths: percent-encoding of path bytes, and file:// addresses.
#pragma once

#include <string>

namespace acre {

class Url {
  public:
    // `path` with every byte but letters, digits, "-._~" and "/" percent-encoded.
    static std::string encodePath(const std::string& path);
    // "file://" and the absolute form of `path`, encoded.
    static std::string fileUrl(const std::string& path);
};

}  // namespace acre
