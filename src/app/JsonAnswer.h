// Decoding a launcher answer (server list, manifest) that must be a JSON object.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "app/LauncherHooks.h"
#include "platform/JsonLimits.h"

namespace acre {

// The object in `body`; nothing when there was no body, or it is not a JSON object within
// `limits`. The failure is logged with `what`, and a body that fails to decode also goes to
// the crash reporter through `hooks.reportError` (which must be set).
std::optional<nlohmann::json> decodeJsonObject(const std::optional<std::string>& body,
                                               const std::string& what, const JsonLimits& limits,
                                               const LauncherHooks& hooks);

}  // namespace acre
