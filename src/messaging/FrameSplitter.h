// Splits a byte stream into frames: a 4-byte big-endian unsigned length that counts itself and
// the body, then the body. Bytes may come split anywhere or several frames at once; frames are
// handed out as positions inside the bytes fed (or, for a frame that came in pieces, the
// pending bytes), not copies; only an incomplete frame is kept between feeds. A length below 4 (it
// could never be consumed) or above the limit (it would grow the buffer without bound) ends the
// stream: the owner must drop it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace acre {

class FrameSplitter {
  public:
    // The pending bytes, the 1-based position of the body in them, the body length. Returns
    // false to stop splitting (the stream was dropped meanwhile).
    using FrameHandler =
        std::function<bool(std::span<const uint8_t> bytes, size_t position, size_t length)>;
    enum class Result { Ok, Stopped, BadLength };
    static constexpr size_t kHeader = 4;

    explicit FrameSplitter(size_t maxFrame) : maxFrame_(maxFrame) {}

    // Appends `n` bytes and hands out every frame now complete. BadLength: the length field
    // at the front (badLength()) is below 4 or above the limit; nothing after it is delivered.
    // Stopped: the handler said the stream was dropped; the rest of these bytes go with it.
    Result feed(const uint8_t* data, size_t n, const FrameHandler& onFrame);
    uint32_t badLength() const { return badLength_; }
    // Bytes held for an incomplete frame.
    size_t pendingSize() const { return pending_.size() - (readPos_ - 1); }
    // The length field of that frame; 0 while fewer than 4 of its bytes are in.
    uint32_t announcedLength() const;
    void clear();
    void setMaxFrame(size_t bytes) { maxFrame_ = bytes; }
    size_t maxFrame() const { return maxFrame_; }

  private:
    std::vector<uint8_t> pending_;
    size_t readPos_ = 1;
    size_t maxFrame_;
    uint32_t badLength_ = 0;
};

}  // namespace acre
