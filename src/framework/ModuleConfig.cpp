/*
 * Stores the window entries in two levels of maps, by package and then by resource name. add is
 * the way in; find is the quiet lookup that entry (with an error log) and forItem (with an
 * adjusted name) build on.
 */
#include "framework/ModuleConfig.h"

#include "framework/ModuleConfigAuto.h"
#include "platform/Log.h"
#include "platform/Service.h"

namespace acre {

ModuleConfig& ModuleConfig::get() {
    return Service<ModuleConfig>::get();
}

std::unique_ptr<ModuleConfig> ModuleConfig::makeDefault() {
    auto config = std::make_unique<ModuleConfig>();
    ModuleConfigAuto::fill(*config);
    return config;
}

ConfigVO& ModuleConfig::add(ConfigVO entry) {
    Group& g = groups_[entry.pkgName];
    g.packageName = entry.pkgName;
    auto& slot = g.entries[entry.resName];
    // An existing entry is assigned in place, not reallocated, so pointers handed out earlier stay
    // valid and see the new fields.
    if (slot) {
        *slot = std::move(entry);
    } else {
        slot = std::make_unique<ConfigVO>(std::move(entry));
    }
    return *slot;
}

const ModuleConfig::Group* ModuleConfig::group(const std::string& packageName) const {
    auto it = groups_.find(packageName);
    return it == groups_.end() ? nullptr : &it->second;
}

ConfigVO* ModuleConfig::find(const std::string& packageName, const std::string& resName) const {
    const Group* g = group(packageName);
    if (!g) return nullptr;
    auto it = g->entries.find(resName);
    return it == g->entries.end() ? nullptr : it->second.get();
}

ConfigVO* ModuleConfig::entry(const std::string& packageName, const std::string& resName) const {
    ConfigVO* e = find(packageName, resName);
    if (!e) Log::error("window registry has no {}/{}", packageName, resName);
    return e;
}

ConfigVO* ModuleConfig::forItem(const std::string& packageName, const std::string& itemName) const {
    if (itemName.empty()) return nullptr;
    std::string key = itemName;
    // Only an ASCII lower-case first letter is raised: "bagItem" is looked up as "BagItem", while
    // "BagItem" and "_bag" stay as they are.
    if (key[0] >= 'a' && key[0] <= 'z') key[0] = static_cast<char>(key[0] - 'a' + 'A');
    return find(packageName, key);
}

}  // namespace acre
