/*
 * Turns the body of a launcher answer into a JSON object or nothing, keeping apart a missing body,
 * text the limited parser rejects and JSON of another type.
 */
#include "app/JsonAnswer.h"

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace acre {

std::optional<nlohmann::json> decodeJsonObject(const std::optional<std::string>& body,
                                               const std::string& what, const JsonLimits& limits,
                                               const LauncherHooks& hooks) {
    if (!body) {
        Log::error("{}: no answer", what);
        return std::nullopt;
    }
    std::string why;
    std::optional<nlohmann::json> decoded = parseJsonWithin(*body, limits, why);
    if (decoded && decoded->is_object()) return decoded;
    // A body of "[1]" decodes but is no object and gets the fixed wording; otherwise `why` holds
    // the parser's reason.
    std::string error = fmt::format("{} {}", what, decoded ? "is not a JSON object" : why);
    Log::error("{}", error);
    hooks.reportError(error);
    return std::nullopt;
}

}  // namespace acre
