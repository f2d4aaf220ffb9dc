// Base of the generated table modules Cfg2Profile_<table>: holds the table's reader, the key
// list (read on first use) and the rows converted so far. A row is converted into a record
// at most once: "key" and the key column hold the key, then one field per column.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/TableColumn.h"
#include "platform/TableReader.h"

namespace acre {

class TableModule {
  public:
    // `columns` is kept by reference: it must outlive the module (each module's static list).
    TableModule(std::string tableName, const std::vector<TableColumn>& columns);
    virtual ~TableModule() = default;
    TableModule(const TableModule&) = delete;
    TableModule& operator=(const TableModule&) = delete;

    const std::string& tableName() const { return name_; }
    const std::vector<TableColumn>& columns() const { return columns_; }

    // Keeps `reader` when its columns are exactly this module's. Otherwise (or for a null
    // reader) logs why, keeps nothing and returns false: the table then reads as empty.
    bool initData(std::unique_ptr<TableReader> reader);

    // Every row key in stored order; read once, then cached.
    const std::vector<TableNumber>& getKeyList();
    // The row record of `key`, or nullptr when the table has no such row. The record lives as
    // long as the module.
    const nlohmann::json* getRowData(TableNumber key);
    // The rows converted so far, by key (empty before the first conversion).
    const std::map<TableNumber, nlohmann::json>& getAllData() const { return rows_; }

  protected:
    // A column of the row `key`; "" or 0 when the row is missing.
    const std::string& text(TableNumber key, const char* column);
    TableNumber number(TableNumber key, const char* column);

  private:
    std::string name_;
    const std::vector<TableColumn>& columns_;
    std::unique_ptr<TableReader> reader_;
    std::optional<std::vector<TableNumber>> keys_;
    std::map<TableNumber, nlohmann::json> rows_;
};

// The table module of a table name, or nullptr when no module reads that table. Generated
// from the table sources' columns.
std::unique_ptr<TableModule> makeTableModule(const std::string& name);
// The names of every table that has a module, in the order of the table list. Generated too.
const std::vector<std::string>& tableModuleNames();

}  // namespace acre
