/*
 * Builds outgoing frames in one reused buffer and reads fields from received bytes that it does
 * not own. To send, call writeStart, then the body writers, then writeOver, which goes back to
 * fill in the length and check byte that writeStart left as zeros. To read, readImpl sets the
 * bounds, and the readers then advance one shared position through take. Positions are 1-based
 * throughout, so a position p is byte p - 1 in memory. The message type is one field for both
 * directions, so reading a frame replaces the type set for writing.
 */
#include "messaging/NMBaseMessage.h"

#include <bit>
#include <limits>

#include "platform/Log.h"

namespace acre {

namespace {

// A fixed permutation of 0..255 (docs/messaging.md gives it too).
constexpr std::array<uint8_t, 256> kCheckTable = {
    0x8A, 0x7F, 0x89, 0x18, 0xDF, 0xF6, 0xA7, 0x2C, 0xEA, 0xB7, 0xE6, 0xA8, 0xFF, 0x3C, 0x55, 0x05,
    0x1A, 0x15, 0xC1, 0x71, 0x14, 0x3D, 0xAB, 0x82, 0x37, 0xAA, 0xA3, 0x0F, 0x70, 0x98, 0xE9, 0x91,
    0xF0, 0xFE, 0x90, 0xD6, 0xCA, 0x60, 0x96, 0x5D, 0x52, 0x78, 0xE2, 0x50, 0x16, 0x0E, 0xB1, 0x8C,
    0xEE, 0x02, 0x00, 0x36, 0xAF, 0xCF, 0x4E, 0x67, 0x06, 0x58, 0x40, 0x94, 0x32, 0xA1, 0x9E, 0x4D,
    0x6C, 0x5F, 0x35, 0x20, 0x3E, 0x1B, 0x80, 0x88, 0x42, 0x93, 0x25, 0x30, 0xA6, 0xFB, 0x6E, 0x8D,
    0xA4, 0xCD, 0xEB, 0x9C, 0x1E, 0xC4, 0x81, 0x11, 0x01, 0xDE, 0x86, 0x4F, 0xF1, 0xEF, 0xA5, 0x47,
    0x7B, 0x54, 0xC6, 0xBB, 0x97, 0x5A, 0x2D, 0x92, 0x53, 0x08, 0xBD, 0xA0, 0x9B, 0x23, 0xE1, 0x48,
    0xA2, 0xD8, 0x24, 0x79, 0x84, 0x0D, 0x4C, 0xD5, 0x9F, 0x95, 0x0B, 0x1D, 0xB0, 0x56, 0xE8, 0xDB,
    0x2F, 0x5E, 0x39, 0xC2, 0x57, 0x59, 0xFA, 0xCC, 0x1C, 0x8E, 0x29, 0xB9, 0xE7, 0x51, 0x0C, 0xA9,
    0x46, 0x62, 0x09, 0x8F, 0x17, 0x44, 0x22, 0xD7, 0xD9, 0x2B, 0x87, 0x04, 0xC3, 0xFC, 0xB5, 0x27,
    0x6D, 0xDA, 0xFD, 0x69, 0xBA, 0xD1, 0xB3, 0xE5, 0xB4, 0x3B, 0x75, 0x26, 0xEC, 0x3A, 0xF2, 0x0A,
    0x2A, 0x73, 0xC8, 0x83, 0xDD, 0xBF, 0x6B, 0x07, 0x68, 0xF4, 0x5C, 0x4A, 0x6A, 0x45, 0x9A, 0xF9,
    0xF7, 0x4B, 0x13, 0x66, 0xE0, 0x34, 0x64, 0xC5, 0xB2, 0x63, 0xDC, 0xC9, 0x85, 0x76, 0xAD, 0xB8,
    0x99, 0xC7, 0xF5, 0x41, 0xB6, 0xBE, 0x74, 0x77, 0x61, 0x33, 0x7C, 0x3F, 0xD2, 0x9D, 0xF8, 0xD0,
    0x43, 0x5B, 0x6F, 0x1F, 0x7A, 0xCB, 0x7D, 0x21, 0x19, 0xE3, 0xBC, 0xAC, 0xF3, 0xE4, 0xED, 0x31,
    0x28, 0x38, 0x65, 0xD3, 0xAE, 0x72, 0x8B, 0x2E, 0x03, 0xCE, 0x7E, 0x49, 0x10, 0xD4, 0x12, 0xC0,
};

constexpr size_t kCheckBytePos = 5;  // 1-based, right after the length
constexpr size_t kCheckedFrom = 6;   // the sum starts with the counter

// Each byte is widened to 32 bits before its shift, because a byte of 0x80 or more shifted by 24
// would overflow a signed int. The bytes 00 00 01 02 give 258.
uint32_t bigU32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

const std::array<uint8_t, 256>& NMBaseMessage::checkTable() {
    return kCheckTable;
}

NMBaseMessage::NMBaseMessage() : buffer_(std::make_unique<ByteArray>(ByteArray::ENDIAN_BIG)) {}

// With the counter on, the length takes positions 1 to 4, the check byte 5, the counter 6 to 9 and
// the type 10 and 11. With it off, the type follows the length at 5 and 6.
void NMBaseMessage::writeStart() {
    writeOk_ = true;
    buffer_->clearError();
    buffer_->setPos(1);
    buffer_->writeUInt(0);
    // Kept before the counter moves on, so that writeOver can restore it if the message fails.
    startCounter_ = counter_;
    if (counter_ != kCounterOff) {
        buffer_->writeByte(0);
        buffer_->writeUInt(static_cast<uint32_t>(counter_));
        // The value just written is the old one; 10000000 is still sent, and the message after it
        // carries 0.
        if (++counter_ > kMaxCounter) counter_ = 0;
    }
    buffer_->writeShort(type_);
}

void NMBaseMessage::writeOver() {
    // The length counts its own four bytes. An empty body with the counter on ends at position 12,
    // which gives 11; with the counter off it gives 6.
    length_ = buffer_->getPos() - 1;
    buffer_->setPos(1);
    buffer_->writeUInt(static_cast<uint32_t>(length_));
    if (counter_ != kCounterOff) {
        const auto& bytes = buffer_->bytes();
        uint8_t sum = 0;
        // The sum wraps at 256, so it is always a valid table index. Counter 1 and type 2 with no
        // body add up to 3 and pick entry 3. The length and the check byte itself stay outside the
        // sum.
        for (size_t i = kCheckedFrom; i <= length_; ++i)
            sum = static_cast<uint8_t>(sum + bytes[i - 1]);
        buffer_->setPos(kCheckBytePos);
        buffer_->writeByte(kCheckTable[sum]);
    }
    // The patches above moved the position back into the header; this returns it to just past the
    // message.
    buffer_->setPos(length_ + 1);
    // Catches failures from the plain writers too, since they do not set writeOk_ themselves.
    if (buffer_->failed()) writeOk_ = false;
    // A message that will not be sent gives its number back: the server expects no gaps.
    if (!writeOk_) counter_ = startCounter_;
}

// A failure here stays recorded until the next writeStart, whatever is written after it.
void NMBaseMessage::writeLong(std::string_view hex) {
    buffer_->writeInt64(hex);
    if (buffer_->failed()) writeOk_ = false;
}

void NMBaseMessage::writeString(std::string_view s) {
    if (s.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max())) {
        // A longer text would go out with a negative length and garble the rest of the frame.
        Log::error("NMBaseMessage: a text of {} bytes does not fit a message of type {}", s.size(),
                   type_);
        // Nothing of the text is written, not even its length. The body writer may carry on; the
        // message is already marked as not to be sent.
        writeOk_ = false;
        return;
    }
    buffer_->writeShort(static_cast<int16_t>(s.size()));
    buffer_->writeBuf(s);
}

void NMBaseMessage::readImpl(std::span<const uint8_t> bytes, size_t position, size_t end) {
    in_ = bytes;
    // The frame cannot reach past the bytes that were received.
    end_ = std::min(end, bytes.size() + 1);
    // Needs end_ to be set first. Keeping pos_ at or below end_ stops the unsigned subtraction in
    // take from wrapping. With 20 bytes received, an end of 30 becomes 21 and a position of 0
    // becomes 1.
    pos_ = std::min(std::max<size_t>(position, 1), end_);
    type_ = readShort();
}

// With pos_ 5 and end_ 8, three bytes are left: take(4) returns nullptr and moves nothing, while
// take(2) returns the byte at index 4 and moves pos_ to 7.
const uint8_t* NMBaseMessage::take(size_t n) {
    if (end_ - pos_ < n) return nullptr;
    const uint8_t* p = in_.data() + pos_ - 1;
    pos_ += n;
    return p;
}

uint8_t NMBaseMessage::readByte() {
    const uint8_t* p = take(1);
    return p ? p[0] : 0;
}

int16_t NMBaseMessage::readShort() {
    const uint8_t* p = take(2);
    return p ? static_cast<int16_t>((p[0] << 8) | p[1]) : 0;
}

int32_t NMBaseMessage::readInt() {
    return static_cast<int32_t>(readUInt());
}

uint32_t NMBaseMessage::readUInt() {
    const uint8_t* p = take(4);
    return p ? bigU32(p) : 0;
}

// The halves are read in separate statements because their order matters and C++ does not fix the
// order of call arguments. If only four bytes are left, they become the high half and the low half
// is 0.
ByteArray::Int64Value NMBaseMessage::readLong() {
    uint32_t high = readUInt();
    uint32_t low = readUInt();
    return ByteArray::combineInt64(high, low);
}

float NMBaseMessage::readFloat() {
    const uint8_t* p = take(4);
    return p ? std::bit_cast<float>(bigU32(p)) : 0.0f;
}

double NMBaseMessage::readDouble() {
    // Taking all eight bytes at once means that a short frame loses none of them, unlike two reads
    // of four.
    const uint8_t* p = take(8);
    if (!p) return 0.0;
    return std::bit_cast<double>((uint64_t{bigU32(p)} << 32) | bigU32(p + 4));
}

std::string NMBaseMessage::readString() {
    int16_t n = readShort();
    // A negative length is treated as empty; cast to size_t it would become a huge count.
    if (n <= 0) return {};
    // If the text is cut short the result is empty, but the two length bytes have already been
    // consumed.
    const uint8_t* p = take(static_cast<size_t>(n));
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n))
             : std::string();
}

void NMBaseMessage::deleteMe() {
    buffer_ = std::make_unique<ByteArray>(ByteArray::ENDIAN_BIG);
    // With the length at 0, getMessage returns an empty view until a new message is written. The
    // type and the counter are kept.
    length_ = 0;
}

}  // namespace acre
