/*
 * Collects rows in memory and serializes them into one table file image. addRow() checks a row
 * against the columns before storing any of it, so bytes() can write the rows without checking
 * them again. bytes() builds the body ahead of the header, because the header carries the pool
 * size and the checksum of the body.
 */
#include "platform/TableWriter.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <numeric>
#include <unordered_map>

#include "platform/TableFormat.h"
#include "platform/Utf8.h"

namespace acre {
namespace {

void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void putI64(std::string& out, TableNumber v) {
    const auto u = static_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// Text pool with identical texts stored once.
class Pool {
  public:
    // Returns offset and length. The offset is taken before the text is appended, so it is where
    // the text will start; adding "ab", "cd", "ab" gives (0, 2), (2, 2), (0, 2).
    std::pair<std::uint32_t, std::uint32_t> add(const std::string& text) {
        auto [it, fresh] = offsets_.try_emplace(text, static_cast<std::uint32_t>(bytes_.size()));
        if (fresh) bytes_ += text;
        return {it->second, static_cast<std::uint32_t>(text.size())};
    }
    const std::string& bytes() const { return bytes_; }

  private:
    std::unordered_map<std::string, std::uint32_t> offsets_;
    std::string bytes_;
};

}  // namespace

TableWriter::TableWriter(std::vector<TableColumn> columns) : columns_(std::move(columns)) {}

bool TableWriter::addRow(TableNumber key, std::vector<TableValue> values, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (keySet_.count(key)) return fail("duplicate key " + std::to_string(key));
    if (values.size() + 1 != columns_.size()) {
        return fail("expected " + std::to_string(columns_.size() - 1) +
                    " values after the key, got " + std::to_string(values.size()));
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto& column = columns_[i + 1];
        const auto* text = std::get_if<std::string>(&values[i]);
        if ((column.kind == ColumnKind::Text) != (text != nullptr)) {
            return fail("column " + column.name + " holds a " + columnKindName(column.kind));
        }
        // TableReader refuses a whole file over one invalid text, so it is stopped here, where the
        // column can be named.
        if (text && !isValidUtf8(*text)) return fail("column " + column.name + ": not UTF-8");
    }
    // Reached only when all checks have passed. keys_ and rows_ stay parallel: entry i of both
    // belongs to row i.
    keys_.push_back(key);
    keySet_.insert(key);
    rows_.push_back(std::move(values));
    return true;
}

std::string TableWriter::bytes() const {
    using namespace table_format;
    Pool pool;
    std::string body;
    // The parts must follow the order in which the reader computes their offsets, since the file
    // stores no section offsets.
    for (const auto& column : columns_) {
        body.push_back(static_cast<char>(column.kind));
        auto [offset, length] = pool.add(column.name);
        putU32(body, offset);
        putU32(body, length);
    }
    for (auto key : keys_) putI64(body, key);
    std::vector<std::uint32_t> order(keys_.size());
    std::iota(order.begin(), order.end(), 0u);
    // Sorts row numbers and leaves the rows in place: keys 7, -2 give 1, 0. addRow() admits no
    // duplicate, so the keys rise strictly as the reader demands.
    std::sort(order.begin(), order.end(), [&](auto a, auto b) { return keys_[a] < keys_[b]; });
    for (auto row : order) putU32(body, row);
    for (const auto& row : rows_) {
        for (const auto& value : row) {
            if (const auto* text = std::get_if<std::string>(&value)) {
                auto [offset, length] = pool.add(*text);
                putU32(body, offset);
                putU32(body, length);
            } else {
                putI64(body, std::get<TableNumber>(value));
            }
        }
    }
    // The pool goes last because it keeps growing until the last cell has been written.
    body += pool.bytes();

    std::string out(kMagic, sizeof kMagic);
    putU32(out, kVersion);
    putU32(out, static_cast<std::uint32_t>(columns_.size()));
    putU32(out, static_cast<std::uint32_t>(keys_.size()));
    putU32(out, static_cast<std::uint32_t>(pool.bytes().size()));
    putU32(out, static_cast<std::uint32_t>(
                    crc32_z(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
    return out + body;
}

bool TableWriter::writeFile(const std::string& path, std::string* error) const {
    const std::string data = bytes();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace acre
