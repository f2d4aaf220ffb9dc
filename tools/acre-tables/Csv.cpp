/*
 * Splits CSV text into records in one forward pass and quotes single fields for writing. parseCsv
 * makes a Parser for one text; its run loop has readField collect each field and stop on the
 * separator, then consumes the comma or line ending itself. The first error ends the pass, and
 * records completed before it stay in the result, so a caller has to look at `error` first.
 */
#include "Csv.h"

namespace acre::tables {
namespace {

class Parser {
  public:
    // Keeps only a view, so the text must outlive the parser. Position and line move forward only,
    // which makes a parser good for one run.
    explicit Parser(std::string_view text) : text_(text) {}

    CsvResult run() {
        CsvResult result;
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
        while (pos_ < text_.size()) {
            CsvRecord record{{}, line_};
            bool more = true;
            while (more) {
                CsvField field{{}, line_, static_cast<int>(record.fields.size()) + 1};
                if (!readField(field, result.error)) return result;
                record.fields.push_back(std::move(field));
                // readField stops only at a comma, a line end or the end of the text.
                more = pos_ < text_.size() && text_[pos_] == ',';
                // A comma promises another field, even an empty one: "a," gives two fields, while
                // "a" with a line end gives one record and no empty record after it.
                if (more) {
                    ++pos_;
                } else {
                    endOfLine();
                }
            }
            result.records.push_back(std::move(record));
        }
        return result;
    }

  private:
    static std::string at(int line, int column, const std::string& what) {
        return std::to_string(line) + ":" + std::to_string(column) + ": " + what;
    }

    // Consumes a line ending at the position: true when there was one.
    bool endOfLine() {
        if (text_.substr(pos_, 2) == "\r\n") {
            pos_ += 2;
        } else if (pos_ < text_.size() && text_[pos_] == '\n') {
            ++pos_;
        } else {
            return false;
        }
        ++line_;
        return true;
    }

    bool readField(CsvField& field, std::string& error) {
        if (pos_ < text_.size() && text_[pos_] == '"') {
            ++pos_;
            for (;;) {
                if (pos_ >= text_.size()) {
                    // Reported at the start of the field, where the open quote is, since the
                    // text's end would not help to find it.
                    error = at(field.line, field.column, "a quoted field is not closed");
                    return false;
                }
                const char c = text_[pos_++];
                if (c == '"') {
                    if (pos_ < text_.size() && text_[pos_] == '"') {
                        field.text += '"';
                        ++pos_;
                        continue;
                    }
                    // A closing quote must be followed by a separator or the end: "a""b" in quotes
                    // reads as a"b, but "a"b is an error.
                    const bool ends = pos_ == text_.size() || text_[pos_] == ',' ||
                                      text_[pos_] == '\n' || text_.substr(pos_, 2) == "\r\n";
                    if (!ends) error = at(line_, field.column, "text after a closing quote");
                    return ends;
                }
                if (c == '\n') ++line_;
                field.text += c;
            }
        }
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == ',' || c == '\n' || text_.substr(pos_, 2) == "\r\n") break;
            if (c == '"' || c == '\r') {
                error =
                    at(line_, field.column,
                       c == '"' ? "a quote inside an unquoted field" : "a stray carriage return");
                return false;
            }
            field.text += c;
            ++pos_;
        }
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

}  // namespace

CsvResult parseCsv(std::string_view text) {
    return Parser(text).run();
}

std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

}  // namespace acre::tables
