// Reading JSON that comes from outside (a stored copy, a host answer) within a nesting and a
// size limit. The parser itself reads any depth without recursion, but copying, comparing or
// printing a value recurses once per level, so a value nested deeply enough would exhaust
// the stack later, far from where it entered.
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
};

// The value of `text`, or nullopt with `why` saying what is wrong ("is not valid JSON", "is
// nested deeper than 64 levels", "is larger than 1048576 bytes").
std::optional<nlohmann::json> parseJsonWithin(std::string_view text, const JsonLimits& limits,
                                              std::string& why);

}  // namespace acre
