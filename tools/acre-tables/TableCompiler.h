// Table sources to table files and back. A source is a CSV file: the first row names the
// columns, the second gives each column's kind ("number" or "text"), every further row is one
// table row; the first column is the row key and is a number. docs/tables.md has the details.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/TableColumn.h"
#include "platform/TableReader.h"

namespace acre::tables {

struct CompileResult {
    std::vector<TableColumn> columns;
    std::string bytes;  // the table file
    // "source:line:column: what" when the source is bad (then `bytes` is empty); the column
    // counts fields of the CSV record from 1.
    std::string error;
};

CompileResult compileTable(std::string_view csv, const std::string& sourceName);

// The source text of a table file: compileTable of it gives the same file again.
std::string dumpTable(TableReader& reader);

}  // namespace acre::tables
