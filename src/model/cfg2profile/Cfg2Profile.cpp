/*
 * Finds, opens and keeps the configuration tables, choosing for each between the common folder and
 * the branch's. The constructor settles the set of replaced tables, and every later opening
 * consults it. Lookups by name or by type end in the same open(), which stores the module under
 * its table name, so a table is read once. A file that fails is recorded, and its module is kept
 * all the same.
 */
#include "model/cfg2profile/Cfg2Profile.h"

#include "framework/GameConfig.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace acre {
namespace {

const std::vector<TableColumn> kOverrideColumns = {{"ID", ColumnKind::Number},
                                                   {"Table", ColumnKind::Text}};

}  // namespace

Cfg2Profile::Cfg2Profile() : branch_(configString("BRANCH", "res")) {
    const auto& files = Service<FileSystem>::get();
    // Returning here leaves the override set empty, so every table comes from the common folder. A
    // branch without a config folder is accepted silently; a folder without its list is logged
    // below.
    if (branch_ == "res" ||
        !files.isDirectoryExist(files.fullPathForFilename("config/" + branch_))) {
        return;
    }
    const std::string relative = "config/" + branch_ + "/Cfg2Profile_All.bin";
    const std::string path = files.fullPathForFilename(relative);
    if (path.empty()) {
        Log::error("tables: branch {} has a config folder but no {}", branch_, relative);
        return;
    }
    auto reader = TableReader::open(path);
    if (!reader) return;
    if (reader->columns() != kOverrideColumns) {
        Log::error("tables: {} has the columns [{}], expected [{}]", path,
                   describeColumns(reader->columns()), describeColumns(kOverrideColumns));
        return;
    }
    for (TableNumber key : reader->readKeys()) {
        reader->seek(key);
        // The key is the ID column, so the first text read after seek is the table name. A name
        // listed twice is stored once.
        overrides_.emplace(reader->readText());
    }
}

TableModule* Cfg2Profile::getTable(const std::string& name) {
    if (auto it = modules_.find(name); it != modules_.end()) return it->second.get();
    // A name without a module is not remembered, so asking again logs again.
    auto module = makeTableModule(name);
    if (!module) {
        Log::error("tables: no table module reads {}", name);
        return nullptr;
    }
    return &open(std::move(module));
}

void Cfg2Profile::openAll() {
    for (const std::string& name : tableModuleNames()) getTable(name);
}

TableModule& Cfg2Profile::open(std::unique_ptr<TableModule> module) {
    const std::string name = module->tableName();
    const std::string relative =
        isOverridden(name) ? "config/" + branch_ + "/" + name + ".bin" : "config/" + name + ".bin";
    const std::string path = Service<FileSystem>::get().fullPathForFilename(relative);
    if (path.empty()) Log::error("tables: {} is in no search path", relative);
    // An empty path is tested first, so the reader is not asked to open it.
    if (path.empty() || !module->initData(TableReader::open(path))) unreadable_.push_back(relative);
    auto& slot = modules_[name];
    // Stored even after a failed read, so the next lookup finds the empty table instead of trying
    // the file again. The map owns the module through a pointer, so the returned reference stays
    // valid as more tables are added.
    slot = std::move(module);
    return *slot;
}

}  // namespace acre
