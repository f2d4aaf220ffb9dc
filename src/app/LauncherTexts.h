// The launcher's texts (status line and alerts), by key, with the host environment's text
// table `localType` replacing any of them when the remote configuration is merged.
#pragma once

#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace acre {

class LauncherTexts {
  public:
    // The text for `key`; the key itself when there is none.
    static std::string get(const std::string& key);
    // The text for `key` with each "%s" replaced by the next of `args`.
    static std::string format(const std::string& key, std::initializer_list<std::string> args);

    // The host environment's `localType` table: an object of key to text. Null removes it.
    static void setLocalType(nlohmann::json table);
    // Applies `localType`, when one is set, over the texts (run at the merge).
    static void applyLocalType();
    // Back to the built-in texts and no `localType`.
    static void reset();
};

}  // namespace acre
