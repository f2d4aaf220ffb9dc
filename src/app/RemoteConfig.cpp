#include "app/RemoteConfig.h"

#include <nlohmann/json.hpp>

#include "app/JsonAnswer.h"
#include "app/LauncherTexts.h"
#include "app/VersionCompare.h"
#include "framework/GameConfig.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/Service.h"

namespace acre {

std::shared_ptr<RemoteConfig> RemoteConfig::create(LauncherHooks hooks, std::string localVersion,
                                                   std::function<void()> checkResources) {
    return std::shared_ptr<RemoteConfig>(
        new RemoteConfig(std::move(hooks), std::move(localVersion), std::move(checkResources)));
}

RemoteConfig::RemoteConfig(LauncherHooks hooks, std::string localVersion,
                           std::function<void()> checkResources)
    : hooks_(std::move(hooks).completed()),
      localVersion_(std::move(localVersion)),
      checkResources_(std::move(checkResources)) {}

std::string RemoteConfig::listUrl(const std::string& host) {
    return host + "/arealist_" + configString("BundleID") + "_" + configString("AppVersion") +
           ".xml";
}

void RemoteConfig::later(double seconds, void (RemoteConfig::*step)()) {
    hooks_.schedule(seconds, [weak = weak_from_this(), step] {
        if (auto self = weak.lock()) ((*self).*step)();
    });
}

void RemoteConfig::run() {
    if (auto identity = hooks_.appIdentity()) {
        gameConfig()["BundleID"] = identity->bundleId;
        gameConfig()["AppVersion"] = identity->appVersion;
    } else {
        Log::info("no GameUtils");
    }
    const nlohmann::json& hosts = gameConfig()["HOSTS"];
    int count = hosts.is_array() ? static_cast<int>(hosts.size()) : 0;
    if (hostIndex_ < 1 || hostIndex_ > count) {
        // No such host (HOSTS is empty, or was replaced by a shorter list): the round is over.
        Log::error("gameConfig HOSTS has no host {} of {}", hostIndex_, count);
        hostIndex_ = count;
        return fail();
    }
    const nlohmann::json& host = hosts[static_cast<size_t>(hostIndex_ - 1)];
    if (!host.is_string()) {
        Log::error("gameConfig HOSTS[{}] is not an address", hostIndex_);
        return fail();
    }
    HttpRequest request;
    request.url = listUrl(host.get<std::string>());
    Log::info("server list {} (host {})", request.url, hostIndex_);
    Service<HttpClient>::get().send(
        request,
        [weak = weak_from_this()](const HttpResponse& response) {
            if (auto self = weak.lock()) self->onAnswer(response.body);
        },
        weak_from_this());
}

void RemoteConfig::onAnswer(const std::optional<std::string>& body) {
    auto decoded = decodeJsonObject(body, fmt::format("server list from host {}", hostIndex_),
                                    JsonLimits::kServerList, hooks_);
    if (!decoded) return fail();
    for (const auto& [key, value] : decoded->items()) gameConfig()[key] = value;
    LauncherTexts::applyLocalType();
    decide();
}

void RemoteConfig::fail() {
    ++hostIndex_;
    const nlohmann::json& hosts = gameConfig()["HOSTS"];
    int count = hosts.is_array() ? static_cast<int>(hosts.size()) : 0;
    if (hostIndex_ <= count) return later(1.0, &RemoteConfig::run);
    hooks_.alert(LauncherTexts::get("NETWORK_ERROR_INFO"),
                 LauncherTexts::get("NETWORK_ERROR_TITLE"), {LauncherTexts::get("RETRY")},
                 [weak = weak_from_this()](int) {
                     if (auto self = weak.lock()) {
                         self->hostIndex_ = 1;
                         self->later(1.0, &RemoteConfig::run);
                     }
                 });
}

void RemoteConfig::decide() {
    const nlohmann::json& config = gameConfig();
    auto upgrade = config.find("upgrade");
    // Anything but absent, null or false asks for the upgrade.
    if (upgrade != config.end() && !upgrade->is_null() && *upgrade != false) {
        return showUpgradePrompt();
    }
    std::string offered = configString("resversion");
    if (configBool("CHECKUPDATE") && versionCompareHandle(offered, localVersion_) > 0) {
        Log::info("resources {} offered, local {}: checking", offered, localVersion_);
        hooks_.showStatus(LauncherTexts::get("CHECK_UPDATE"));
        return checkResources_();
    }
    gameConfig()["resversion"] = localVersion_;
    hooks_.startGame();
}

void RemoteConfig::showUpgradePrompt() {
    std::string url = configString("upgradeUrl");
    hooks_.alert(configString("upgradeDesc"),
                 configString("upgradeTitle", LauncherTexts::get("UPGRADETITLE")),
                 {LauncherTexts::get("DOWNLOAD"), LauncherTexts::get("EXIT")},
                 [hooks = hooks_, url](int button) {
                     if (button != 0) return hooks.exitProcess();
                     hooks.schedule(0.0, [hooks, url] {
                         hooks.openUrl(url);
                         hooks.schedule(1.0, hooks.exitProcess);
                     });
                 });
}

}  // namespace acre
