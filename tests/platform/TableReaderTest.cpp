/*
 * Builds small tables with TableWriter, reads them back through TableReader, and damages the bytes
 * in known ways to pin down which error each kind of damage gives. The table tests start from
 * kColumns, and several share the three rows of sampleTable(), so the expected keys, texts and
 * byte offsets all depend on that sample. Damage made on purpose goes through putU32() and
 * resign(), which restore a matching checksum so that later checks are reached. The last tests
 * cover the UTF-8 helpers on their own, with byte positions worked out by hand.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "platform/Log.h"
#include "platform/TableFormat.h"
#include "platform/TableReader.h"
#include "platform/TableWriter.h"
#include "platform/Utf8.h"
#include "support/TempDir.h"

namespace acre {
namespace {

// The first column is the key. Its value goes to addRow() as a separate argument, so a row here
// carries two values, for Name and plantID.
const std::vector<TableColumn> kColumns = {
    {"PlaceID", ColumnKind::Number}, {"Name", ColumnKind::Text}, {"plantID", ColumnKind::Number}};

// Rows deliberately not in key order: stored order must survive.
std::string sampleTable() {
    TableWriter writer(kColumns);
    std::string error;
    // EXPECT and not ASSERT: ASSERT returns without a value, which does not compile in a function
    // that returns a string. The rows include a negative number and an empty text as edge cases.
    EXPECT_TRUE(writer.addRow(80003, {std::string("玉米地"), TableNumber{10003}}, &error));
    EXPECT_TRUE(writer.addRow(80001, {std::string("白菜地"), TableNumber{-7}}, &error));
    EXPECT_TRUE(writer.addRow(80002, {std::string(""), TableNumber{10002}}, &error));
    return writer.bytes();
}

// The name "t.bin" is what the expected messages begin with, as in "table t.bin: truncated".
std::unique_ptr<TableReader> parse(std::string bytes, std::string* error) {
    return TableReader::fromBytes(std::move(bytes), "t.bin", error);
}

// Recomputes the checksum after a deliberate change, so that the structural checks are what
// refuses the file.
void resign(std::string& bytes) {
    // The checksum covers what follows the header, not the header itself. It is stored at byte 24,
    // lowest byte first.
    const auto crc =
        crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()) + table_format::kHeaderSize,
                bytes.size() - table_format::kHeaderSize);
    for (int i = 0; i < 4; ++i) bytes[24 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
}

// Overwrites four bytes in place, lowest byte first: 1000 is 0x3E8 and becomes E8 03 00 00. The
// string must already reach at least to at + 4.
void putU32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

TEST(TableReader, ReadsColumnsKeysInStoredOrderAndRowsByKey) {
    std::string error;
    auto reader = parse(sampleTable(), &error);
    ASSERT_NE(reader, nullptr) << error;
    EXPECT_EQ(reader->columns(), kColumns);
    EXPECT_EQ(reader->readKeys(), (std::vector<TableNumber>{80003, 80001, 80002}));

    // A seek puts the reader on the first value after the key, and each read moves on one column,
    // so the reads must follow the column order.
    ASSERT_TRUE(reader->seek(80001));
    EXPECT_EQ(reader->readText(), "白菜地");
    EXPECT_EQ(reader->readNumber(), -7);
    ASSERT_TRUE(reader->seek(80002));
    EXPECT_EQ(reader->readText(), "");
    EXPECT_EQ(reader->readNumber(), 10002);
    // One key above the largest and one below the smallest.
    EXPECT_FALSE(reader->seek(80004));
    EXPECT_FALSE(reader->seek(0));
}

TEST(TableReader, ReadsOutsideTheRowGiveFallbacksAndAreLogged) {
    std::string error;
    auto reader = parse(sampleTable(), &error);
    ASSERT_NE(reader, nullptr);
    // Created after the parse, so the count at the end covers the reads only.
    LogCapture log;
    EXPECT_EQ(reader->readText(), "");  // no position yet
    ASSERT_TRUE(reader->seek(80003));
    // The mismatched read still moves past Name, which is why the next one gets plantID.
    EXPECT_EQ(reader->readNumber(), 0);  // Name is a text
    EXPECT_EQ(reader->readNumber(), 10003);
    EXPECT_EQ(reader->readNumber(), 0);  // past the row's end
    EXPECT_FALSE(reader->seek(1));
    EXPECT_EQ(reader->readText(), "");  // a failed seek clears the position
    EXPECT_TRUE(log.contains("table t.bin: column Name is a text, read as a number"));
    // One line for each of the four bad reads: without a position, of the wrong kind, past the end
    // and after the failed seek. The failed seek itself adds none.
    EXPECT_EQ(log.lines().size(), 4u);
}

TEST(TableReader, EmptyTableHasColumnsAndNoKeys) {
    std::string error;
    auto reader = parse(TableWriter(kColumns).bytes(), &error);
    ASSERT_NE(reader, nullptr) << error;
    EXPECT_TRUE(reader->readKeys().empty());
    EXPECT_FALSE(reader->seek(80001));
}

// Every cut of the file is refused, never read past its end (the asan preset checks that).
TEST(TableReader, EveryTruncationIsRefused) {
    const std::string whole = sampleTable();
    for (std::size_t size = 0; size < whole.size(); ++size) {
        std::string error;
        EXPECT_EQ(parse(whole.substr(0, size), &error), nullptr) << size;
        // rfind with position 0 only matches at the start, so this checks the prefix of the
        // message.
        EXPECT_EQ(error.rfind("table t.bin: ", 0), 0u) << error;
    }
    std::string error;
    // Forty bytes are enough for the reader to work out the full size from the header, so the
    // message can name both sizes.
    EXPECT_EQ(parse(whole.substr(0, 40), &error), nullptr);
    EXPECT_EQ(error, "table t.bin: truncated: 40 bytes, the header announces " +
                         std::to_string(whole.size()));
}

// The checksum and the size checks leave no single changed byte unnoticed.
TEST(TableReader, EveryChangedByteIsRefused) {
    const std::string whole = sampleTable();
    for (std::size_t at = 0; at < whole.size(); ++at) {
        std::string bytes = whole;
        // XOR with a nonzero mask changes the byte whatever its value was. The checksum is not
        // recomputed here, and header bytes, which it does not cover, must be caught by other
        // checks.
        bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
        std::string error;
        EXPECT_EQ(parse(bytes, &error), nullptr) << at;
    }
    std::string error;
    EXPECT_EQ(parse(whole + "x", &error), nullptr);
    EXPECT_EQ(error, "table t.bin: corrupt: 1 bytes after the end");
}

// Files with a valid checksum whose parts still do not fit together.
TEST(TableReader, InconsistentFilesAreRefused) {
    using namespace table_format;
    // The parts follow each other: header, column entries, keys of 8 bytes, index entries of 4
    // bytes, cells, and last the text pool. A change to the format or to the sample's three
    // columns and three rows moves these offsets.
    const std::size_t columns = kHeaderSize;
    const std::size_t keys = columns + 3 * kColumnEntrySize;
    const std::size_t index = keys + std::size_t{3} * 8;
    const std::size_t cells = index + std::size_t{3} * 4;
    // `change` edits a fresh sample, `error` is a part of the expected message, and `what` labels
    // a failure.
    struct Case {
        const char* what;
        std::function<void(std::string&)> change;
        const char* error;
    };
    // A column entry is a kind byte followed by the offset and length of its name; a text cell is
    // also an offset and a length. The index lists rows from 0 in key order, so 3 is out of range,
    // and 0 in first place names the row of 80003, the largest key. In the pool "玉米地" takes bytes
    // 18 to 26, three per character: offset 19 starts inside the first character, and length 4
    // ends inside the second.
    const Case cases[] = {
        {"version", [](std::string& b) { putU32(b, 8, 2); },
         "format version 2, this build reads 1"},
        {"magic", [](std::string& b) { b[0] = 'X'; }, "not a table file (bad magic)"},
        {"no columns", [](std::string& b) { putU32(b, 12, 0); }, "corrupt: 0 columns"},
        {"huge row count", [](std::string& b) { putU32(b, 16, 0xFFFFFFFF); }, "truncated"},
        {"column kind", [&](std::string& b) { b[columns + kColumnEntrySize] = 7; },
         "corrupt: column 1 has kind 7"},
        {"key column kind", [&](std::string& b) { b[columns] = 0; },
         "corrupt: the key column PlaceID is not a number"},
        {"name outside the pool", [&](std::string& b) { putU32(b, columns + 1, 0xFFFFFFF0); },
         "corrupt: bad name of column 0"},
        {"same name twice",
         [&](std::string& b) {
             // Copies the name's offset and length from the second entry to the third. The + 1
             // skips the kind byte, which stays valid.
             std::memcpy(&b[columns + 2 * kColumnEntrySize + 1], &b[columns + kColumnEntrySize + 1],
                         8);
         },
         "corrupt: column Name appears twice"},
        {"index out of range", [&](std::string& b) { putU32(b, index, 3); },
         "corrupt: key index entry out of range"},
        {"index out of order", [&](std::string& b) { putU32(b, index, 0); },
         "corrupt: key index not in key order"},
        {"text outside the pool", [&](std::string& b) { putU32(b, cells + 4, 1000); },
         "corrupt: bad text in row 1, column Name"},
        {"text not UTF-8", [&](std::string& b) { b[b.size() - 1] = static_cast<char>(0xFF); },
         "corrupt: the text pool is not UTF-8"},
        // The pool starts with the column names (18 bytes), then "玉米地".
        {"text starting inside a character", [&](std::string& b) { putU32(b, cells, 19); },
         "corrupt: bad text in row 1, column Name"},
        {"text ending inside a character", [&](std::string& b) { putU32(b, cells + 4, 4); },
         "corrupt: bad text in row 1, column Name"},
    };
    for (const auto& c : cases) {
        std::string bytes = sampleTable();
        c.change(bytes);
        // Must come after the change; otherwise a change behind the header would be refused for
        // its checksum and the intended check would not run.
        resign(bytes);
        std::string error;
        EXPECT_EQ(parse(bytes, &error), nullptr) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

TEST(TableReader, OpenNamesTheFileItRefuses) {
    test::TempDir dir;
    const std::string path = (dir / "Farm_Plant.bin").string();
    {
        // The inner scope closes the stream, so the 30 bytes are on disk before the reader opens
        // the file.
        std::ofstream out(path, std::ios::binary);
        out << sampleTable().substr(0, 30);
    }
    LogCapture log;
    std::string error;
    EXPECT_EQ(TableReader::open(path, &error), nullptr);
    EXPECT_NE(error.find("table " + path + ": truncated"), std::string::npos) << error;
    EXPECT_TRUE(log.contains(error));
    EXPECT_EQ(TableReader::open((dir / "missing.bin").string(), &error), nullptr);
    EXPECT_NE(error.find("missing.bin: cannot open the file"), std::string::npos);
}

TEST(TableWriter, RefusesRowsThatDoNotFitTheColumns) {
    TableWriter writer(kColumns);
    std::string error;
    ASSERT_TRUE(writer.addRow(1, {std::string("a"), TableNumber{2}}, &error));
    struct Case {
        TableNumber key;
        std::vector<TableValue> values;
        const char* error;
    };
    // The first row already holds key 1. C0 80 is an overlong form of U+0000, which UTF-8 forbids.
    const Case cases[] = {
        {1, {std::string("b"), TableNumber{3}}, "duplicate key 1"},
        {2, {std::string("b")}, "expected 2 values after the key, got 1"},
        {3, {TableNumber{1}, TableNumber{3}}, "column Name holds a text"},
        {4, {std::string("\xC0\x80"), TableNumber{3}}, "column Name: not UTF-8"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(writer.addRow(c.key, c.values, &error));
        EXPECT_EQ(error, c.error);
    }
    // Refused rows must leave nothing behind: the table written afterwards still parses and has
    // only the first key.
    auto reader = parse(writer.bytes(), &error);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->readKeys(), std::vector<TableNumber>{1});
}

TEST(Utf8, ValidPrefix) {
    struct Case {
        const char* text;
        std::size_t valid;
    };
    // `valid` counts bytes, not characters: "a" and a four-byte character make 5. ED A0 80 would
    // be U+D800 and F4 90 80 80 would be U+110000, so only the "a" before them counts.
    const Case cases[] = {
        {"abc", 3},
        {"白菜", 6},
        {"a\xF0\x9F\x8C\xBD", 5},  // U+1F33D
        {"a\xC0\xAF", 1},          // overlong '/'
        {"a\xED\xA0\x80", 1},      // surrogate
        {"a\xF4\x90\x80\x80", 1},  // above U+10FFFF
        {"\xE7\x99", 0},           // cut in the middle
        {"ab\x80", 2},             // lone continuation byte
    };
    for (const auto& c : cases) EXPECT_EQ(validUtf8Prefix(c.text), c.valid) << c.text;
}

}  // namespace
}  // namespace acre

namespace acre {
namespace {

// The character steps over valid text: counts, prefixes and the step back, over ASCII, two-,
// three- and four-byte characters.
TEST(Utf8, StepsByCharacters) {
    const std::string text = "a\xC3\xA9\xE5\x86\x9C\xF0\x9F\x8C\xBE";  // a é 农 🌾
    EXPECT_EQ(utf8CharCount(text), 4u);
    EXPECT_EQ(utf8CharCount(""), 0u);
    // Byte offsets where the characters start, with the end of the text last: lengths 1, 2, 3 and
    // 4 add up to 10.
    const size_t starts[] = {0, 1, 3, 6, 10};
    for (size_t chars = 0; chars <= 4; ++chars)
        EXPECT_EQ(utf8PrefixOfChars(text, chars), starts[chars]) << chars;
    // Asking for more characters than there are gives the whole text.
    EXPECT_EQ(utf8PrefixOfChars(text, 9), text.size());
    for (size_t i = 1; i <= 4; ++i) EXPECT_EQ(utf8PreviousChar(text, starts[i]), starts[i - 1]);
    EXPECT_EQ(utf8PreviousChar(text, 0), 0u);
    // Byte 8 lies within the last character, which takes bytes 6 to 9.
    EXPECT_EQ(utf8PreviousChar(text, 8), 6u);  // from inside a character: its start
}

}  // namespace
}  // namespace acre
