#include "app/ManifestPaths.h"

#include <cctype>
#include <map>
#include <vector>

namespace acre {
namespace {

std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> parts;
    size_t begin = 0;
    for (;;) {
        size_t end = path.find('/', begin);
        parts.push_back(
            path.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos) return parts;
        begin = end + 1;
    }
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::string ManifestPaths::refusal(const std::string& path) {
    if (path.empty()) return "empty path";
    if (path.find('\0') != std::string::npos) return "holds a NUL";
    if (path.find('\\') != std::string::npos) return "holds a backslash";
    if (path.front() == '/') return "absolute path";
    for (const std::string& part : split(path)) {
        if (part == "..") return "holds \"..\"";
    }
    if (path.back() == '/' || split(path).back() == ".") return "names a folder";
    // Within the folder but not a resource: the database and its journals, in any case (a
    // folder on a disk that ignores case holds them under every spelling).
    std::string lower = canonical(path);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (startsWith(lower, "md5all.db")) return "names the download database";
    return {};
}

std::string ManifestPaths::canonical(const std::string& path) {
    std::string out;
    for (const std::string& part : split(path)) {
        if (part.empty() || part == ".") continue;
        out += (out.empty() ? "" : "/") + part;
    }
    return out;
}

std::optional<ManifestPaths::Clash> ManifestPaths::clash(
    const std::vector<std::pair<std::string, std::string>>& pathAndStorage) {
    std::map<std::string, const std::string*> files, folders;
    for (const auto& [path, storage] : pathAndStorage) {
        for (const char* suffix : {"", ".part", ".unpacked"}) {
            auto [it, added] = files.emplace(storage + suffix, &path);
            if (!added) return Clash{*it->second, path, it->first};
        }
        for (size_t slash = storage.find('/'); slash != std::string::npos;
             slash = storage.find('/', slash + 1))
            folders.emplace(storage.substr(0, slash), &path);
    }
    for (const auto& [folder, path] : folders)
        if (auto file = files.find(folder); file != files.end())
            return Clash{*file->second, *path, folder};
    return std::nullopt;
}

std::string ManifestPaths::sourcePath(const std::string& manifestPath, bool is64Bit) {
    if (is64Bit && startsWith(manifestPath, "src/")) {
        return "src64" + manifestPath.substr(manifestPath.find('/'));
    }
    return manifestPath;
}

std::string ManifestPaths::storagePath(const std::string& sourcePath, const std::string& branch) {
    std::string path = startsWith(sourcePath, "res/") ? sourcePath.substr(4) : sourcePath;
    if (branch != "res" && !branch.empty() && path.find(branch) != std::string::npos) {
        std::vector<std::string> parts = split(path);
        for (size_t i = parts.size() - 1; i-- > 0;) {
            if (parts[i] == branch) {
                parts.erase(parts.begin() + static_cast<long>(i));
                path.clear();
                for (const std::string& part : parts) path += (path.empty() ? "" : "/") + part;
                break;
            }
        }
    }
    return path;
}

}  // namespace acre
