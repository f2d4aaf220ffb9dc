// The paths of a resource manifest: which are acceptable (they come from the network), where
// a file is fetched from and where it is stored in the download folder.
#pragma once

#include <string>

namespace acre {

class ManifestPaths {
  public:
    // Empty when `path` may be used; otherwise why not: absolute, holding "..", a backslash or
    // a NUL, empty, or naming the download database.
    static std::string refusal(const std::string& path);
    // On a 64-bit device "src/..." is fetched from "src64/...".
    static std::string sourcePath(const std::string& manifestPath, bool is64Bit);
    // The source path without its "res/" prefix and, for a branch other than "res", without
    // the last folder named after the branch. Check it with refusal() before use.
    static std::string storagePath(const std::string& sourcePath, const std::string& branch);
};

}  // namespace acre
