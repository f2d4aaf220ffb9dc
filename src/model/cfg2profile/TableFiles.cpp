/*
 * Resolves relative resource paths against the ordered folder list; nothing is cached, so each
 * call asks the file system again and sees files added since the last one.
 */
#include "model/cfg2profile/TableFiles.h"

namespace acre {

TableFiles::TableFiles(std::vector<std::filesystem::path> searchPaths)
    : searchPaths_(std::move(searchPaths)) {}

std::unique_ptr<TableFiles> TableFiles::makeDefault() {
    return std::make_unique<TableFiles>(std::vector<std::filesystem::path>{"res"});
}

std::string TableFiles::findFile(const std::string& relative) const {
    for (const auto& folder : searchPaths_) {
        // With an error_code the check does not throw: a folder that is missing or cannot be read
        // counts as not having the file, and the search goes on.
        std::error_code ec;
        const auto path = folder / relative;
        if (std::filesystem::is_regular_file(path, ec)) return path.string();
    }
    return "";
}

bool TableFiles::hasFolder(const std::string& relative) const {
    for (const auto& folder : searchPaths_) {
        std::error_code ec;
        if (std::filesystem::is_directory(folder / relative, ec)) return true;
    }
    return false;
}

}  // namespace acre
