// The paths of a resource manifest: which are acceptable (they come from the network), where
// a file is fetched from and where it is stored in the download folder.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace acre {

class ManifestPaths {
  public:
    // Empty when `path` may be used; otherwise why not: absolute, holding "..", a backslash or
    // a NUL, empty, naming a folder, or naming the download database (in any case and
    // spelling: check the canonical path too).
    static std::string refusal(const std::string& path);
    // `path` without "." and empty parts: "res/./a//b.png" is "res/a/b.png", the file it names.
    static std::string canonical(const std::string& path);
    // Two entries that would write one file: a download writes its storage path and, while it
    // runs, that path with ".part" and ".unpacked"; a file may not stand where another
    // entry's folder must.
    struct Clash {
        std::string first, second;  // the manifest paths
        std::string file;           // the file they share
    };
    // The first clash among (manifest path, storage path) pairs, or nothing.
    static std::optional<Clash> clash(
        const std::vector<std::pair<std::string, std::string>>& pathAndStorage);
    // On a 64-bit device "src/..." is fetched from "src64/...".
    static std::string sourcePath(const std::string& manifestPath, bool is64Bit);
    // The source path without its "res/" prefix and, for a branch other than "res", without
    // the last folder named after the branch. Check it with refusal() before use.
    static std::string storagePath(const std::string& sourcePath, const std::string& branch);
};

}  // namespace acre
