// Fuzzes the frame splitter: the input is a byte stream fed in pieces whose sizes come from the
// input itself. Whatever the pieces, the frames must be the same as when the stream comes whole,
// every body must lie inside the pending bytes, and a bad length must end the stream.
#include <cstdlib>
#include <span>
#include <vector>

#include "messaging/FrameSplitter.h"
#include "platform/Log.h"

using acre::FrameSplitter;
using Frames = std::vector<std::vector<uint8_t>>;

namespace {

constexpr size_t kMaxFrame = 4096;

FrameSplitter::Result split(const uint8_t* data, size_t size, size_t piece, Frames& frames) {
    FrameSplitter splitter(kMaxFrame);
    auto onFrame = [&](std::span<const uint8_t> bytes, size_t pos, size_t len) {
        if (pos < 1 || pos - 1 + len > bytes.size()) std::abort();
        frames.emplace_back(bytes.begin() + static_cast<long>(pos - 1),
                            bytes.begin() + static_cast<long>(pos - 1 + len));
        return true;
    };
    FrameSplitter::Result result = FrameSplitter::Result::Ok;
    for (size_t at = 0; at < size && result == FrameSplitter::Result::Ok; at += piece) {
        result = splitter.feed(data + at, std::min(piece, size - at), onFrame);
    }
    if (result == FrameSplitter::Result::Ok && splitter.pendingSize() > kMaxFrame + piece)
        std::abort();
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    acre::Log::setStderr(false);
    if (size < 1) return 0;
    size_t piece = 1 + data[0] % 13;
    Frames whole, pieces;
    auto a = split(data + 1, size - 1, size, whole);
    auto b = split(data + 1, size - 1, piece, pieces);
    if (a != b || whole != pieces) std::abort();
    return 0;
}
