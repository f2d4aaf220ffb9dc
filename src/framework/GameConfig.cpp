#include "framework/GameConfig.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/Url.h"

namespace acre {
namespace {

std::string& resourceFolderSlot() {
    static std::string folder = [] {
        const char* env = std::getenv("ACRE_RES_DIR");
        return std::string(env && *env ? env : "res");
    }();
    return folder;
}

}  // namespace

void setResourceFolder(const std::string& folder) {
    resourceFolderSlot() = folder;
    nlohmann::json defaults = defaultGameConfig();
    gameConfig()["resources"] = defaults["resources"];
    gameConfig()["HOSTS"] = defaults["HOSTS"];
}

std::string resourceFolder() {
    return resourceFolderSlot();
}

nlohmann::json defaultGameConfig() {
    // The bundled server: one folder, named four times because the record holds four hosts.
    const std::string bundled = Url::fileUrl(resourceFolder() + "/server");
    return {
        {"AppVersion", "0.0.0"},
        {"BundleID", "com.acre.farm"},
        {"BRANCH", "res"},
        {"CHECKUPDATE", true},
        {"LOCALETYPE", "zh_CN"},
        {"resversion", "0.0.0.0"},
        {"resources", bundled},
        {"HOSTS", {bundled, bundled, bundled, bundled}},
        // Avatar shown until the host's profile gives one. It is stored in the player record,
        // so it names a shipped resource ("res://" + a search-path name), not a folder of
        // this installation.
        {"DefaultHeadUrl", "res://ui/Common/img/avatar_default.svg"},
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
