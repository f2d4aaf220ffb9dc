#include "platform/JsonLimits.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace acre {

std::optional<nlohmann::json> parseJsonWithin(std::string_view text, const JsonLimits& limits,
                                              std::string& why) {
    using nlohmann::json;
    if (text.size() > limits.maxBytes) {
        why = fmt::format("is larger than {} bytes", limits.maxBytes);
        return std::nullopt;
    }
    bool tooDeep = false;
    // `depth` is the number of enclosing containers; what lies beyond the limit is dropped
    // as it is read, so nothing deep is ever built.
    auto withinDepth = [&](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start ||
             event == json::parse_event_t::array_start) &&
            depth >= limits.maxDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    };
    json value = json::parse(text, withinDepth, /*allow_exceptions=*/false);
    if (value.is_discarded()) {
        why = "is not valid JSON";
        return std::nullopt;
    }
    if (tooDeep) {
        why = fmt::format("is nested deeper than {} levels", limits.maxDepth);
        return std::nullopt;
    }
    return value;
}

}  // namespace acre
