#include "messaging/FrameSplitter.h"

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
    pending_.insert(pending_.end(), data, data + n);
    size_t available = pending_.size() - (readPos_ - 1);
    Result result = Result::Ok;
    while (available >= kHeader) {
        uint32_t length = lengthAt(pending_.data() + readPos_ - 1);
        if (length < kHeader || length > maxFrame_) {
            badLength_ = length;
            result = Result::BadLength;
            break;
        }
        if (length > available) break;
        size_t body = readPos_ + kHeader;
        readPos_ += length;
        available -= length;
        if (!onFrame(pending_, body, length - kHeader)) {
            return Result::Stopped;  // the owner has dropped the stream (and maybe this splitter)
        }
    }
    if (result == Result::BadLength) {
        clear();
    } else if (available == 0) {
        pending_.clear();
        readPos_ = 1;
    } else if (readPos_ > 1) {
        pending_.erase(pending_.begin(),
                       pending_.begin() + static_cast<std::ptrdiff_t>(readPos_ - 1));
        readPos_ = 1;
    }
    return result;
}

void FrameSplitter::clear() {
    pending_.clear();
    pending_.shrink_to_fit();
    readPos_ = 1;
}

}  // namespace acre
