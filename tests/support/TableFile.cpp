/*
 * Adds every row to the writer before touching the disk, so a refused row returns before the
 * config directory is made or writeFile is called.
 */
#include "support/TableFile.h"

#include "platform/TableWriter.h"

namespace acre::test {

bool writeTableFile(const std::filesystem::path& dir, const std::string& name,
                    const std::vector<TableColumn>& columns,
                    const std::vector<std::pair<TableNumber, std::vector<TableValue>>>& rows,
                    std::string* error) {
    TableWriter writer(columns);
    for (const auto& [key, values] : rows)
        if (!writer.addRow(key, values, error)) return false;
    // Must come before writeFile, whose path lies in this directory; one that exists already is no
    // error.
    std::filesystem::create_directories(dir / "config");
    return writer.writeFile((dir / "config" / (name + ".bin")).string(), error);
}

}  // namespace acre::test
