#include "framework/GameConfig.h"

namespace acre {

nlohmann::json defaultGameConfig() {
    return {
        {"AppVersion", "0.0.0"},
        {"BundleID", "com.acre.farm"},
        {"BRANCH", "res"},
        {"CHECKUPDATE", true},
        {"LOCALETYPE", "zh_CN"},
        {"resversion", "0.0.0.0"},
        // The bundled server list and resources, so a fresh machine starts with no network;
        // the launcher resolves "bundle://" against the resource folder it finds at start.
        {"resources", "bundle://server/resources"},
        {"HOSTS",
         {"bundle://server/hosts/1", "bundle://server/hosts/2", "bundle://server/hosts/3",
          "bundle://server/hosts/4"}},
        // Avatar shown until the host's profile gives one.
        {"DefaultHeadUrl", "bundle://server/head/default.png"},
    };
}

nlohmann::json& gameConfig() {
    static nlohmann::json config = defaultGameConfig();
    return config;
}

void resetGameConfig() {
    gameConfig() = defaultGameConfig();
}

bool configBool(const std::string& key) {
    const auto& config = gameConfig();
    auto it = config.find(key);
    return it != config.end() && it->is_boolean() && it->get<bool>();
}

std::string configString(const std::string& key, const std::string& fallback) {
    const auto& config = gameConfig();
    auto it = config.find(key);
    return it != config.end() && it->is_string() ? it->get<std::string>() : fallback;
}

}  // namespace acre
