/*
 * Logs each launcher call with its arguments at debug level and sends nothing; a bridge that
 * reaches an SDK overrides callSdkMethod().
 */
#include "platform/LauncherBridge.h"

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace acre {

void LauncherBridge::callSdkMethod(const std::string& method, const nlohmann::json& args) {
    Log::debug("launcher host call {} {} (no host SDK here)", method, args.dump());
}

std::unique_ptr<LauncherBridge> LauncherBridge::makeDefault() {
    // Phone builds choose their bridge here.
    return std::make_unique<LauncherBridge>();
}

}  // namespace acre
