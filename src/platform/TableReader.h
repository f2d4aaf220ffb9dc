// Reads a table file (layout in TableFormat.h). Opening checks the whole file once (size of
// every part, CRC, every column entry, the key index and every text's offset, length and
// UTF-8), so a truncated or corrupt file is refused with a message naming it and reads after
// a successful open never leave the file's bytes.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TableColumn.h"

namespace acre {

class TableReader {
  public:
    // Opens and checks `path`. Returns nullptr when the file is missing, truncated or corrupt;
    // the reason, with the path, is logged and, when `error` is given, stored there.
    static std::unique_ptr<TableReader> open(const std::string& path, std::string* error = nullptr);
    // Checks `bytes` as a table file called `name` in messages; nullptr and `error` set when
    // they are not one. Logs nothing.
    static std::unique_ptr<TableReader> fromBytes(std::string bytes, std::string name,
                                                  std::string* error);

    const std::string& name() const { return name_; }
    // Column 0 is the key column (a number column).
    const std::vector<TableColumn>& columns() const { return columns_; }
    std::size_t rowCount() const { return keys_.size(); }
    // Every row key in stored row order.
    const std::vector<TableNumber>& readKeys() const { return keys_; }

    // Positions at the first value after the key of the row `key`: true when the row exists.
    // When it does not, the position is cleared and reads give fallbacks.
    bool seek(TableNumber key);
    // The next value of the current row, advancing the position. Reading past the row's end,
    // without a position or of the wrong kind logs an error and gives "" or 0.
    std::string_view readText();
    TableNumber readNumber();

  private:
    TableReader() = default;
    // Position of the next cell to read, or nullptr with no position.
    const char* nextCell(ColumnKind kind);

    std::string name_;
    std::string bytes_;
    std::vector<TableColumn> columns_;
    std::vector<TableNumber> keys_;
    std::vector<std::uint32_t> byKey_;  // row numbers ordered by key
    std::size_t cellsStart_ = 0;
    std::size_t poolStart_ = 0;
    std::size_t row_ = 0;
    std::size_t column_ = 0;  // next column to read; 0 = no position
};

}  // namespace acre
