/*
 * Serves table rows from a reader as JSON records, converted one at a time on demand. initData has
 * to hand over a matching reader first; getRowData then seeks a row, reads its fields and keeps
 * the record, and text() and number() pick single fields out of that record. Without a reader the
 * same calls give an empty key list, nullptr, "" or 0 instead of failing.
 */
#include "model/cfg2profile/TableModule.h"

#include "platform/Log.h"

namespace acre {

TableModule::TableModule(std::string tableName, const std::vector<TableColumn>& columns)
    : name_(std::move(tableName)), columns_(columns) {}

bool TableModule::initData(std::unique_ptr<TableReader> reader) {
    if (!reader) {
        Log::error("table {}: no table file, the table reads as empty", name_);
        return false;
    }
    if (reader->columns() != columns_) {
        Log::error(
            "table {}: file {} has the columns [{}], the game reads [{}]; the table reads "
            "as empty",
            name_, reader->name(), describeColumns(reader->columns()), describeColumns(columns_));
        return false;
    }
    reader_ = std::move(reader);
    return true;
}

const std::vector<TableNumber>& TableModule::getKeyList() {
    // The list is cached even when there is no reader, so asking before initData would fix it as
    // empty for the life of the module.
    if (!keys_) keys_ = reader_ ? reader_->readKeys() : std::vector<TableNumber>{};
    return *keys_;
}

const nlohmann::json* TableModule::getRowData(TableNumber key) {
    if (auto it = rows_.find(key); it != rows_.end()) return &it->second;
    // A missing key is not remembered; asking for it again seeks again.
    if (!reader_ || !reader_->seek(key)) return nullptr;
    nlohmann::json record = nlohmann::json::object();
    record["key"] = key;
    record[columns_[0].name] = key;
    // The key is already known, so reading starts at column 1. The read calls name no column: they
    // must follow the column order, and skipping one would shift every later field.
    for (std::size_t i = 1; i < columns_.size(); ++i) {
        if (columns_[i].kind == ColumnKind::Text) {
            record[columns_[i].name] = reader_->readText();
        } else {
            record[columns_[i].name] = reader_->readNumber();
        }
    }
    // A std::map does not move its entries, so the returned pointer stays valid while more rows
    // are added.
    return &rows_.emplace(key, std::move(record)).first->second;
}

const std::string& TableModule::text(TableNumber key, const char* column) {
    // Returned by reference, so it has to outlive the call.
    static const std::string empty;
    const nlohmann::json* row = getRowData(key);
    if (!row) return empty;
    auto it = row->find(column);
    return it != row->end() && it->is_string() ? it->get_ref<const std::string&>() : empty;
}

TableNumber TableModule::number(TableNumber key, const char* column) {
    const nlohmann::json* row = getRowData(key);
    if (!row) return 0;
    auto it = row->find(column);
    return it != row->end() && it->is_number_integer() ? it->get<TableNumber>() : 0;
}

}  // namespace acre
