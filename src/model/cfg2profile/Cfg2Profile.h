// The registry of configuration tables: opens a table's file and module on first use and
// keeps both for the run. A resource branch other than "res" may replace tables: its folder
// "config/<branch>/" then holds the override list Cfg2Profile_All (columns ID, Table) naming
// the tables it replaces, and those tables are read from that folder.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/cfg2profile/TableModule.h"
#include "platform/Service.h"

namespace acre {

class Cfg2Profile {
  public:
    // Decides the branch overrides once, from BRANCH of the game configuration. Table files
    // are found through the search paths of Service<FileSystem>.
    Cfg2Profile();
    static std::unique_ptr<Cfg2Profile> makeDefault() { return std::make_unique<Cfg2Profile>(); }

    // The module of the table `name`, opened on first use; nullptr (logged) when no module
    // reads that table. A missing or bad table file is logged and the table reads as empty.
    TableModule* getTable(const std::string& name);
    // The same for a module type, e.g. table<Cfg2Profile_Farm_Plant>().
    template <class T>
    T& table() {
        if (auto it = modules_.find(T::kTableName); it != modules_.end()) {
            return static_cast<T&>(*it->second);
        }
        return static_cast<T&>(open(std::make_unique<T>()));
    }

    // Opens every table that has a module (the game needs each before it starts).
    void openAll();
    // The file ("config/Farm_Plant.bin") of every table opened so far that could not be
    // read: missing, refused by the reader (size, checksum, layout) or with other columns
    // than its module's. Such a table reads as empty.
    const std::vector<std::string>& unreadableFiles() const { return unreadable_; }

    const std::string& branch() const { return branch_; }
    // True when the branch replaces the table `name`.
    bool isOverridden(const std::string& name) const { return overrides_.count(name) > 0; }

  private:
    TableModule& open(std::unique_ptr<TableModule> module);

    std::string branch_;
    std::set<std::string> overrides_;
    std::map<std::string, std::unique_ptr<TableModule>, std::less<>> modules_;
    std::vector<std::string> unreadable_;
};

// The registry's table module of type T (Service<Cfg2Profile>).
template <class T>
T& cfgTable() {
    return Service<Cfg2Profile>::get().table<T>();
}

}  // namespace acre
