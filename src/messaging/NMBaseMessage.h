// The envelope of one socket message. Outgoing: a header (total length, then, with the
// counter on, a check byte and a sequence counter, then the message type) in front of the body
// a message's writer appends. Incoming: the type and bounded big-endian readers over one
// received frame; a reader that would pass the end of the frame yields 0 (or empty) and leaves
// the position alone, so a short or hostile frame never reads bytes it does not own.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "messaging/ByteArray.h"

namespace acre {

class NMBaseMessage {
  public:
    // The counter runs 0 .. kMaxCounter and then starts again at 0.
    static constexpr int64_t kMaxCounter = 10000000;
    static constexpr int64_t kCounterOff = -1;
    // Maps the 8-bit sum of a message's counter, type and body to its check byte. Shared
    // with the server (docs/messaging.md); both sides must hold the same values.
    static const std::array<uint8_t, 256>& checkTable();

    NMBaseMessage();

    void setMessageType(int16_t type) { type_ = type; }
    int16_t getMessageType() const { return type_; }
    size_t getLength() const { return length_; }
    void setLength(size_t length) { length_ = length; }
    // kCounterOff (the default) leaves out the check byte and the counter.
    void setCounter(int64_t counter) { counter_ = counter; }
    int64_t getCounter() const { return counter_; }
    void setAvailable(bool available) { available_ = available; }
    bool isAvailable() const { return available_; }

    // Begins a message of the set type in the reused buffer.
    void writeStart() {
        writeOk_ = true;
        buffer_->clearError();
        buffer_->setPos(1);
        buffer_->writeUInt(0);
        startCounter_ = counter_;
        if (counter_ != kCounterOff) writeCounter();
        buffer_->writeShort(type_);
    }
    // Ends it: fixes the length and, with the counter on, the check byte.
    void writeOver() {
        length_ = buffer_->getPos() - 1;
        buffer_->setPos(1);
        buffer_->writeUInt(static_cast<uint32_t>(length_));
        if (counter_ != kCounterOff) writeCheckByte();
        buffer_->setPos(length_ + 1);
        if (buffer_->failed()) writeOk_ = false;
        // A message that will not be sent gives its number back: the server expects no gaps.
        if (!writeOk_) counter_ = startCounter_;
    }
    // False when a body writer was handed a value the layout cannot carry: the message must
    // not be sent, and writeOver has given its counter back.
    bool writeOk() const { return writeOk_; }
    void writeByte(uint8_t v) { buffer_->writeByte(v); }
    void writeBool(bool v) { buffer_->writeBool(v); }
    void writeShort(int16_t v) { buffer_->writeShort(v); }
    void writeInt(int32_t v) { buffer_->writeInt(v); }
    void writeUInt(uint32_t v) { buffer_->writeUInt(v); }
    void writeFloat(float v) { buffer_->writeFloat(v); }
    void writeDouble(double v) { buffer_->writeDouble(v); }
    void writeLong(int64_t v) { buffer_->writeInt64(v); }
    void writeLong(std::string_view hex);
    // A 2-byte signed byte length, then the bytes; at most 32767 bytes fit.
    void writeString(std::string_view s);
    // All bytes the buffer holds (an earlier, longer message may lie beyond getLength()).
    std::string getByteBuffer() const { return buffer_->getPack(); }
    // The bytes of the last written message, positions 1 .. getLength(); valid until the next
    // write.
    std::string_view getMessage() const {
        const auto& bytes = buffer_->bytes();
        return {reinterpret_cast<const char*>(bytes.data()), std::min(length_, bytes.size())};
    }

    // Adopts received bytes (they must outlive the reading) with the frame's body between
    // `position` (1-based) and `end` (just past its last byte), and reads the message type.
    void readImpl(std::span<const uint8_t> bytes, size_t position, size_t end) {
        in_ = bytes;
        // The frame cannot reach past the bytes that were received.
        end_ = std::min(end, bytes.size() + 1);
        pos_ = std::min(std::max<size_t>(position, 1), end_);
        type_ = readShort();
    }
    size_t getPosition() const { return pos_; }
    size_t getEnd() const { return end_; }
    uint8_t readByte() {
        const uint8_t* p = take(1);
        return p ? p[0] : 0;
    }
    bool readBool() { return readByte() > 0; }
    int16_t readShort() {
        const uint8_t* p = take(2);
        if (!p) return 0;
        return static_cast<int16_t>((p[0] << 8) | p[1]);
    }
    int32_t readInt() { return static_cast<int32_t>(readUInt()); }
    uint32_t readUInt() {
        const uint8_t* p = take(4);
        return p ? bigU32(p) : 0;
    }
    ByteArray::Int64Value readLong();
    float readFloat();
    double readDouble();
    std::string readString();

    std::string getMessageName() const { return {}; }
    // Drops the buffer's bytes.
    void deleteMe();

  private:
    // The check byte and the counter after the length, and the counter moved on.
    void writeCounter();
    // The check byte of the message written, from the sum of its bytes after it.
    void writeCheckByte();
    // The next `n` frame bytes, or nullptr (position kept) when fewer are left.
    const uint8_t* take(size_t n) {
        if (end_ - pos_ < n) return nullptr;
        const uint8_t* p = in_.data() + pos_ - 1;
        pos_ += n;
        return p;
    }
    static uint32_t bigU32(const uint8_t* p) {
        return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
    }

    std::optional<ByteArray> buffer_;  // held in place: each write reaches it directly
    size_t length_ = 0;
    int16_t type_ = 0;
    int64_t counter_ = kCounterOff;
    int64_t startCounter_ = kCounterOff;  // the counter of the message being written
    bool available_ = false;
    bool writeOk_ = true;
    std::span<const uint8_t> in_;
    size_t pos_ = 1;
    size_t end_ = 1;
};

}  // namespace acre
