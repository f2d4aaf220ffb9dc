/*
 * Pins down ByteArray byte by byte: text dumps, byte orders, fixed-width and 64-bit values,
 * prefixed strings, copies between buffers, and the format-driven rawPack and rawUnPack. Many
 * tests write values, set the position back to 1 and read them again, while others compare the
 * bytes held with a literal. Positions count from 1, so n bytes written from the start leave the
 * position at n + 1. Reading and writing share that one position, which is why setPos stands
 * between the two. A failed read leaves an error that blocks later reads until clearError.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "messaging/ByteArray.h"
#include "platform/Log.h"

namespace acre {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes held(const ByteArray& b) {
    return b.bytes();
}

// The empty separator runs the two-digit groups together, so the bytes 01 AB come out as "01AB"
// and compare with a single literal.
std::string hexOf(const ByteArray& b) {
    return b.toString(16, "").text;
}

TEST(ByteArray, ToStringFormatsEachByteByRadix) {
    struct Case {
        int radix;
        const char* text;
    };
    // Hexadecimal takes two digits a byte, decimal and octal three, and the separator also follows
    // the last byte. 0xAB is 171 in decimal and 253 in octal (2*64 + 5*8 + 3). A radix without a
    // format of its own, here 7, falls back to hexadecimal.
    const Case cases[] = {{16, "01 AB "}, {10, "001 171 "}, {8, "001 253 "}, {7, "01 AB "}};
    ByteArray b;
    b.writeByte(0x01).writeByte(0xAB);
    for (const auto& c : cases) {
        auto dump = b.toString(c.radix);
        EXPECT_EQ(dump.text, c.text) << "radix " << c.radix;
        EXPECT_EQ(dump.count, 2u);
    }
    EXPECT_EQ(ByteArray::toString(std::string("\x01\xAB", 2), 16, "-").text, "01-AB-");
}

TEST(ByteArray, ByteOrdersOfMultiByteValues) {
    ByteArray big(ByteArray::ENDIAN_BIG), little(ByteArray::ENDIAN_LITTLE), native;
    // As a 16-bit value -2 is FFFE. Little endian reverses each value by itself, so 01020304 FFFE
    // becomes 04030201 FEFF.
    for (ByteArray* b : {&big, &little, &native}) b->writeInt(0x01020304).writeShort(-2);
    EXPECT_EQ(hexOf(big), "01020304FFFE");
    EXPECT_EQ(hexOf(little), "04030201FEFF");
    // A buffer made without an order uses that of the machine, so the expected text depends on
    // where the test runs.
    EXPECT_EQ(hexOf(native),
              std::endian::native == std::endian::little ? hexOf(little) : hexOf(big));
    EXPECT_STREQ(ByteArray::endianName(big.getEndian()), "ENDIAN_BIG");
    EXPECT_STREQ(ByteArray::endianName(little.getEndian()), "ENDIAN_LITTLE");
}

TEST(ByteArray, EveryFixedWidthValueReadsBackAsWritten) {
    for (auto endian :
         {ByteArray::ENDIAN_BIG, ByteArray::ENDIAN_LITTLE, ByteArray::ENDIAN_NATIVE}) {
        ByteArray b(endian);
        b.writeBool(true).writeByte(250).writeUByte(7).writeChar(-128).writeShort(-32768);
        // The smallest int is written as a subtraction because 2147483648 itself does not fit an
        // int.
        b.writeUShort(65535).writeInt(-2147483647 - 1).writeUInt(4294967295u);
        b.writeFloat(1.5f).writeDouble(-0.1).writeNumber(1e300);
        // The position starts at 1, so taking one off gives the bytes written, 36 in all. A wrong
        // width shows here even if the matching read made the same mistake.
        EXPECT_EQ(b.getPos() - 1, 1 + 1 + 1 + 1 + 2 + 2 + 4 + 4 + 4 + 8 + 8u);
        b.setPos(1);
        EXPECT_TRUE(b.readBool());
        EXPECT_EQ(b.readByte(), 250);
        EXPECT_EQ(b.readUByte(), 7);
        EXPECT_EQ(b.readChar(), -128);
        EXPECT_EQ(b.readShort(), -32768);
        EXPECT_EQ(b.readUShort(), 65535);
        EXPECT_EQ(b.readInt(), -2147483647 - 1);
        EXPECT_EQ(b.readUInt(), 4294967295u);
        EXPECT_EQ(b.readFloat(), 1.5f);
        EXPECT_EQ(b.readDouble(), -0.1);
        EXPECT_EQ(b.readNumber(), 1e300);
        EXPECT_FALSE(b.failed()) << b.error();
        EXPECT_EQ(b.getAvailable(), 0);
    }
}

TEST(ByteArray, ReadBoolIsTrueForAnyByteButZero) {
    Bytes bytes{0, 1, 0x80};
    ByteArray b(ByteArray::ENDIAN_BIG, bytes);
    EXPECT_FALSE(b.readBool());
    EXPECT_TRUE(b.readBool());
    EXPECT_TRUE(b.readBool());
}

TEST(ByteArray, SixtyFourBitValues) {
    struct Case {
        const char* name;
        std::variant<int64_t, std::string> written;
        const char* bytes;
        ByteArray::Int64Value read;
    };
    // A value reads back as a number as long as it fits in 53 bits, and as 16 hexadecimal digits
    // beyond that. The high half decides: 001FFFFFFFFFFFFF has 0x1FFFFF = 2097151 there and is
    // still a number, while 00200000ABCDEF01 has 2097152 and becomes text. -1 has every bit set,
    // so it comes back as text too, although it was written as a number.
    const Case cases[] = {
        {"one", int64_t{1}, "0000000000000001", int64_t{1}},
        {"2^53-1 as text", std::string("1FFFFFFFFFFFFF"), "001FFFFFFFFFFFFF",
         int64_t{9007199254740991}},
        {"2^53-1 as number", int64_t{9007199254740991}, "001FFFFFFFFFFFFF",
         int64_t{9007199254740991}},
        {"high half above 2097151", std::string("200000ABCDEF01"), "00200000ABCDEF01",
         std::string("00200000ABCDEF01")},
        {"minus one", int64_t{-1}, "FFFFFFFFFFFFFFFF", std::string("FFFFFFFFFFFFFFFF")},
        {"short text is the low half", std::string("ff"), "00000000000000FF", int64_t{255}},
        {"2^32", int64_t{4294967296}, "0000000100000000", int64_t{4294967296}},
    };
    for (const auto& c : cases) {
        ByteArray b(ByteArray::ENDIAN_BIG);
        if (const auto* n = std::get_if<int64_t>(&c.written))
            b.writeInt64(*n);
        else
            b.writeInt64(std::get<std::string>(c.written));
        EXPECT_EQ(hexOf(b), c.bytes) << c.name;
        b.setPos(1);
        EXPECT_EQ(b.readInt64(), c.read) << c.name;
        EXPECT_FALSE(b.failed()) << c.name << ": " << b.error();
    }
    // The halves follow the buffer's byte order.
    ByteArray little(ByteArray::ENDIAN_LITTLE);
    little.writeInt64(int64_t{1});
    // The high half still goes first, and just the four bytes inside each half are reversed. A
    // plain little-endian 64-bit value would be 0100000000000000 instead.
    EXPECT_EQ(hexOf(little), "0000000001000000");
    little.setPos(1);
    EXPECT_EQ(little.readInt64(), ByteArray::Int64Value(int64_t{1}));
}

TEST(ByteArray, BadHexadecimalTextWritesNothing) {
    LogCapture log;
    // No digits at all, a letter that is not hexadecimal, and 17 digits, one more than 64 bits can
    // hold.
    for (const char* text : {"", "12G4", "11112222333344445"}) {
        ByteArray b(ByteArray::ENDIAN_BIG);
        b.writeInt64(std::string_view(text));
        EXPECT_TRUE(b.failed()) << text;
        EXPECT_EQ(b.getLen(), 0u) << text;
    }
}

TEST(ByteArray, WritingPastTheEndFillsTheGapWithZeros) {
    ByteArray b;
    // Position 10 lies nine bytes beyond the start of an empty buffer. Positions 1 to 9 become
    // zeros, the byte lands at 10 and the position moves on to 11.
    b.setPos(10).writeRawByte(0x7F);
    EXPECT_EQ(b.getLen(), 10u);
    EXPECT_EQ(held(b), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7F}));
    EXPECT_EQ(b.getPos(), 11u);
}

TEST(ByteArray, PrefixedStringsReadBack) {
    ByteArray b(ByteArray::ENDIAN_BIG);
    // The int behind the string shows that the reader consumes prefix and text exactly; a slip of
    // one byte would spoil 42 and what follows.
    b.writeStringSizeT("size word").writeInt(42);
    b.writeStringUInt("four").writeStringUShort("two").writeStringUShort("");
    // These two texts carry no length, so the reader has to be told 3 and 5.
    b.writeString("raw").writeStringBytes("bytes");
    b.setPos(1);
    EXPECT_EQ(b.readStringSizeT(), "size word");
    EXPECT_EQ(b.readInt(), 42);
    EXPECT_EQ(b.readStringUInt(), "four");
    EXPECT_EQ(b.readStringUShort(), "two");
    EXPECT_EQ(b.readStringUShort(), "");
    EXPECT_EQ(b.readString(3), "raw");
    EXPECT_EQ(b.readStringBytes(5), "bytes");
    EXPECT_FALSE(b.failed()) << b.error();
}

// A read that needs more than is left fails with the end-of-file text, keeps the position and
// reads nothing beyond the bytes held, whatever a length field says.
TEST(ByteArray, ReadsPastTheEndFail) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::function<void(ByteArray&)> read;
        const char* error;
    };
    // The position in the error text is where the failing step began. With a length prefix that is
    // behind the prefix, so a 4-byte prefix gives "pos: 5" and an 8-byte one "pos: 9". The
    // buffer's own position still goes back to 1, as the loop below checks for each case.
    const Case cases[] = {
        {"int from two bytes",
         {1, 2},
         [](ByteArray& b) { EXPECT_EQ(b.readInt(), 0); },
         "End of file was encountered. pos: 1, len: 2."},
        {"float from three",
         {1, 2, 3},
         [](ByteArray& b) { EXPECT_EQ(b.readFloat(), 0.0f); },
         "End of file was encountered. pos: 1, len: 3."},
        {"double from seven", Bytes(7, 1), [](ByteArray& b) { EXPECT_EQ(b.readDouble(), 0.0); },
         "End of file was encountered. pos: 1, len: 7."},
        {"byte from none",
         {},
         [](ByteArray& b) { b.readRawByte(); },
         "End of file was encountered. pos: 1, len: 0."},
        {"huge length prefix",
         {0xFF, 0xFF, 0xFF, 0xFF, 'a'},
         [](ByteArray& b) { EXPECT_EQ(b.readStringUInt(), ""); },
         "End of file was encountered. pos: 5, len: 5."},
        {"size word beyond every length",
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'},
         [](ByteArray& b) { EXPECT_EQ(b.readStringSizeT(), ""); },
         "End of file was encountered. pos: 9, len: 9."},
        {"string longer than held",
         {'a', 'b'},
         [](ByteArray& b) { EXPECT_EQ(b.readString(3), ""); },
         "End of file was encountered. pos: 1, len: 2."},
        {"string without length",
         {'a'},
         [](ByteArray& b) { b.readString(std::nullopt); },
         "Need a length of the string!"},
        {"readBytes without a target",
         {'a'},
         [](ByteArray& b) { b.readBytes(nullptr); },
         "Need a ByteArray instance!"},
        {"writeBytes without a source",
         {'a'},
         [](ByteArray& b) { b.writeBytes(nullptr); },
         "Need a ByteArray instance!"},
    };
    LogCapture log;
    for (const auto& c : cases) {
        // ByteArray works on the vector it is given and the table is const, so each case gets its
        // own copy, declared first so that it outlives the buffer.
        Bytes bytes = c.bytes;
        ByteArray b(ByteArray::ENDIAN_BIG, bytes);
        c.read(b);
        EXPECT_EQ(b.error(), c.error) << c.name;
        EXPECT_EQ(b.getPos(), 1u) << c.name;
        EXPECT_TRUE(log.contains(c.error)) << c.name;
    }
}

TEST(ByteArray, AFailureIsStickyForLaterReads) {
    LogCapture log;
    Bytes bytes{0, 5, 9};
    ByteArray b(ByteArray::ENDIAN_BIG, bytes);
    EXPECT_EQ(b.readInt(), 0);
    EXPECT_EQ(b.readShort(), 0);  // would fit, but the message is already broken
    EXPECT_EQ(b.getPos(), 1u);
    b.clearError();
    // The failed reads left the position at 1, so this one takes the bytes 0 and 5.
    EXPECT_EQ(b.readShort(), 5);
}

TEST(ByteArray, LengthOverrideAndIndex) {
    Bytes bytes{1, 2, 3, 4, 5, 6};
    ByteArray b(ByteArray::ENDIAN_BIG, bytes);
    // The override limits what can be read without dropping bytes: an int no longer fits although
    // six bytes are held, and nullopt brings the real length back.
    b.setLen(3);
    EXPECT_EQ(b.getLen(), 3u);
    EXPECT_EQ(b.getAvailable(), 3);
    LogCapture log;
    EXPECT_EQ(b.readInt(), 0);
    EXPECT_EQ(b.error(), "End of file was encountered. pos: 1, len: 3.");
    b.clearError();
    b.setLen(std::nullopt);
    EXPECT_EQ(b.getLen(), 6u);

    // The index shifts getBytes and the reads by two bytes, while getPack ignores it. The same
    // arguments 1, 2 therefore give the bytes 3, 4 from getBytes and 1, 2 from getPack.
    b.setIndex(2);
    EXPECT_EQ(b.getBytes(1, 2), "\x03\x04");
    EXPECT_EQ(b.getPack(1, 2), "\x01\x02");
    EXPECT_EQ(b.readRawByte(), 3);
    EXPECT_EQ(b.readShort(), 0x0405);
    // The index must not carry a read beyond the bytes held.
    EXPECT_EQ(b.readShort(), 0);
    // Three bytes were read, so the position is 4. Together with the index that leaves just the
    // byte 6, too little for a short, although the position alone would suggest three bytes.
    EXPECT_TRUE(b.failed());
}

TEST(ByteArray, WorksOnHandedInBytesThemselves) {
    Bytes bytes{9, 9};
    ByteArray b(ByteArray::ENDIAN_BIG, bytes);
    b.writeShort(0x0102).writeByte(3);
    // The two nines are overwritten and the third byte makes the vector grow. The buffer refers to
    // the caller's vector, which therefore has to live as long as the buffer.
    EXPECT_EQ(bytes, (Bytes{1, 2, 3}));
}

TEST(ByteArray, ReadBytesAndWriteBytesCopyBetweenBuffers) {
    ByteArray source(ByteArray::ENDIAN_BIG);
    source.writeBuf("abcdef");

    ByteArray all;
    all.writeBytes(&source, 3);  // from source position 3, all that remains
    EXPECT_EQ(all.getPack(), "cdef");
    EXPECT_EQ(source.getPos(), 7u);  // kept

    ByteArray two;
    // The offset comes first, then the length: two bytes from position 2.
    two.writeBytes(&source, 2, 2);
    EXPECT_EQ(two.getPack(), "bc");
    ByteArray fallback;
    fallback.writeBytes(&source, 99, 100);  // offset beyond the length: from 1; too long: all
    EXPECT_EQ(fallback.getPack(), "abcdef");
    ByteArray empty, target;
    target.writeBytes(&empty);
    EXPECT_EQ(target.getLen(), 0u);

    source.setPos(2);
    ByteArray into;
    into.writeBuf("XYZ");
    source.readBytes(&into, 2, 3);  // three bytes from source position 2 into `into` from 2
    // X at position 1 stays, "bcd" replaces YZ and lengthens the target by one byte. The source
    // moves on from 2 to 5.
    EXPECT_EQ(into.getPack(), "Xbcd");
    EXPECT_EQ(source.getPos(), 5u);
    source.readBytes(&into);  // the rest, written from position 1
    // Only "ef" was left. It overwrites the first two bytes of "Xbcd" and the tail "cd" stays, so
    // a copy does not shorten its target.
    EXPECT_EQ(into.getPack(), "efcd");
}

TEST(ByteArray, RawPackAndUnPack) {
    ByteArray b(ByteArray::ENDIAN_BIG);
    // The spaces in the format take no value: eleven letters stand against eleven values.
    ASSERT_TRUE(b.rawPack(
        "bBhHiIq fd sz",
        {int64_t{-1}, int64_t{255}, int64_t{-300}, int64_t{65535}, int64_t{-70000},
         int64_t{4000000000}, int64_t{-5}, 2.5, 0.25, std::string("pre"), std::string("zero")}));
    // Appends at the current position. The mark turns 0102 into the bytes 02 01 although the
    // buffer is big endian, and getPack from the last position but one sees just these two.
    ASSERT_TRUE(b.rawPack("<H", {int64_t{0x0102}}));
    EXPECT_EQ(b.getPack(b.getLen() - 1), "\x02\x01");
    b.setPos(1);
    using V = ByteArray::PackValue;
    const std::pair<const char*, V> expected[] = {
        {"b", int64_t{-1}},
        {"B", int64_t{255}},
        {"h", int64_t{-300}},
        {"H", int64_t{65535}},
        {"i", int64_t{-70000}},
        {"I", int64_t{4000000000}},
        {"q", int64_t{-5}},
        {"f", 2.5},
        {"d", 0.25},
        {"s", std::string("pre")},
        {"z", std::string("zero")},
        {"<H", int64_t{0x0102}},
    };
    // rawUnPack gives one value a call and goes on where the last call stopped, so the formats
    // have to follow the order of packing.
    for (const auto& [format, value] : expected) {
        auto got = b.rawUnPack(format);
        ASSERT_TRUE(got) << format << ": " << b.error();
        EXPECT_EQ(*got, value) << format;
    }
    EXPECT_EQ(b.getAvailable(), 0);
}

TEST(ByteArray, RawPackOrderMarkOverridesTheBuffersOrder) {
    ByteArray b(ByteArray::ENDIAN_LITTLE);
    // The mark holds for the rest of the format, including the two-byte length in front of the
    // text: FFFE for -2, 0002 for the length, 6F6B for "ok".
    ASSERT_TRUE(b.rawPack(">hs", {int64_t{-2}, std::string("ok")}));
    EXPECT_EQ(hexOf(b), "FFFE00026F6B");
}

TEST(ByteArray, RawPackRefusesWhatDoesNotFit) {
    LogCapture log;
    struct Case {
        const char* format;
        std::vector<ByteArray::PackValue> values;
    };
    // Numbers outside the range of their letter (256 for B, -129 for b, -1 for H), text for a
    // number and a number for text, an unknown letter, two letters with one value, and a z text
    // with a zero inside, which would end it early when read back.
    const Case cases[] = {
        {"B", {int64_t{256}}}, {"b", {int64_t{-129}}},
        {"H", {int64_t{-1}}},  {"i", {std::string("x")}},
        {"s", {int64_t{1}}},   {"x", {int64_t{1}}},
        {"ii", {int64_t{1}}},  {"z", {std::string("a\0b", 3)}},
    };
    for (const auto& c : cases) {
        ByteArray b;
        EXPECT_FALSE(b.rawPack(c.format, c.values)) << c.format;
        // The case "ii" matters most here: its first value would fit, yet nothing of it may stay
        // in the buffer.
        EXPECT_EQ(b.getLen(), 0u) << c.format;
    }
    Bytes unterminated{'a', 'b'};
    ByteArray b(ByteArray::ENDIAN_BIG, unterminated);
    // There is no zero to end the text, so the read fails and leaves both bytes unread.
    EXPECT_FALSE(b.rawUnPack("z"));
    EXPECT_EQ(b.getPos(), 1u);
    // Without this the error of the call above could be what refuses the next one, and the test
    // would say nothing about "hh".
    b.clearError();
    EXPECT_FALSE(b.rawUnPack("hh"));  // one value at a time
}

}  // namespace
}  // namespace acre
