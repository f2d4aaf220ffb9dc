/*
 * Turns a column kind, or a list of columns, into the words shown in messages; an empty list gives
 * an empty string.
 */
#include "platform/TableColumn.h"

namespace acre {

const char* columnKindName(ColumnKind kind) {
    return kind == ColumnKind::Text ? "text" : "number";
}

std::string describeColumns(const std::vector<TableColumn>& columns) {
    std::string out;
    for (const auto& column : columns) {
        if (!out.empty()) out += ", ";
        out += column.name + ":" + columnKindName(column.kind);
    }
    return out;
}

}  // namespace acre
