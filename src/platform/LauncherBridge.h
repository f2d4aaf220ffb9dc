// The launcher's own way into the host SDK, apart from the game's bridge (HostTransport), so
// that what the launcher sends never reaches the game's answer dispatch. On a phone it is the
// host SDK's static entry point "callSdkMethod" (method name and arguments); the result is
// not used. The desktop has no host SDK there: a call is only logged.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace acre {

class LauncherBridge {
  public:
    virtual ~LauncherBridge() = default;

    // Sends `method` with `args` (an object) to the host SDK.
    virtual void callSdkMethod(const std::string& method, const nlohmann::json& args);

    static std::unique_ptr<LauncherBridge> makeDefault();
};

}  // namespace acre
