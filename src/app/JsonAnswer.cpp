#include "app/JsonAnswer.h"

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace acre {

std::optional<nlohmann::json> decodeJsonObject(const std::optional<std::string>& body,
                                               const std::string& what,
                                               const LauncherHooks& hooks) {
    if (!body) {
        Log::error("{}: no answer", what);
        return std::nullopt;
    }
    nlohmann::json decoded = nlohmann::json::parse(*body, nullptr, false);
    if (decoded.is_object()) return decoded;
    std::string error =
        fmt::format("{}: {}", what, decoded.is_discarded() ? "not JSON" : "not a JSON object");
    Log::error("{}", error);
    hooks.reportError(error);
    return std::nullopt;
}

}  // namespace acre
