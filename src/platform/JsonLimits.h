// Reading JSON that comes from outside (a stored copy, a server's answer, a host answer, a
// downloaded file) within a nesting and a size limit. The parser itself reads any depth
// without recursion, but copying, comparing or printing a value recurses once per level, so a
// value nested deeply enough would exhaust the stack later, far from where it entered. Every
// JSON text from outside is read by parseJsonWithin, with the limits of its kind below.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace acre {

struct JsonLimits {
    // Arrays and objects inside each other, the outermost counting 1.
    int maxDepth = 64;
    std::size_t maxBytes = std::size_t(1) << 20;

    // The limits of each kind of text from outside: what we write or serve is a handful of
    // levels deep and well below these sizes.
    static const JsonLimits kServerList;  // the remote configuration: 1 MiB
    static const JsonLimits kManifest;    // a resource manifest, one entry a file: 16 MiB
    static const JsonLimits kHostAnswer;  // a host answer, which may carry a record: 16 MiB
    static const JsonLimits kHttpAnswer;  // an answer to the game's own requests: 16 MiB
    static const JsonLimits kUiPackage;   // a UI package's description: 4 MiB
};

inline constexpr JsonLimits JsonLimits::kServerList{64, std::size_t(1) << 20};
inline constexpr JsonLimits JsonLimits::kManifest{64, std::size_t(16) << 20};
inline constexpr JsonLimits JsonLimits::kHostAnswer{64, std::size_t(16) << 20};
inline constexpr JsonLimits JsonLimits::kHttpAnswer{64, std::size_t(16) << 20};
inline constexpr JsonLimits JsonLimits::kUiPackage{64, std::size_t(4) << 20};

// The value of `text`, or nullopt with `why` saying what is wrong ("is not valid JSON", "is
// nested deeper than 64 levels", "is larger than 1048576 bytes").
std::optional<nlohmann::json> parseJsonWithin(std::string_view text, const JsonLimits& limits,
                                              std::string& why);

}  // namespace acre
