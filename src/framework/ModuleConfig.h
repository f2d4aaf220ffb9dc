// The window registry: package name -> group of entries keyed by item name (first letter upper
// case). The default registry holds the entries generated from the UI packages
// (ModuleConfigAuto); ModuleConfigSeting adjusts them at start. Entries have stable addresses
// for the registry's life, so views and the window manager keep plain pointers to them.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "framework/ConfigVO.h"

namespace acre {

class ModuleConfig {
  public:
    struct Group {
        std::string packageName;
        std::map<std::string, std::unique_ptr<ConfigVO>> entries;
    };

    // The process-wide registry (Service<ModuleConfig>), created on first use.
    static ModuleConfig& get();
    // Filled with the generated entries.
    static std::unique_ptr<ModuleConfig> makeDefault();

    // Adds (or replaces the fields of) the entry `resName` of group `pkgName`; returns it.
    ConfigVO& add(ConfigVO entry);
    const Group* group(const std::string& packageName) const;
    // Quietly null when there is no such entry.
    ConfigVO* find(const std::string& packageName, const std::string& resName) const;
    // Logs "window registry has no X/Y" when there is none.
    ConfigVO* entry(const std::string& packageName, const std::string& resName) const;
    // The entry the extension factory binds an item to: its name with the first letter raised.
    ConfigVO* forItem(const std::string& packageName, const std::string& itemName) const;

    const std::map<std::string, Group>& groups() const { return groups_; }

  private:
    std::map<std::string, Group> groups_;
};

}  // namespace acre
