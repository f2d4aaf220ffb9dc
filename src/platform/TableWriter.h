// Builds a table file (layout in TableFormat.h) from columns and rows: used by the table
// compiler and by tests and benchmarks that need a table of their own.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "platform/TableColumn.h"

namespace acre {

class TableWriter {
  public:
    // `columns[0]` is the key column; it must be a number column.
    explicit TableWriter(std::vector<TableColumn> columns);

    // Appends a row after the rows added so far. `values` holds one value per column after the
    // key. Returns false and says why in `error` (the table stays as it was) for a duplicate
    // key, a wrong number of values, a value of the wrong kind or a text that is not UTF-8.
    bool addRow(TableNumber key, std::vector<TableValue> values, std::string* error);

    std::string bytes() const;
    // Writes bytes() to `path`, replacing the file; false with `error` set when that fails.
    bool writeFile(const std::string& path, std::string* error) const;

  private:
    std::vector<TableColumn> columns_;
    std::vector<TableNumber> keys_;
    std::unordered_set<TableNumber> keySet_;
    std::vector<std::vector<TableValue>> rows_;
};

}  // namespace acre
