/*
 * Reads and writes binary values at a moving position in a byte buffer, in a chosen byte order;
 * the buffer is the object's own or a borrowed one. The string, 64-bit and pack forms are built on
 * a few shared primitives and so advance the same position. Errors are sticky: the first message
 * is kept, and readBuf, the length-prefixed reads and rawUnPack give nothing once one is set.
 * Callers can therefore run several reads and check failed() once at the end.
 */
#include "messaging/ByteArray.h"

#include <fmt/format.h>

#include <bit>
#include <charconv>
#include <cstring>
#include <limits>

#include "platform/Log.h"

namespace acre {

namespace {

constexpr double kTwo32 = 4294967296.0;

// The whole text has to be hex digits that fit in 32 bits. An empty text gives nothing, and so
// does "0x1F", because from_chars takes no prefix and stops at the x.
std::optional<uint32_t> parseHex(std::string_view s) {
    uint32_t v = 0;
    if (s.empty()) return std::nullopt;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

ByteArray::ByteArray(Endian endian) : bytes_(&own_), endian_(endian) {}

// Works directly on the caller's `bytes`, which must outlive this object.
ByteArray::ByteArray(Endian endian, Bytes& bytes) : bytes_(&bytes), endian_(endian) {}

const char* ByteArray::endianName(Endian endian) {
    switch (endian) {
        case ENDIAN_LITTLE:
            return "ENDIAN_LITTLE";
        case ENDIAN_BIG:
            return "ENDIAN_BIG";
        default:
            return "";
    }
}

// Both offsets are 1-based and inclusive, are shifted by index_ and then cut to the buffer. With
// index_ 10, offsets 2 to 4 mean bytes 12 to 14; if the buffer holds 13 bytes, the result is bytes
// 12 and 13.
std::string ByteArray::getBytes(size_t offset, std::optional<size_t> last) const {
    int64_t from = static_cast<int64_t>(offset) + index_;
    int64_t to = static_cast<int64_t>(last.value_or(getLen())) + index_;
    from = std::max<int64_t>(from, 1);
    to = std::min<int64_t>(to, static_cast<int64_t>(bytes_->size()));
    if (to < from) return {};
    return std::string(reinterpret_cast<const char*>(bytes_->data()) + from - 1,
                       static_cast<size_t>(to - from + 1));
}

// Unlike getBytes this does not add index_, so offset 1 is the first byte held. The end is
// inclusive and cut to the buffer size: offsets 3 to 9 on 5 bytes give the last three.
std::string ByteArray::getPack(size_t offset, std::optional<size_t> last) const {
    size_t to = std::min(last.value_or(getLen()), bytes_->size());
    if (offset < 1 || to < offset) return {};
    return std::string(reinterpret_cast<const char*>(bytes_->data()) + offset - 1, to - offset + 1);
}

ByteArray::Dump ByteArray::toString(int radix, std::string_view separator) const {
    return toString(getPack(), radix, separator);
}

// A radix other than 8 or 10 gives hex. The separator follows each byte, the last one included:
// bytes 10 and 255 with a blank between give "0A FF " and a count of 2.
ByteArray::Dump ByteArray::toString(std::string_view bytes, int radix, std::string_view separator) {
    Dump dump;
    dump.count = bytes.size();
    dump.text.reserve(bytes.size() * (3 + separator.size()));
    for (unsigned char b : bytes) {
        if (radix == 10)
            dump.text += fmt::format("{:03d}", b);
        else if (radix == 8)
            dump.text += fmt::format("{:03o}", b);
        else
            dump.text += fmt::format("{:02X}", b);
        dump.text += separator;
    }
    return dump;
}

// Every message is logged but only the first is kept, so the stored error names the cause and not
// what followed from it.
void ByteArray::fail(std::string message) {
    Log::error("ByteArray: {}", message);
    if (error_.empty()) error_ = std::move(message);
}

void ByteArray::failEof() {
    fail(fmt::format("End of file was encountered. pos: {}, len: {}.", pos_, getLen()));
}

void ByteArray::failBeforeStart() {
    fail(fmt::format("Write before the first byte. pos: {}, index: {}.", pos_, index_));
}

// 2097151 is 2^21 - 1, so only values below 2^53 come back as a number: high 1 and low 5 give
// 4294967301. Anything larger becomes 16 hex digits, as high 2097152 and low 0 give
// "0020000000000000". Negative values have the top bit set and so also come back as text: -1 is
// "FFFFFFFFFFFFFFFF".
ByteArray::Int64Value ByteArray::combineInt64(uint32_t high, uint32_t low) {
    if (high > 2097151) return fmt::format("{:08X}{:08X}", high, low);
    return static_cast<int64_t>(high) * static_cast<int64_t>(kTwo32) + low;
}

// The last 8 digits are the low half and whatever stands before them is the high half: "100000005"
// gives high 1 and low 5. Both halves have to parse, or nothing is returned.
std::optional<std::pair<uint32_t, uint32_t>> ByteArray::splitHex(std::string_view hex) {
    if (hex.size() > 16) return std::nullopt;
    if (hex.size() <= 8) {
        auto low = parseHex(hex);
        if (!low) return std::nullopt;
        return std::pair<uint32_t, uint32_t>{0, *low};
    }
    auto high = parseHex(hex.substr(0, hex.size() - 8));
    auto low = parseHex(hex.substr(hex.size() - 8));
    if (!high || !low) return std::nullopt;
    return std::pair{*high, *low};
}

ByteArray::Int64Value ByteArray::readInt64() {
    const uint8_t* raw = take(8);
    // A failed read also yields 0, so only failed() tells it from a stored zero.
    if (!raw) return int64_t{0};
    const bool big = bigEndian(endian_);
    // The high half comes first in either byte order; the order applies only inside each half. In
    // little endian the value 1 is therefore stored as 00 00 00 00 01 00 00 00. writeInt64 uses
    // the same layout, and the two have to change together.
    return combineInt64(decode<uint32_t>(raw, big), decode<uint32_t>(raw + 4, big));
}

ByteArray& ByteArray::writeInt64(int64_t v) {
    // low = v modulo 2^32 taken non-negative, high = the rest: the two's complement halves.
    writeInt(static_cast<int32_t>(v >> 32));
    return writeUInt(static_cast<uint32_t>(v));
}

// Takes the text form that readInt64 returns for large values, so such a value can be written back
// unchanged. The text is split before anything is written, so a bad one leaves the buffer as it
// was.
ByteArray& ByteArray::writeInt64(std::string_view hex) {
    auto halves = splitHex(hex);
    if (!halves) {
        fail(fmt::format("Not a hexadecimal text of at most 16 digits: \"{}\".", hex));
        return *this;
    }
    writeInt(static_cast<int32_t>(halves->first));
    return writeUInt(halves->second);
}

std::string ByteArray::readString(std::optional<size_t> n) {
    return readStringBytes(n);
}
ByteArray& ByteArray::writeString(std::string_view s) {
    return writeStringBytes(s);
}

std::string ByteArray::readStringBytes(std::optional<size_t> n) {
    // The length is optional in the signature only: leaving it out sets the sticky error.
    if (!n) {
        fail("Need a length of the string!");
        return {};
    }
    return readBuf(*n);
}

ByteArray& ByteArray::writeStringBytes(std::string_view s) {
    return writeBuf(s);
}

// Reads a length of type T in the buffer's order, then that many bytes. With uint16_t and big
// endian, the bytes 00 02 41 42 give "AB" and move the position by 4.
template <class T>
std::string ByteArray::readPrefixed() {
    size_t start = pos_;
    T n = readValue<T>(endian_);
    if (failed()) return {};
    std::string s = readBuf(static_cast<size_t>(n));
    if (failed()) pos_ = start;  // a failed read leaves the position where it was
    return s;
}

template <class T>
void ByteArray::writePrefixed(std::string_view s) {
    writeValue<T>(static_cast<T>(s.size()), endian_);
    writeBuf(s);
}

std::string ByteArray::readStringUInt() {
    return readPrefixed<uint32_t>();
}
ByteArray& ByteArray::writeStringUInt(std::string_view s) {
    writePrefixed<uint32_t>(s);
    return *this;
}
std::string ByteArray::readStringUShort() {
    return readPrefixed<uint16_t>();
}
ByteArray& ByteArray::writeStringUShort(std::string_view s) {
    writePrefixed<uint16_t>(s);
    return *this;
}
// The prefix is as wide as size_t in the running build, 4 bytes on a 32-bit target and 8 on a
// 64-bit one, so writer and reader have to agree on it.
std::string ByteArray::readStringSizeT() {
    return readPrefixed<size_t>();
}
ByteArray& ByteArray::writeStringSizeT(std::string_view s) {
    writePrefixed<size_t>(s);
    return *this;
}

std::string ByteArray::readBuf(size_t n) {
    // An earlier error ends the read here, without logging a second message.
    if (failed()) return {};
    // Checked before the copy, so a length field from outside never allocates more than is held.
    if (left() < n) {
        failEof();
        return {};
    }
    const uint8_t* from = take(n);
    if (!from) return {};
    return std::string(reinterpret_cast<const char*>(from), n);
}

ByteArray& ByteArray::writeBuf(std::string_view s) {
    put(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    return *this;
}

ByteArray& ByteArray::readBytes(ByteArray* target, size_t offset, size_t length) {
    if (target == nullptr) {
        fail("Need a ByteArray instance!");
        return *this;
    }
    if (offset > getLen()) offset = 1;
    // A length of 0 means all that is left, and a longer one is cut to that, so a request that is
    // too long copies less and does not fail.
    if (length == 0 || length > left()) length = left();
    std::string chunk = readBuf(length);
    if (failed()) return *this;
    target->setPos(offset);
    target->writeBuf(chunk);
    return *this;
}

ByteArray& ByteArray::writeBytes(ByteArray* source, size_t offset, size_t length) {
    if (source == nullptr) {
        fail("Need a ByteArray instance!");
        return *this;
    }
    // An empty source is no error; nothing is written.
    if (source->getLen() == 0) return *this;
    if (offset > source->getLen()) offset = 1;
    // The source is read from `offset` and then gets its old position back, whether or not the
    // read worked. As the bytes are copied out before writeBuf runs, the source may be this array
    // itself.
    size_t kept = source->getPos();
    source->setPos(offset);
    if (length == 0 || length > source->left()) length = source->left();
    std::string chunk = source->readBuf(length);
    source->setPos(kept);
    if (source->failed()) {
        // The source's error is taken over, so a caller who checks only this array still learns of
        // it.
        fail(source->error());
        return *this;
    }
    return writeBuf(chunk);
}

// The format language: an optional byte order mark ('<' little, '>' big, '=' this machine;
// none: the buffer's order), then one code per value, blanks ignored:
// b/B 8-bit signed/unsigned, h/H 16-bit, i/I 32-bit, q 64-bit signed, f float, d double,
// s a byte string behind a 2-byte unsigned length, z a byte string ended by a zero byte.
namespace {

// A parsed format: `codes` has one character per value, without blanks and order mark, and `ok` is
// false once an unknown character was met.
struct Format {
    ByteArray::Endian endian;
    std::string codes;
    bool ok = true;
};

Format parseFormat(std::string_view format, ByteArray::Endian fallback) {
    Format f{fallback, {}};
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == ' ') continue;
        // The mark counts only as the very first character. In " <i" a blank comes first, so '<'
        // is taken for an unknown code and the format is rejected.
        if (i == 0 && (c == '<' || c == '>' || c == '=')) {
            f.endian = c == '<'   ? ByteArray::ENDIAN_LITTLE
                       : c == '>' ? ByteArray::ENDIAN_BIG
                                  : ByteArray::ENDIAN_NATIVE;
        } else if (std::string_view("bBhHiIqfdsz").find(c) != std::string_view::npos) {
            f.codes += c;
        } else {
            f.ok = false;
        }
    }
    return f;
}

template <class T>
bool fits(int64_t v) {
    // The value is already an int64_t, so an 8-byte type needs no test. The limits of the narrower
    // types all fit in int64_t: for uint8_t, 255 passes while 256 and -1 do not.
    if constexpr (sizeof(T) == 8) {
        return true;
    } else {
        return v >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
               v <= static_cast<int64_t>(std::numeric_limits<T>::max());
    }
}

// Calls `fn` with a value of the whole-number type of `code` (b B h H i I q); other codes none.
template <class F>
void forWholeCode(char code, F&& fn) {
    // clang-format off
    switch (code) {
        // The value passed is always zero; `fn` uses only its type, through decltype.
        case 'b': return fn(int8_t{});
        case 'B': return fn(uint8_t{});
        case 'h': return fn(int16_t{});
        case 'H': return fn(uint16_t{});
        case 'i': return fn(int32_t{});
        case 'I': return fn(uint32_t{});
        case 'q': return fn(int64_t{});
        default: return;
    }
    // clang-format on
}

}  // namespace

// Writes one value per code, in order: "<hs" with 5 and "ab" writes 05 00, then the length 02 00,
// then 61 62. The number of codes has to equal the number of values.
bool ByteArray::rawPack(std::string_view format, const std::vector<PackValue>& values) {
    Format f = parseFormat(format, endian_);
    if (!f.ok || f.codes.size() != values.size()) {
        fail(fmt::format("Bad pack format \"{}\" for {} values.", format, values.size()));
        return false;
    }
    // Everything is checked before the first byte is written, so a bad value writes nothing.
    for (size_t i = 0; i < values.size(); ++i) {
        char c = f.codes[i];
        const PackValue& v = values[i];
        const auto* s = std::get_if<std::string>(&v);
        const auto* n = std::get_if<int64_t>(&v);
        bool ok = false;
        if (c == 'f' || c == 'd') {
            // Whole numbers are accepted too and are converted when written.
            ok = s == nullptr;
        } else if (c == 's') {
            // 0xFFFF is the longest length the 2-byte prefix can hold.
            ok = s && s->size() <= 0xFFFF;
        } else if (c == 'z') {
            // A zero byte inside the text would end it early when it is read back.
            ok = s && s->find('\0') == std::string::npos;
        } else {
            // A double is refused for a whole-number code even when it has no fraction, since `n`
            // is null then.
            forWholeCode(c, [&](auto t) { ok = n && fits<decltype(t)>(*n); });
        }
        if (!ok) {
            fail(fmt::format("Value {} does not fit the pack code '{}'.", i + 1, c));
            return false;
        }
    }
    for (size_t i = 0; i < values.size(); ++i) {
        char c = f.codes[i];
        const PackValue& v = values[i];
        if (c == 'f' || c == 'd') {
            double real = std::holds_alternative<double>(v)
                              ? std::get<double>(v)
                              : static_cast<double>(std::get<int64_t>(v));
            if (c == 'f')
                writeValue<float>(static_cast<float>(real), f.endian);
            else
                writeValue<double>(real, f.endian);
        } else if (c == 's') {
            const auto& s = std::get<std::string>(v);
            writeValue<uint16_t>(static_cast<uint16_t>(s.size()), f.endian);
            writeBuf(s);
        } else if (c == 'z') {
            writeBuf(std::get<std::string>(v));
            writeByte(0);
        } else {
            forWholeCode(c, [&](auto t) {
                writeValue<decltype(t)>(static_cast<decltype(t)>(std::get<int64_t>(v)), f.endian);
            });
        }
    }
    // Also false when an earlier error is still held, whatever happened to these writes.
    return !failed();
}

std::optional<ByteArray::PackValue> ByteArray::rawUnPack(std::string_view format) {
    Format f = parseFormat(format, endian_);
    if (!f.ok || f.codes.size() != 1) {
        fail(fmt::format("Bad unpack format \"{}\": one code is read at a time.", format));
        return std::nullopt;
    }
    if (failed()) return std::nullopt;
    size_t start = pos_;
    char c = f.codes[0];
    // The result has one of three types whatever the width of the code: double for f and d,
    // int64_t for the whole-number codes, and a string for s and z.
    PackValue value;
    if (c == 'f') {
        value = double{readValue<float>(f.endian)};
    } else if (c == 'd') {
        value = readValue<double>(f.endian);
    } else if (c == 's') {
        uint16_t n = readValue<uint16_t>(f.endian);
        // The length means nothing after a failed read, so it is not used then.
        value = failed() ? std::string() : readBuf(n);
    } else if (c == 'z') {
        std::string s;
        // The closing zero is consumed but not returned. Running out of bytes also ends the loop,
        // through failed(), and the text gathered so far is dropped below.
        for (uint8_t b = readByte(); !failed() && b != 0; b = readByte()) s += static_cast<char>(b);
        value = std::move(s);
    } else {
        forWholeCode(
            c, [&](auto t) { value = static_cast<int64_t>(readValue<decltype(t)>(f.endian)); });
    }
    if (failed()) {
        // The position goes back to the start of the value, so a half-read one consumes nothing;
        // the error itself stays set.
        pos_ = start;
        return std::nullopt;
    }
    return value;
}

}  // namespace acre
