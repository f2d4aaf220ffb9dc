// Writes a configuration table of a test's own as "<dir>/config/<name>.bin", where the table
// registry finds it before the shipped one when `dir` is the first search path.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/TableColumn.h"

namespace acre::test {

// False, with the reason in `error`, when a row does not fit the columns or the file cannot
// be written.
bool writeTableFile(const std::filesystem::path& dir, const std::string& name,
                    const std::vector<TableColumn>& columns,
                    const std::vector<std::pair<TableNumber, std::vector<TableValue>>>& rows,
                    std::string* error);

}  // namespace acre::test
