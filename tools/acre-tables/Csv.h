// CSV as the table sources are written: UTF-8, comma separated, fields with a comma, a quote
// or a line break in double quotes (a quote inside doubled), records ending in LF or CRLF.
// Positions are kept so that a bad table source can be reported with its line and column.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace acre::tables {

struct CsvField {
    std::string text;
    int line;    // line where the field starts, from 1
    int column;  // position of the field in its record, from 1
};

struct CsvRecord {
    std::vector<CsvField> fields;
    int line;  // line where the record starts
};

struct CsvResult {
    std::vector<CsvRecord> records;
    std::string error;  // "line:column: what", empty when the text parsed
};

// Splits `text` into records; a byte-order mark at the start is skipped.
CsvResult parseCsv(std::string_view text);

// One field as parseCsv reads it back: quoted only when it holds a comma, a quote, CR or LF.
std::string csvField(std::string_view text);

}  // namespace acre::tables
