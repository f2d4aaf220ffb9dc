// Fuzzes the byte buffer's readers over bytes from the input: whatever a length prefix or the
// index says, no read touches a byte the buffer does not hold, and a failed read keeps the
// position.
#include <cstdlib>
#include <vector>

#include "messaging/ByteArray.h"
#include "platform/Log.h"

using acre::ByteArray;

// The first three bytes steer the run: byte order, then index and length, then the first reader.
// The rest becomes the buffer, which may be empty.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    acre::Log::setStderr(false);
    if (size < 3) return 0;
    std::vector<uint8_t> bytes(data + 3, data + size);
    ByteArray b(static_cast<ByteArray::Endian>(data[0] % 3), bytes);
    // The signed remainder gives -3 to 3, so negative indexes and zero are tried too.
    b.setIndex(static_cast<int8_t>(data[1]) % 4);
    // The length, 0 to 63, is independent of how many bytes the buffer got.
    if (data[1] & 0x80) b.setLen(data[1] & 0x3F);
    for (int step = 0; step < 24; ++step) {
        size_t before = b.getPos();
        // As 5 and 14 share no factor, any 14 steps in a row reach all cases, so 24 steps run each
        // at least once. A third byte of 3 starts with cases 3, 8, 13, 4.
        switch ((data[2] + step * 5) % 14) {
            case 0:
                b.readShort();
                break;
            case 1:
                b.readUInt();
                break;
            case 2:
                b.readDouble();
                break;
            case 3:
                b.readFloat();
                break;
            case 4:
                b.readInt64();
                break;
            case 5:
                b.readStringUInt();
                break;
            case 6:
                b.readStringUShort();
                break;
            case 7:
                b.readStringSizeT();
                break;
            case 8:
                b.readString(step);
                break;
            case 9:
                b.rawUnPack("z");
                break;
            case 10:
                b.rawUnPack("<s");
                break;
            case 11:
                b.readBuf(step * 3);
                break;
            case 12:
                b.getBytes(step, step * 2);
                break;
            case 13: {
                ByteArray target;
                b.readBytes(&target, 1, step);
                break;
            }
        }
        if (b.failed()) {
            if (b.getPos() != before) std::abort();
            // Cleared so that the next step's failure is judged on its own.
            b.clearError();
        }
    }
    return 0;
}
