/*
 * Turns a CSV table source into the bytes of a compiled table, and a compiled table back into CSV.
 * compileTable checks the text in stages, each relying on the one before: UTF-8, CSV syntax, the
 * row of column names, the row of kinds, then the data rows, which go one by one to a TableWriter.
 * The first problem ends it with a message giving source, line and column. dumpTable writes the
 * same layout, names, kinds and rows, from a TableReader.
 */
#include "TableCompiler.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>
#include <unordered_set>

#include "Csv.h"
#include "platform/TableWriter.h"
#include "platform/Utf8.h"

namespace acre::tables {
namespace {

// Tests ASCII ranges by hand, so the result does not depend on the locale: "_a1" passes, while
// "1a" and an empty name do not.
bool isIdentifier(std::string_view name) {
    auto letter = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    };
    if (name.empty() || !letter(name[0])) return false;
    for (char c : name) {
        if (!letter(c) && !(c >= '0' && c <= '9')) return false;
    }
    return true;
}

// A whole number written plainly (no sign but '-', no leading zeros, no spaces), so that the
// dump of the table gives the same text back.
bool parseNumber(std::string_view text, TableNumber* out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, *out);
    // The comparison with to_string refuses what from_chars would accept but a dump would write
    // differently: "007" comes back as "7" and "-0" as "0".
    return ec == std::errc() && ptr == end && std::to_string(*out) == text;
}

}  // namespace

CompileResult compileTable(std::string_view csv, const std::string& sourceName) {
    CompileResult result;
    // Clears the columns, so a failed result does not carry a half-built list. The bytes are set
    // only at the very end and are still empty here.
    auto fail = [&](int line, int column, const std::string& what) {
        result.error =
            sourceName + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what;
        result.columns.clear();
        return result;
    };
    if (std::size_t valid = validUtf8Prefix(csv); valid != csv.size()) {
        // The line is found by counting the line feeds before the first bad byte. Fields are not
        // split yet, so the column is simply given as 1.
        const int line = 1 + static_cast<int>(std::count(csv.begin(), csv.begin() + valid, '\n'));
        return fail(line, 1, "the text is not UTF-8");
    }
    CsvResult parsed = parseCsv(csv);
    if (!parsed.error.empty()) {
        // The parser's message already begins with line and column, so only the source name is put
        // in front.
        result.error = sourceName + ":" + parsed.error;
        return result;
    }
    const auto& records = parsed.records;
    if (records.size() < 2) return fail(1, 1, "expected a row of column names and a row of kinds");

    std::unordered_set<std::string> names;
    for (const auto& field : records[0].fields) {
        if (!isIdentifier(field.text)) {
            return fail(field.line, field.column,
                        "column name \"" + field.text + "\" is not letters, digits and _");
        }
        if (field.text == "key") {
            // Row records already carry the row key under that name.
            return fail(field.line, field.column, "column name key is taken by the row key");
        }
        if (!names.insert(field.text).second) {
            return fail(field.line, field.column, "column " + field.text + " appears twice");
        }
        // Text is a placeholder until the row of kinds is read, where "number" changes it and
        // "text" leaves it.
        result.columns.push_back({field.text, ColumnKind::Text});
    }
    const auto& kinds = records[1];
    if (kinds.fields.size() != result.columns.size()) {
        return fail(kinds.line, 1,
                    "expected " + std::to_string(result.columns.size()) + " kinds, found " +
                        std::to_string(kinds.fields.size()));
    }
    for (std::size_t i = 0; i < kinds.fields.size(); ++i) {
        const auto& field = kinds.fields[i];
        if (field.text == "number") {
            result.columns[i].kind = ColumnKind::Number;
        } else if (field.text != "text") {
            return fail(field.line, field.column,
                        "kind \"" + field.text + "\" is neither number nor text");
        }
    }
    // Index 0 exists because the parser gives each record at least one field.
    if (result.columns[0].kind != ColumnKind::Number) {
        return fail(kinds.line, 1,
                    "the key column " + result.columns[0].name + " must be a number");
    }

    // Made only now, because the writer is given the columns and their kinds must be final.
    TableWriter writer(result.columns);
    std::unordered_map<TableNumber, int> keyLines;
    for (std::size_t r = 2; r < records.size(); ++r) {
        const auto& record = records[r];
        if (record.fields.size() != result.columns.size()) {
            // Points at the first missing or first surplus field: with 4 columns, a record of 2
            // fields is reported at column 3 and one of 6 at column 5.
            const int column =
                static_cast<int>(std::min(record.fields.size(), result.columns.size())) + 1;
            return fail(record.line, column,
                        "expected " + std::to_string(result.columns.size()) + " fields, found " +
                            std::to_string(record.fields.size()));
        }
        TableNumber key = 0;
        std::vector<TableValue> values;
        for (std::size_t c = 0; c < record.fields.size(); ++c) {
            const auto& field = record.fields[c];
            const auto& column = result.columns[c];
            if (column.kind == ColumnKind::Text) {
                values.emplace_back(field.text);
                continue;
            }
            TableNumber number = 0;
            if (!parseNumber(field.text, &number)) {
                return fail(
                    field.line, field.column,
                    "column " + column.name + " holds whole numbers, found \"" + field.text + "\"");
            }
            if (c == 0) {
                // The key goes to the writer separately, so `values` holds one entry fewer than
                // there are columns.
                key = number;
            } else {
                values.emplace_back(number);
            }
        }
        // try_emplace leaves an existing entry alone, so the message names the line where the key
        // first stood.
        if (auto [it, fresh] = keyLines.try_emplace(key, record.line); !fresh) {
            return fail(record.line, 1,
                        "duplicate key " + std::to_string(key) + " (first on line " +
                            std::to_string(it->second) + ")");
        }
        std::string why;
        if (!writer.addRow(key, std::move(values), &why)) return fail(record.line, 1, why);
    }
    result.bytes = writer.bytes();
    return result;
}

std::string dumpTable(TableReader& reader) {
    const auto& columns = reader.columns();
    std::string out;
    auto row = [&](auto&& cell) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c > 0) out += ',';
            out += cell(c);
        }
        out += '\n';
    };
    row([&](std::size_t c) { return csvField(columns[c].name); });
    row([&](std::size_t c) { return std::string(columnKindName(columns[c].kind)); });
    // After the seek, the cells are read one after another without naming a column, so `row` has
    // to ask for them from left to right. Column 0 is written from the key itself and reads
    // nothing.
    for (TableNumber key : reader.readKeys()) {
        reader.seek(key);
        row([&](std::size_t c) {
            if (c == 0) return std::to_string(key);
            if (columns[c].kind == ColumnKind::Number) return std::to_string(reader.readNumber());
            return csvField(reader.readText());
        });
    }
    return out;
}

}  // namespace acre::tables
