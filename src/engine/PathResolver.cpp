/*
 * Takes names as plain paths; a failed file check yields empty, not an exception.
 */
#include "engine/PathResolver.h"

#include <filesystem>

namespace acre {

PathResolver plainFileResolver() {
    return [](const std::string& name) {
        std::error_code ec;
        return std::filesystem::is_regular_file(name, ec) ? name : std::string();
    };
}

}  // namespace acre
