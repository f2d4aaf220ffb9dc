// What a configuration table is made of: columns with a name and a kind, rows keyed by a whole
// number. Shared by the table reader, the table writer and the table modules.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace acre {

using TableNumber = std::int64_t;

// The numbers are those stored in table files: 0 text, 1 number.
enum class ColumnKind : std::uint8_t { Text = 0, Number = 1 };

struct TableColumn {
    std::string name;
    ColumnKind kind;
    bool operator==(const TableColumn&) const = default;
};

// One cell: a number for a number column, a UTF-8 text for a text column.
using TableValue = std::variant<TableNumber, std::string>;

const char* columnKindName(ColumnKind kind);  // "text" or "number"
// "PlaceID:number, Name:text, ..." for error messages.
std::string describeColumns(const std::vector<TableColumn>& columns);

}  // namespace acre
