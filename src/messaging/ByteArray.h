// A growable byte buffer with a 1-based read/write position and a chosen byte order, for
// building and reading byte-level messages. Positions are 1-based: position 1 is the first
// byte, and the position after the last byte written, minus 1, counts the bytes written.
//
// A read that needs more bytes than are left fails: it yields 0 (or empty), leaves the
// position where it was and records the failure text (error()). Failures are sticky for reads,
// so a message read with several reads is checked once at its end with failed().
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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
    size_t getLen() const;
    void setLen(std::optional<size_t> len) { lenOverride_ = len; }
    void setIndex(int64_t index) { index_ = index; }
    int64_t getAvailable() const;
    size_t getPos() const { return pos_; }
    ByteArray& setPos(size_t pos);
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

    bool readBool();
    ByteArray& writeBool(bool v);
    uint8_t readByte();
    ByteArray& writeByte(uint8_t v);
    uint8_t readUByte();
    ByteArray& writeUByte(uint8_t v);
    int8_t readChar();
    ByteArray& writeChar(int8_t v);
    int16_t readShort();
    ByteArray& writeShort(int16_t v);
    uint16_t readUShort();
    ByteArray& writeUShort(uint16_t v);
    int32_t readInt();
    ByteArray& writeInt(int32_t v);
    uint32_t readUInt();
    ByteArray& writeUInt(uint32_t v);
    float readFloat();
    ByteArray& writeFloat(float v);
    double readDouble();
    ByteArray& writeDouble(double v);
    double readNumber();
    ByteArray& writeNumber(double v);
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

    uint8_t readRawByte();
    // Stores at position + index; a gap between the end and the position is zero-filled.
    ByteArray& writeRawByte(uint8_t b);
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
    // Copies `n` bytes from the position into `out` and advances; false (and the failure
    // recorded) when fewer are left.
    bool take(size_t n, uint8_t* out);
    // getAvailable(), never below 0.
    size_t left() const;
    void put(const uint8_t* data, size_t n);
    template <class T>
    T readValue(Endian endian);
    template <class T>
    void writeValue(T v, Endian endian);
    template <class T>
    std::string readPrefixed();
    template <class T>
    void writePrefixed(std::string_view s);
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
