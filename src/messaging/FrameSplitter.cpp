#include "messaging/FrameSplitter.h"

#include <algorithm>

namespace acre {

namespace {

uint32_t lengthAt(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

uint32_t FrameSplitter::announcedLength() const {
    return pendingSize() >= kHeader ? lengthAt(pending_.data() + readPos_ - 1) : 0;
}

FrameSplitter::Result FrameSplitter::feed(const uint8_t* data, size_t n,
                                          const FrameHandler& onFrame) {
    // Frames are handed out from the bytes fed; only a frame that comes in pieces is put
    // together in the pending bytes: copying every read in first was a tenth of reading
    // messages (measured).
    if (pendingSize() > 0) {
        const auto take = [&](size_t count) {
            count = std::min(count, n);
            pending_.insert(pending_.end(), data, data + count);
            data += count;
            n -= count;
        };
        if (pendingSize() < kHeader) take(kHeader - pendingSize());
        if (pendingSize() < kHeader) return Result::Ok;
        const uint32_t length = announcedLength();
        if (length < kHeader || length > maxFrame_) {
            badLength_ = length;
            clear();
            return Result::BadLength;
        }
        take(length - pendingSize());
        if (pendingSize() < length) return Result::Ok;
        const size_t body = readPos_ + kHeader;
        readPos_ += length;  // delivered: nothing is held any more
        if (!onFrame(pending_, body, length - kHeader)) {
            return Result::Stopped;  // the owner has dropped the stream (and maybe this splitter)
        }
        pending_.clear();
        readPos_ = 1;
    }
    size_t at = 0;  // where the next frame begins
    while (n - at >= kHeader) {
        const uint32_t length = lengthAt(data + at);
        if (length < kHeader || length > maxFrame_) {
            badLength_ = length;
            clear();
            return Result::BadLength;
        }
        if (length > n - at) break;
        const size_t body = at + 1 + kHeader;
        at += length;
        if (!onFrame({data, n}, body, length - kHeader)) return Result::Stopped;
    }
    pending_.assign(data + at, data + n);
    readPos_ = 1;
    return Result::Ok;
}

void FrameSplitter::clear() {
    pending_.clear();
    pending_.shrink_to_fit();
    readPos_ = 1;
}

}  // namespace acre
