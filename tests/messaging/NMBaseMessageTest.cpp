/*
 * Checks game messages byte by byte in both directions. The write tests take one NMBaseMessage
 * through writeStart, the body writers and writeOver, then compare getMessage with bytes worked
 * out by hand; a set counter adds a check byte and four counter bytes between the length and the
 * type. The read tests give readImpl a buffer with absolute positions counted from one. It takes
 * the type and leaves the body to the readers, which must not go past the end position.
 */
#include <gtest/gtest.h>

#include <set>

#include "messaging/NMBaseMessage.h"
#include "platform/Log.h"

namespace acre {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// Widens the bytes to uint32_t before shifting, since a promoted int would overflow with a top
// byte of 0x80 or more. The offset is not checked, so the buffer must reach offset + 3.
uint32_t u32At(const Bytes& b, size_t offset) {
    return (uint32_t{b[offset]} << 24) | (uint32_t{b[offset + 1]} << 16) |
           (uint32_t{b[offset + 2]} << 8) | b[offset + 3];
}

TEST(NMBaseMessage, CheckTableIsAPermutation) {
    const auto& table = NMBaseMessage::checkTable();
    // With 256 different entries, two different sums can never give the same check byte.
    EXPECT_EQ(std::set<uint8_t>(table.begin(), table.end()).size(), 256u);
    // The values shared with the server (docs/messaging.md): first and last entries.
    EXPECT_EQ(table[0], 0x8A);
    EXPECT_EQ(table[1], 0x7F);
    EXPECT_EQ(table[255], 0xC0);
}

TEST(NMBaseMessage, EmptyMessageWithTheCounterIsElevenBytes) {
    NMBaseMessage m;
    m.setCounter(0x00102030);
    m.setMessageType(1);
    m.writeStart();
    m.writeOver();
    Bytes out = bytesOf(m.getMessage());
    ASSERT_EQ(out.size(), 11u);
    EXPECT_EQ(m.getLength(), 11u);
    EXPECT_EQ(u32At(out, 0), 11u);
    EXPECT_EQ(u32At(out, 5), 0x00102030u);
    EXPECT_EQ(out[9], 0);
    EXPECT_EQ(out[10], 1);
    // Comes to 0x61, the index of the check byte. The message carries the counter from before the
    // step: 0x00102030 is sent and 0x00102031 is left for the next message.
    uint8_t sum = (0x00 + 0x10 + 0x20 + 0x30 + 0 + 1) % 256;
    EXPECT_EQ(out[4], NMBaseMessage::checkTable()[sum]);
    EXPECT_EQ(m.getCounter(), 0x00102031);
}

TEST(NMBaseMessage, TheFirstMessageOfAConnection) {
    NMBaseMessage m;
    m.setCounter(0);
    m.setMessageType(1);
    m.writeStart();
    m.writeOver();
    EXPECT_EQ(bytesOf(m.getMessage()), (Bytes{0, 0, 0, 0x0B, 0x7F, 0, 0, 0, 0, 0, 1}));
}

TEST(NMBaseMessage, EmptyMessageWithoutTheCounterIsSixBytes) {
    NMBaseMessage m;
    m.setMessageType(-2);
    m.writeStart();
    m.writeOver();
    // Without a counter the check byte is left out too, so the type follows the length directly;
    // -2 goes out as 0xFF 0xFE.
    EXPECT_EQ(bytesOf(m.getMessage()), (Bytes{0, 0, 0, 6, 0xFF, 0xFE}));
    EXPECT_EQ(m.getCounter(), NMBaseMessage::kCounterOff);
}

TEST(NMBaseMessage, CheckByteCoversCounterTypeAndBody) {
    NMBaseMessage m;
    m.setCounter(255);
    m.setMessageType(0x0203);
    m.writeStart();
    m.writeInt(-1);
    m.writeString("hi");
    m.writeOver();
    Bytes out = bytesOf(m.getMessage());
    ASSERT_EQ(out.size(), 11u + 4 + 2 + 2);
    unsigned sum = 0;
    // Starts at 5 because the length and the check byte itself stay out of the sum. Here the bytes
    // add up to 1491, and 1491 % 256 = 211 picks the entry.
    for (size_t i = 5; i < out.size(); ++i) sum += out[i];
    EXPECT_EQ(out[4], NMBaseMessage::checkTable()[sum % 256]);
}

TEST(NMBaseMessage, CounterRunsToTenMillionAndStartsAgainAtZero) {
    NMBaseMessage m;
    m.setCounter(0);
    m.setMessageType(1);
    // Includes kMaxCounter itself: that value is still sent, and only then does the counter go
    // back to 0.
    for (int64_t expected = 0; expected <= NMBaseMessage::kMaxCounter; ++expected) {
        m.writeStart();
        m.writeOver();
        std::string_view out = m.getMessage();
        const auto* p = reinterpret_cast<const uint8_t*>(out.data()) + 5;
        ASSERT_EQ((uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3],
                  static_cast<uint32_t>(expected));
        ASSERT_EQ(m.getCounter(), expected == NMBaseMessage::kMaxCounter ? 0 : expected + 1);
    }
    m.writeStart();
    m.writeOver();
    EXPECT_EQ(u32At(bytesOf(m.getMessage()), 5), 0u);
}

TEST(NMBaseMessage, AShorterMessageSendsOnlyItsOwnBytes) {
    NMBaseMessage m;
    m.setMessageType(7);
    m.writeStart();
    m.writeString("a long body that stays behind");
    m.writeOver();
    size_t longer = m.getLength();
    m.writeStart();
    m.writeByte(9);
    m.writeOver();
    // The first message has 6 + 2 + 29 = 37 bytes, the second 6 + 1 = 7. The buffer keeps its 37
    // bytes, so a sender must go by getMessage or getLength, not by the buffer's size.
    EXPECT_EQ(bytesOf(m.getMessage()), (Bytes{0, 0, 0, 7, 0, 7, 9}));
    EXPECT_EQ(m.getByteBuffer().size(), longer);
}

TEST(NMBaseMessage, BodyWritersAreBigEndian) {
    NMBaseMessage m;
    m.setMessageType(1);
    m.writeStart();
    m.writeByte(0xAB);
    m.writeBool(true);
    m.writeShort(-2);
    m.writeInt(0x01020304);
    m.writeUInt(0xFFFFFFFE);
    m.writeFloat(1.0f);
    m.writeDouble(-2.0);
    m.writeLong(int64_t{-1});
    m.writeLong("1FFFFFFFFFFFFF");
    m.writeString("ok");
    m.writeOver();
    Bytes expected{0,    0,    0,    0,    0,    1, 0xAB, 1,    0xFF, 0xFE, 1, 2, 3, 4, 0xFF,
                   0xFF, 0xFF, 0xFE, 0x3F, 0x80, 0, 0,    0xC0, 0,    0,    0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) expected.push_back(0xFF);
    for (uint8_t b : {0x00, 0x1F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}) expected.push_back(b);
    for (uint8_t b : {0, 2, int('o'), int('k')}) expected.push_back(b);
    // Set last, when the list is complete: 30 + 8 + 8 + 4 = 50 bytes, which fits in the lowest
    // length byte.
    expected[3] = static_cast<uint8_t>(expected.size());
    EXPECT_EQ(bytesOf(m.getMessage()), expected);
}

TEST(NMBaseMessage, ATextTooLongForItsLengthFieldSpoilsTheMessage) {
    LogCapture log;
    NMBaseMessage m;
    m.writeStart();
    m.writeString(std::string(32767, 'x'));
    m.writeOver();
    EXPECT_TRUE(m.writeOk());
    m.writeStart();
    m.writeString(std::string(32768, 'x'));
    m.writeOver();
    EXPECT_FALSE(m.writeOk());
    EXPECT_TRUE(log.contains("32768 bytes"));
    m.writeStart();
    m.writeLong("not hex");
    m.writeOver();
    EXPECT_FALSE(m.writeOk());
    // writeStart clears the failure of the message before, so one spoiled message does not mark
    // the next.
    m.writeStart();
    m.writeOver();
    EXPECT_TRUE(m.writeOk());
}

// The frame: 4-byte length, 2-byte type, body; readImpl gets the body bounds inside `bytes`.
struct Frame {
    Bytes bytes;
    NMBaseMessage m;
    explicit Frame(Bytes body, size_t slack = 0) {
        bytes = {0xEE, 0xEE};  // bytes in front of the frame: positions are absolute
        // The length counts its own four bytes, and the body includes the type: {0, 3, 7} gives 7.
        uint32_t len = static_cast<uint32_t>(4 + body.size());
        for (int s = 24; s >= 0; s -= 8) bytes.push_back(static_cast<uint8_t>(len >> s));
        bytes.insert(bytes.end(), body.begin(), body.end());
        bytes.insert(bytes.end(), slack, 0xDD);  // bytes of a next frame
        // Two leading bytes and four length bytes fill the indexes 0 to 5, so the body starts at
        // index 6, which is position 7. The end is the position just after the last body byte.
        m.readImpl(bytes, 7, 7 + body.size());
    }
};

TEST(NMBaseMessage, ReadersTakeTheTypeThenTheBody) {
    Frame f({0x00, 0x05, 0xFF, 1,    0xFF, 0xFE, 0x80, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F,
             0xC0, 0,    0,    0x40, 0x08, 0,    0,    0, 0, 0, 0,    0,    2,    'h',  'i'},
            8);
    NMBaseMessage& m = f.m;
    EXPECT_EQ(m.getMessageType(), 5);
    EXPECT_EQ(m.readByte(), 0xFF);
    EXPECT_TRUE(m.readBool());
    EXPECT_EQ(m.readShort(), -2);
    EXPECT_EQ(m.readInt(), INT32_MIN);
    EXPECT_EQ(m.readUInt(), 0xFFFFFFFFu);
    EXPECT_EQ(m.readFloat(), 1.5f);
    EXPECT_EQ(m.readDouble(), 3.0);
    EXPECT_EQ(m.readString(), "hi");
    EXPECT_EQ(m.getPosition(), m.getEnd());
    EXPECT_EQ(m.readByte(), 0);  // the next frame's bytes are not this message's
}

TEST(NMBaseMessage, ReadLongSplitsAtTwoToTheTwentyOne) {
    Frame f({0, 1, 0x00, 0x1F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x20, 0, 0, 0, 0, 0, 1});
    // The high word 0x001FFFFF is below 2^21, so 2^53 - 1 comes back as a number. The next one,
    // 0x00200000, reaches the limit and comes back as 16 hex digits.
    EXPECT_EQ(f.m.readLong(), ByteArray::Int64Value(int64_t{9007199254740991}));
    EXPECT_EQ(f.m.readLong(), ByteArray::Int64Value(std::string("0020000000000001")));
}

TEST(NMBaseMessage, BoundedReadersYieldZeroAndKeepThePosition) {
    struct Case {
        const char* name;
        Bytes body;                                // after the 2-byte type
        std::function<bool(NMBaseMessage&)> read;  // true when the reader yielded its zero
    };
    const Case cases[] = {
        {"readShort with one byte left", {7}, [](NMBaseMessage& m) { return m.readShort() == 0; }},
        {"readInt with three", {1, 2, 3}, [](NMBaseMessage& m) { return m.readInt() == 0; }},
        {"readUInt with three", {1, 2, 3}, [](NMBaseMessage& m) { return m.readUInt() == 0; }},
        {"readFloat with three", {1, 2, 3}, [](NMBaseMessage& m) { return m.readFloat() == 0; }},
        {"readDouble with seven", Bytes(7, 1),
         [](NMBaseMessage& m) { return m.readDouble() == 0; }},
        {"readString longer than left",
         {0, 5, 'a', 'b'},
         [](NMBaseMessage& m) { return m.readString().empty(); }},
    };
    for (const auto& c : cases) {
        Bytes body{0, 3};
        body.insert(body.end(), c.body.begin(), c.body.end());
        // The 16 extra bytes lie behind the frame. A reader that checked only the size of the
        // buffer would find data there instead of yielding zero.
        Frame f(body, 16);
        size_t before = f.m.getPosition();
        EXPECT_TRUE(c.read(f.m)) << c.name;
        if (std::string(c.name).starts_with("readString")) before += 2;  // the length was read
        EXPECT_EQ(f.m.getPosition(), before) << c.name;
    }
}

TEST(NMBaseMessage, EmptyAndNegativeStringLengthsGiveTheEmptyText) {
    Frame f({0, 3, 0, 0, 0xFF, 0xFF, 'x'});
    EXPECT_EQ(f.m.readString(), "");
    EXPECT_EQ(f.m.getPosition(), 7u + 2 + 2);
    // The length -1 uses up its two bytes and no text, which leaves 'x' for the next read.
    EXPECT_EQ(f.m.readString(), "");
    EXPECT_EQ(f.m.readByte(), 'x');
}

TEST(NMBaseMessage, AFrameEndBeyondTheReceivedBytesIsCut) {
    Bytes bytes{0, 0, 0, 12, 0, 9, 1, 2};
    NMBaseMessage m;
    m.readImpl(bytes, 5, 5 + 8);  // claims 8 body bytes, 4 arrived
    EXPECT_EQ(m.getMessageType(), 9);
    // Eight bytes arrived, so the end is cut from 13 to 9. Two bytes remain after the type: too
    // few for readInt, which leaves the position alone, and enough for readShort.
    EXPECT_EQ(m.getEnd(), bytes.size() + 1);
    EXPECT_EQ(m.readInt(), 0);
    EXPECT_EQ(m.readShort(), 0x0102);
}

TEST(NMBaseMessage, AnEmptyBodyHasTypeZero) {
    Bytes bytes{0, 0, 0, 4};
    NMBaseMessage m;
    m.readImpl(bytes, 5, 5);
    EXPECT_EQ(m.getMessageType(), 0);
    EXPECT_EQ(m.getMessageName(), "");
}

}  // namespace
}  // namespace acre
