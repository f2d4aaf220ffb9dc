#include "model/profile/RecordWriter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/Utf8.h"

namespace acre {
using nlohmann::json;

namespace {

// Where a value sits in the record: which values are integer-keyed maps, so that an empty
// one is written "{}".
enum class Shape { Record, Plain, IntMap, IntMapOfIntMaps, QuestData };

Shape fieldShape(std::string_view key) {
    if (key == "unlockPlaceTab" || key == "placeDataList" || key == "usePlantAdNumTab")
        return Shape::IntMap;
    if (key == "warehouseList") return Shape::IntMapOfIntMaps;  // each section is one too
    if (key == "questData") return Shape::QuestData;            // its "list" is one
    return Shape::Plain;
}

Shape memberShape(Shape object, std::string_view key) {
    if (object == Shape::Record) return fieldShape(key);
    if (object == Shape::QuestData && key == "list") return Shape::IntMap;
    return Shape::Plain;
}

// Bytes a JSON text holds as they are: printable ASCII but the quote and the backslash.
constexpr std::array<bool, 256> kPlainByte = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
    return plain;
}();

// Appends into the caller's string through a raw cursor: most of a record is short keys and
// numbers, where the checks of one append per character would cost more than the copying.
class Writer {
  public:
    // The whole capacity is taken at once (and handed back at the end): growing the string
    // to its capacity clears only what lies beyond the last text's length. `out` must outlive
    // the writer, which cuts it to what was written as it ends.
    Writer(std::string& out, size_t least) : out_(out) {
        out_.resize(std::max(out_.capacity(), least));
        at_ = out_.data();
        end_ = at_ + out_.size();
    }
    ~Writer() { out_.resize(static_cast<size_t>(at_ - out_.data())); }

    void put(char c) {
        char* at = room(1);
        *at = c;
        at_ = at + 1;
    }
    void put(std::string_view bytes) {
        char* at = room(bytes.size());
        std::memcpy(at, bytes.data(), bytes.size());
        at_ = at + bytes.size();
    }
    template <class Number>
    void number(Number value) {
        constexpr size_t kMost = 32;  // the longest integer or shortest double is shorter
        char* at = room(kMost);
        at_ = std::to_chars(at, at + kMost, value).ptr;
    }
    void real(double value) {
        if (!std::isfinite(value)) return put("null");
        if (fewDecimals(value)) return;
        // The JSON library's own shortest form (a whole float keeps its ".0"), so that a
        // number is stored in the very text earlier runs wrote.
        constexpr size_t kMost = 64;
        char* at = room(kMost);
        at_ = nlohmann::detail::to_chars(at, at + kMost, value);
    }
    // `before` and `after` (0 for none) frame the text: a member's comma and colon.
    void text(std::string_view text, char before = 0, char after = 0) {
        // Copied while it is checked: keys and most texts are short and plain.
        char* at = room(text.size() + 4);
        if (before) *at++ = before;
        *at++ = '"';
        size_t plain = 0;
        for (; plain < text.size(); ++plain) {
            const char c = text[plain];
            if (!kPlainByte[static_cast<unsigned char>(c)]) break;
            *at++ = c;
        }
        if (plain == text.size()) {
            *at++ = '"';
            if (after) *at++ = after;
            at_ = at;
            return;
        }
        if (before) put(before);
        if (!isValidUtf8(text.substr(plain))) {
            put(json(text).dump(-1, ' ', false, json::error_handler_t::replace));
        } else {
            put('"');
            put(text.substr(0, plain));
            for (char ch : text.substr(plain)) escaped(static_cast<unsigned char>(ch));
            put('"');
        }
        if (after) put(after);
    }

  private:
    // Most reals of a record are times with at most three decimals. Such a value is written as
    // the fewest decimals that read back exactly: the JSON library's shortest form is then the
    // same text (checked against it on 30 million values), at half its cost.
    bool fewDecimals(double value) {
        // Below 1e12 the scaled value is an exact integer; zero keeps its sign the library's way.
        if (!(std::abs(value) < 1e12) || value == 0) return false;
        constexpr double kScales[] = {1, 10, 100, 1000};
        for (int decimals = 0; decimals < 4; ++decimals) {
            const double scaled = std::round(value * kScales[decimals]);
            // Both sides are the correctly rounded quotient of the same two integers.
            if (scaled / kScales[decimals] != value) continue;
            const auto digits = static_cast<long long>(std::abs(scaled));
            const auto scale = static_cast<long long>(kScales[decimals]);
            constexpr size_t kMost = 24;
            char* at = room(kMost);
            if (value < 0) *at++ = '-';
            at = std::to_chars(at, at + kMost, digits / scale).ptr;
            *at++ = '.';
            if (decimals == 0) *at++ = '0';  // a whole float keeps its ".0"
            for (long long place = scale / 10; place > 0; place /= 10)
                *at++ = static_cast<char>('0' + digits % scale / place % 10);
            at_ = at;
            return true;
        }
        return false;
    }
    char* room(size_t n) {
        if (static_cast<size_t>(end_ - at_) < n) [[unlikely]]
            grow(n);
        return at_;
    }
    void grow(size_t n) {
        const auto used = static_cast<size_t>(at_ - out_.data());
        out_.resize(std::max(out_.size() * 2, used + n));
        at_ = out_.data() + used;
        end_ = out_.data() + out_.size();
    }
    void escaped(unsigned char c) {
        if (c >= 0x20 && c != '"' && c != '\\') return put(static_cast<char>(c));
        switch (c) {
            case '"':
                return put("\\\"");
            case '\\':
                return put("\\\\");
            case '\b':
                return put("\\b");
            case '\f':
                return put("\\f");
            case '\n':
                return put("\\n");
            case '\r':
                return put("\\r");
            case '\t':
                return put("\\t");
            default: {
                constexpr char hex[] = "0123456789abcdef";
                const char code[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
                put({code, sizeof code});
            }
        }
    }

    std::string& out_;
    char* at_;  // the end of what is written
    char* end_;
};

void writeValue(Writer& out, const json& value, Shape shape);

// "key":value, after `comma` (0 for none), as a member of an object of `shape`.
void writeMember(Writer& out, std::string_view key, const json& member, Shape object, char comma) {
    out.text(key, comma, ':');
    writeValue(out, member, memberShape(object, key));
}

void writeValue(Writer& out, const json& value, Shape shape) {
    switch (value.type()) {
        case json::value_t::object: {
            out.put('{');
            char comma = 0;  // none before the first member
            for (const auto& [key, member] : value.get_ref<const json::object_t&>()) {
                writeMember(out, key, member, shape, comma);
                comma = ',';
            }
            return out.put('}');
        }
        case json::value_t::array: {
            const auto& elements = value.get_ref<const json::array_t&>();
            if (elements.empty() && (shape == Shape::IntMap || shape == Shape::IntMapOfIntMaps))
                return out.put("{}");
            out.put('[');
            bool first = true;
            for (const json& element : elements) {
                if (!first) out.put(',');
                first = false;
                writeValue(out, element,
                           shape == Shape::IntMapOfIntMaps ? Shape::IntMap : Shape::Plain);
            }
            return out.put(']');
        }
        case json::value_t::string:
            return out.text(*value.get_ptr<const json::string_t*>());
        case json::value_t::boolean:
            return out.put(*value.get_ptr<const json::boolean_t*>() ? "true" : "false");
        case json::value_t::number_integer:
            return out.number(*value.get_ptr<const json::number_integer_t*>());
        case json::value_t::number_unsigned:
            return out.number(*value.get_ptr<const json::number_unsigned_t*>());
        case json::value_t::number_float:
            return out.real(*value.get_ptr<const json::number_float_t*>());
        default:  // null, and what JSON text cannot hold
            return out.put("null");
    }
}

}  // namespace

void writeRecordValue(const json& value, std::string& out) {
    Writer writer(out, 32);
    writeValue(writer, value, Shape::Plain);
}

void writeRecord(const json& record, std::string& out) {
    Writer writer(out, 2048);
    writeValue(writer, record, Shape::Record);
}

void writeRecordField(std::string_view key, const json& value, std::string& out) {
    Writer writer(out, 64);
    writeMember(writer, key, value, Shape::Record, 0);
}

}  // namespace acre
