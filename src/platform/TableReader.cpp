/*
 * Loads a table file into one string, checks it and then serves cells straight from those bytes.
 * open() reads the file and hands it to fromBytes(), which does the checking and fills the keys,
 * the key index and the two section offsets that later reads rely on. Reading works as a cursor
 * kept in the reader: seek() picks a row by its key, then readText() and readNumber() take one
 * cell after another through nextCell(). The calls must therefore follow the column order, and a
 * new seek() drops the old position.
 */
#include "platform/TableReader.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <unordered_set>

#include "platform/Log.h"
#include "platform/TableFormat.h"
#include "platform/Utf8.h"

namespace acre {
namespace {

// The cast to unsigned char keeps a byte of 0x80 or more from sign-extending over the higher
// bytes. Bytes 2C 01 00 00 give 300, whatever the machine's byte order or the alignment of `p`.
std::uint32_t getU32(const char* p) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(p[i])) << (8 * i);
    return v;
}

// Assembled unsigned and cast at the end, so the sign comes from the top byte: eight FF bytes give
// -1.
TableNumber getI64(const char* p) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= std::uint64_t(static_cast<unsigned char>(p[i])) << (8 * i);
    return static_cast<TableNumber>(v);
}

}  // namespace

std::unique_ptr<TableReader> TableReader::open(const std::string& path, std::string* error) {
    std::string why;
    std::unique_ptr<TableReader> reader;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "table " + path + ": cannot open the file";
    } else {
        std::string bytes;
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        in.seekg(0, std::ios::beg);
        // An empty file skips the read and is refused by fromBytes() as shorter than the header. A
        // failed tellg() gives -1, which the next test reports as a read error.
        if (size > 0) {
            bytes.resize(static_cast<std::size_t>(size));
            in.read(bytes.data(), size);
        }
        if (size < 0 || !in) {
            why = "table " + path + ": read error";
        } else {
            reader = fromBytes(std::move(bytes), path, &why);
        }
    }
    if (!reader) {
        Log::error("{}", why);
        if (error) *error = why;
    }
    return reader;
}

std::unique_ptr<TableReader> TableReader::fromBytes(std::string bytes, std::string name,
                                                    std::string* error) {
    using namespace table_format;
    auto fail = [&](const std::string& why) -> std::unique_ptr<TableReader> {
        if (error) *error = "table " + name + ": " + why;
        return nullptr;
    };
    const std::uint64_t size = bytes.size();
    if (size < kHeaderSize) {
        return fail("truncated: " + std::to_string(size) + " bytes, shorter than the header");
    }
    const char* data = bytes.data();
    if (std::memcmp(data, kMagic, sizeof kMagic) != 0) return fail("not a table file (bad magic)");
    const std::uint32_t version = getU32(data + 8);
    if (version != kVersion) {
        return fail("format version " + std::to_string(version) + ", this build reads " +
                    std::to_string(kVersion));
    }
    const std::uint64_t columnCount = getU32(data + 12);
    const std::uint64_t rowCount = getU32(data + 16);
    const std::uint64_t poolSize = getU32(data + 20);
    if (columnCount < 1 || columnCount > kMaxColumns) {
        return fail("corrupt: " + std::to_string(columnCount) + " columns");
    }
    // Sums are made in 64 bits: with 32-bit counts and at most kMaxColumns columns none can wrap,
    // so the comparison with the real size holds. With 3 columns and 2 rows the keys start at 28 +
    // 27 = 55, the index at 71, the cells at 79 and the pool at 111.
    const std::uint64_t columnsStart = kHeaderSize;
    const std::uint64_t keysStart = columnsStart + columnCount * kColumnEntrySize;
    const std::uint64_t indexStart = keysStart + rowCount * 8;
    const std::uint64_t cellsStart = indexStart + rowCount * 4;
    const std::uint64_t poolStart = cellsStart + rowCount * (columnCount - 1) * kCellSize;
    const std::uint64_t expected = poolStart + poolSize;
    // Must come before anything past the header is read. It also ties the row count to bytes that
    // exist, so the reserve() calls below cannot be driven to a huge size by the header alone.
    if (size < expected) {
        return fail("truncated: " + std::to_string(size) + " bytes, the header announces " +
                    std::to_string(expected));
    }
    if (size > expected) {
        return fail("corrupt: " + std::to_string(size - expected) + " bytes after the end");
    }
    const auto crc = crc32_z(0, reinterpret_cast<const Bytef*>(data + kHeaderSize),
                             static_cast<std::size_t>(size - kHeaderSize));
    if (crc != getU32(data + 24)) return fail("corrupt: checksum mismatch");

    // The pool is checked as UTF-8 once; a text is then valid when it starts and ends on
    // character boundaries.
    const std::string_view pool(data + poolStart, poolSize);
    if (!isValidUtf8(pool)) return fail("corrupt: the text pool is not UTF-8");
    // The end of the pool is tested first because pool[at] would lie outside it there; this also
    // admits an empty text at the very end.
    auto boundary = [&](std::uint64_t at) {
        return at == poolSize || !isUtf8Continuation(pool[at]);
    };
    // A text of the pool; false when its bounds are bad.
    auto poolText = [&](const char* entry, std::string_view* out) {
        const std::uint64_t offset = getU32(entry);
        const std::uint64_t length = getU32(entry + 4);
        // Both values are widened to 64 bits, so their sum cannot wrap round to a small number. In
        // a pool holding the two bytes C3 A9, a text at offset 1 is refused because A9 continues a
        // character.
        if (offset + length > poolSize || !boundary(offset) || !boundary(offset + length)) {
            return false;
        }
        *out = pool.substr(offset, length);
        return true;
    };

    std::unique_ptr<TableReader> reader(new TableReader());
    // Holds views into `bytes`, so `bytes` may be moved only after the last lookup here.
    std::unordered_set<std::string_view> names;
    for (std::uint64_t i = 0; i < columnCount; ++i) {
        const char* entry = data + columnsStart + i * kColumnEntrySize;
        const auto kind = static_cast<unsigned char>(entry[0]);
        std::string_view columnName;
        // Checked before the cast, so later code meets no ColumnKind other than Text and Number.
        if (kind > 1)
            return fail("corrupt: column " + std::to_string(i) + " has kind " +
                        std::to_string(kind));
        if (!poolText(entry + 1, &columnName) || columnName.empty()) {
            return fail("corrupt: bad name of column " + std::to_string(i));
        }
        if (!names.insert(columnName).second) {
            return fail("corrupt: column " + std::string(columnName) + " appears twice");
        }
        reader->columns_.push_back({std::string(columnName), static_cast<ColumnKind>(kind)});
    }
    if (reader->columns_[0].kind != ColumnKind::Number) {
        return fail("corrupt: the key column " + reader->columns_[0].name + " is not a number");
    }
    reader->keys_.reserve(rowCount);
    for (std::uint64_t r = 0; r < rowCount; ++r)
        reader->keys_.push_back(getI64(data + keysStart + r * 8));
    reader->byKey_.reserve(rowCount);
    for (std::uint64_t i = 0; i < rowCount; ++i) {
        // Stored keys 30, 10, 20 need the index 1, 2, 0. The range check has to precede the use of
        // `row` as a subscript.
        const std::uint32_t row = getU32(data + indexStart + i * 4);
        if (row >= rowCount) return fail("corrupt: key index entry out of range");
        // Strictly rising keys also make the index a permutation: no key twice, no row lost.
        if (i > 0 && reader->keys_[reader->byKey_.back()] >= reader->keys_[row]) {
            return fail("corrupt: key index not in key order");
        }
        reader->byKey_.push_back(row);
    }
    // Number cells need no check, since any eight bytes form a valid number. The key has no cell,
    // hence column c sits at place c - 1 of its row.
    for (std::uint64_t c = 1; c < columnCount; ++c) {
        if (reader->columns_[c].kind != ColumnKind::Text) continue;
        for (std::uint64_t r = 0; r < rowCount; ++r) {
            std::string_view text;
            if (!poolText(data + cellsStart + (r * (columnCount - 1) + c - 1) * kCellSize, &text)) {
                return fail("corrupt: bad text in row " + std::to_string(r + 1) + ", column " +
                            reader->columns_[c].name);
            }
        }
    }
    // The moves wait until no check is left: fail() still uses `name`, and `data` and `pool` point
    // into `bytes`.
    reader->name_ = std::move(name);
    reader->cellsStart_ = cellsStart;
    reader->poolStart_ = poolStart;
    reader->bytes_ = std::move(bytes);
    return reader;
}

// Binary search over row numbers, compared by the keys they stand for. lower_bound() stops at the
// first key not below the wanted one, so equality is tested afterwards: with keys 10 and 20,
// seeking 15 lands on 20 and fails. In a table with only a key column a found row has nothing to
// read, and the first read logs an error.
bool TableReader::seek(TableNumber key) {
    auto it = std::lower_bound(byKey_.begin(), byKey_.end(), key,
                               [&](std::uint32_t row, TableNumber k) { return keys_[row] < k; });
    if (it == byKey_.end() || keys_[*it] != key) {
        column_ = 0;
        return false;
    }
    row_ = *it;
    column_ = 1;
    return true;
}

const char* TableReader::nextCell(ColumnKind kind) {
    if (column_ == 0 || column_ >= columns_.size()) {
        Log::error("table {}: read without a row position or past the row's end", name_);
        return nullptr;
    }
    if (columns_[column_].kind != kind) {
        Log::error("table {}: column {} is a {}, read as a {}", name_, columns_[column_].name,
                   columnKindName(columns_[column_].kind), columnKindName(kind));
        // The column is skipped even on a wrong kind, so the next read still meets the column it
        // expects.
        ++column_;
        return nullptr;
    }
    // With 3 columns, row 2 and column 1 give (2 * 2 + 1 - 1) * 8 = 32 bytes past cellsStart_.
    const char* cell = bytes_.data() + cellsStart_ +
                       (row_ * (columns_.size() - 1) + column_ - 1) * table_format::kCellSize;
    ++column_;
    return cell;
}

// The view points into the reader's own bytes and must not outlive the reader. A failed read looks
// the same as a stored empty text.
std::string_view TableReader::readText() {
    const char* cell = nextCell(ColumnKind::Text);
    if (!cell) return {};
    // Bounds were checked when the file was opened.
    return std::string_view(bytes_.data() + poolStart_ + getU32(cell), getU32(cell + 4));
}

TableNumber TableReader::readNumber() {
    const char* cell = nextCell(ColumnKind::Number);
    return cell ? getI64(cell) : 0;
}

}  // namespace acre
