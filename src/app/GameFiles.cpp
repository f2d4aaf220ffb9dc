/*
 * Opens the tables and then the window packages, stopping at the first failure and returning its
 * path.
 */
#include "app/GameFiles.h"

#include "framework/ModuleConfig.h"
#include "model/cfg2profile/Cfg2Profile.h"
#include "ui/UIPackage.h"

namespace acre {

std::optional<std::string> GameFiles::firstUnreadable() {
    Cfg2Profile& tables = Service<Cfg2Profile>::get();
    tables.openAll();
    // Tables come first: with several files broken, only the first table is named.
    if (!tables.unreadableFiles().empty()) return tables.unreadableFiles().front();
    for (const auto& [group, item] : {std::pair{"Main", "MainGame"}, {"Guide", "GuideLayer"}}) {
        const ConfigVO* window = ModuleConfig::get().entry(group, item);
        // A window without a registry entry is reported as its group's package, such as
        // "ui/Main/package.json".
        if (!window) return "ui/" + std::string(group) + "/package.json";
        for (const std::string& name : window->packageNames)
            if (!UIPackage::addPackage("ui/" + name)) return "ui/" + name + "/package.json";
    }
    return std::nullopt;
}

}  // namespace acre
