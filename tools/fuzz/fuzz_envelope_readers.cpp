// Fuzzes the message envelope's readers: a frame with bounds from the input is read by the
// readers the input picks, and by every message handler. No reader may pass the frame's end
// (the sanitizers see every byte touched), and the position never leaves the frame.
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <vector>

#include "messaging/MessageRequire.h"
#include "messaging/NMBaseMessage.h"
#include "platform/Log.h"

using acre::NMBaseMessage;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    acre::Log::setStderr(false);
    if (size < 3) return 0;
    // Copied so that the sanitizer knows the exact end of the received bytes.
    std::vector<uint8_t> bytes(data + 3, data + size);
    size_t position = 1 + data[0] % 8;
    size_t end = position + data[1];
    uint8_t program = data[2];
    NMBaseMessage m;
    m.readImpl(bytes, position, end);
    for (int step = 0; step < 32; ++step) {
        switch ((program + step * 7) % 9) {
            case 0:
                m.readByte();
                break;
            case 1:
                m.readBool();
                break;
            case 2:
                m.readShort();
                break;
            case 3:
                m.readInt();
                break;
            case 4:
                m.readUInt();
                break;
            case 5:
                m.readLong();
                break;
            case 6:
                m.readFloat();
                break;
            case 7:
                m.readDouble();
                break;
            case 8:
                m.readString();
                break;
        }
        if (m.getPosition() > m.getEnd() || m.getEnd() > bytes.size() + 1) std::abort();
    }
    for (const auto& [type, load] : acre::MessageRequire::registry()) {
        m.readImpl(bytes, position, end);
        load()(m, nullptr);
    }
    return 0;
}
