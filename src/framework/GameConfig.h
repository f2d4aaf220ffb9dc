// The global configuration record `gameConfig`: built-in defaults, then the remote
// configuration merged into it key by key. A missing key reads as absent (false).
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace acre {

// The record, created with the defaults on first use.
nlohmann::json& gameConfig();
// Back to the built-in defaults (start-up and tests).
void resetGameConfig();
// The built-in defaults alone.
nlohmann::json defaultGameConfig();

// The folder of the shipped resources (absolute or relative to the working folder; "res" by
// default, or $ACRE_RES_DIR). The built-in HOSTS and resources are file:// addresses of its
// "server" folder, the bundled offline server, so the game starts with no network. Setting it
// rebuilds those defaults in the record.
void setResourceFolder(const std::string& folder);
std::string resourceFolder();

// Typed reads that treat a missing or wrongly typed key as absent.
bool configBool(const std::string& key);
std::string configString(const std::string& key, const std::string& fallback = "");

}  // namespace acre
