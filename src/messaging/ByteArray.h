// A growable byte buffer with a 1-based read/write position and a chosen byte order, for
// building and reading byte-level messages. Positions are 1-based: position 1 is the first
// byte, and the position after the last byte written, minus 1, counts the bytes written.
//
// A read that needs more bytes than are left fails: it yields 0 (or empty), leaves the
// position where it was and records the failure text (error()). Failures are sticky for reads,
// so a message read with several reads is checked once at its end with failed().
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace acre {

class ByteArray {
  public:
    enum Endian { ENDIAN_NATIVE, ENDIAN_LITTLE, ENDIAN_BIG };
    using Bytes = std::vector<uint8_t>;
    // A 64-bit value: a number below 2^53 (and not negative), otherwise 16 hex digits.
    using Int64Value = std::variant<int64_t, std::string>;
    // A value of rawPack / rawUnPack: whole numbers, floating numbers or byte strings.
    using PackValue = std::variant<int64_t, double, std::string>;
    struct Dump {
        std::string text;
        size_t count = 0;
    };

    explicit ByteArray(Endian endian = ENDIAN_NATIVE);
    // Works on `bytes` itself, not on a copy; they must outlive the buffer.
    ByteArray(Endian endian, Bytes& bytes);
    ByteArray(const ByteArray&) = delete;
    ByteArray& operator=(const ByteArray&) = delete;

    // The length override when set, otherwise the number of bytes held.
    size_t getLen() const { return lenOverride_.value_or(bytes_->size()); }
    void setLen(std::optional<size_t> len) { lenOverride_ = len; }
    void setIndex(int64_t index) { index_ = index; }
    int64_t getAvailable() const {
        return static_cast<int64_t>(getLen()) - static_cast<int64_t>(pos_) + 1;
    }
    size_t getPos() const { return pos_; }
    ByteArray& setPos(size_t pos) {
        pos_ = pos;
        return *this;
    }
    Endian getEndian() const { return endian_; }
    void setEndian(Endian endian) { endian_ = endian; }
    static const char* endianName(Endian endian);
    const Bytes& bytes() const { return *bytes_; }

    // Bytes offset+index .. last+index inclusive (last defaults to the length), clipped to
    // the bytes held.
    std::string getBytes(size_t offset = 1, std::optional<size_t> last = std::nullopt) const;
    // Bytes offset .. last inclusive, the index not applied.
    std::string getPack(size_t offset = 1, std::optional<size_t> last = std::nullopt) const;
    // Each byte in the radix's format ("%03u" for 10, "%03o" for 8, "%02X" otherwise) followed
    // by the separator, and the number of bytes.
    Dump toString(int radix = 16, std::string_view separator = " ") const;
    static Dump toString(std::string_view bytes, int radix = 16, std::string_view separator = " ");

    // Packs `values` by `format` (see docs/messaging.md) at the position.
    bool rawPack(std::string_view format, const std::vector<PackValue>& values);
    // Reads one value by a format of exactly one code from the position.
    std::optional<PackValue> rawUnPack(std::string_view format);

    // The fixed-width values are written and read inline: a message is many of them, and a
    // call and a check per byte cost more than the bytes.
    bool readBool() { return readValue<uint8_t>(endian_) != 0; }
    ByteArray& writeBool(bool v) { return writeByte(v ? 1 : 0); }
    uint8_t readByte() { return readValue<uint8_t>(endian_); }
    ByteArray& writeByte(uint8_t v) { return writeValue(v, endian_); }
    uint8_t readUByte() { return readByte(); }
    ByteArray& writeUByte(uint8_t v) { return writeByte(v); }
    int8_t readChar() { return static_cast<int8_t>(readByte()); }
    ByteArray& writeChar(int8_t v) { return writeByte(static_cast<uint8_t>(v)); }
    int16_t readShort() { return readValue<int16_t>(endian_); }
    ByteArray& writeShort(int16_t v) { return writeValue(v, endian_); }
    uint16_t readUShort() { return readValue<uint16_t>(endian_); }
    ByteArray& writeUShort(uint16_t v) { return writeValue(v, endian_); }
    int32_t readInt() { return readValue<int32_t>(endian_); }
    ByteArray& writeInt(int32_t v) { return writeValue(v, endian_); }
    uint32_t readUInt() { return readValue<uint32_t>(endian_); }
    ByteArray& writeUInt(uint32_t v) { return writeValue(v, endian_); }
    float readFloat() { return readValue<float>(endian_); }
    ByteArray& writeFloat(float v) { return writeValue(v, endian_); }
    double readDouble() { return readValue<double>(endian_); }
    ByteArray& writeDouble(double v) { return writeValue(v, endian_); }
    double readNumber() { return readDouble(); }
    ByteArray& writeNumber(double v) { return writeDouble(v); }
    // Two 32-bit halves, high (signed) first, then low (unsigned).
    Int64Value readInt64();
    ByteArray& writeInt64(int64_t v);
    // A hexadecimal text of at most 16 digits: the last 8 are the low half.
    ByteArray& writeInt64(std::string_view hex);
    // The value of two halves as readInt64 gives it.
    static Int64Value combineInt64(uint32_t high, uint32_t low);
    // The halves of a hexadecimal text as writeInt64 splits it; nothing when it is not one.
    static std::optional<std::pair<uint32_t, uint32_t>> splitHex(std::string_view hex);

    std::string readString(std::optional<size_t> n);
    ByteArray& writeString(std::string_view s);
    std::string readStringBytes(std::optional<size_t> n);
    ByteArray& writeStringBytes(std::string_view s);
    std::string readStringUInt();
    ByteArray& writeStringUInt(std::string_view s);
    std::string readStringUShort();
    ByteArray& writeStringUShort(std::string_view s);
    std::string readStringSizeT();
    ByteArray& writeStringSizeT(std::string_view s);

    uint8_t readRawByte() { return readByte(); }
    // Stores at position + index; a gap between the end and the position is zero-filled.
    ByteArray& writeRawByte(uint8_t b) { return writeByte(b); }
    std::string readBuf(size_t n);
    ByteArray& writeBuf(std::string_view s);
    // Copies what remains from this position (or exactly `length` bytes) into `target`,
    // written from its position `offset` on.
    ByteArray& readBytes(ByteArray* target, size_t offset = 1, size_t length = 0);
    // Copies `source` from its position `offset` on (all that remains, or `length` bytes) to
    // this position; the source's position is kept.
    ByteArray& writeBytes(ByteArray* source, size_t offset = 1, size_t length = 0);

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    void clearError() { error_.clear(); }

  private:
    static bool bigEndian(Endian e) {
        if (e == ENDIAN_NATIVE) return std::endian::native == std::endian::big;
        return e == ENDIAN_BIG;
    }
    // Where `n` bytes at the position are read from, the position moved past them; nullptr
    // (and the failure recorded, the position kept) when fewer are left or a read failed.
    const uint8_t* take(size_t n) {
        const int64_t start = static_cast<int64_t>(pos_) + index_ - 1;
        if (failed() || start < 0 || static_cast<size_t>(start) > bytes_->size() ||
            bytes_->size() - static_cast<size_t>(start) < n || left() < n) [[unlikely]] {
            if (!failed()) failEof();
            return nullptr;
        }
        pos_ += n;
        return bytes_->data() + start;
    }
    // getAvailable(), never below 0.
    size_t left() const {
        const int64_t available = getAvailable();
        return available > 0 ? static_cast<size_t>(available) : 0;
    }
    // Where `n` bytes at the position are written to (the bytes grown, a gap zero-filled), the
    // position moved past them; nullptr (and the failure recorded) before the first byte.
    uint8_t* room(size_t n) {
        const int64_t start = static_cast<int64_t>(pos_) + index_ - 1;
        if (start < 0) [[unlikely]] {
            failBeforeStart();
            return nullptr;
        }
        const size_t at = static_cast<size_t>(start);
        if (bytes_->size() < at + n) bytes_->resize(at + n, 0);
        pos_ += n;
        return bytes_->data() + at;
    }
    void put(const uint8_t* data, size_t n) {
        if (uint8_t* to = room(n); to && n > 0) std::memcpy(to, data, n);
    }
    // The raw bits of a fixed-width value as an unsigned number of its width.
    template <class T>
    using BitsOf = std::conditional_t<
        sizeof(T) == 1, uint8_t,
        std::conditional_t<sizeof(T) == 2, uint16_t,
                           std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
    // `bits` in the order asked for, from or to this machine's: one swap, not a shift a byte.
    template <class T>
    static BitsOf<T> ordered(BitsOf<T> bits, bool big) {
        if (big == (std::endian::native == std::endian::big)) return bits;
        if constexpr (sizeof(T) == 1)
            return bits;
        else if constexpr (sizeof(T) == 2)
            return __builtin_bswap16(bits);
        else if constexpr (sizeof(T) == 4)
            return __builtin_bswap32(bits);
        else
            return __builtin_bswap64(bits);
    }
    template <class T>
    static T decode(const uint8_t* in, bool big) {
        BitsOf<T> bits;
        std::memcpy(&bits, in, sizeof(T));
        return std::bit_cast<T>(ordered<T>(bits, big));
    }
    template <class T>
    T readValue(Endian endian) {
        const uint8_t* in = take(sizeof(T));
        return in ? decode<T>(in, bigEndian(endian)) : T{};
    }
    template <class T>
    ByteArray& writeValue(T v, Endian endian) {
        uint8_t* out = room(sizeof(T));
        if (!out) return *this;
        const BitsOf<T> bits = ordered<T>(std::bit_cast<BitsOf<T>>(v), bigEndian(endian));
        std::memcpy(out, &bits, sizeof(T));
        return *this;
    }
    template <class T>
    std::string readPrefixed();
    template <class T>
    void writePrefixed(std::string_view s);
    void failBeforeStart();
    void fail(std::string message);
    void failEof();

    Bytes own_;
    Bytes* bytes_;
    Endian endian_;
    size_t pos_ = 1;
    int64_t index_ = 0;
    std::optional<size_t> lenOverride_;
    std::string error_;
};

}  // namespace acre
