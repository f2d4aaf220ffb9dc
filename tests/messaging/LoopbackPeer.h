// Test helper: the server end of one loopback connection, played by the test itself so that it
// can send any bytes at any moment and see exactly what a client sent.
#pragma once

#include <unistd.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/TcpListener.h"
#include "platform/TcpSocket.h"

namespace acre::test {

using Bytes = std::vector<uint8_t>;

// Runs `step` (and sleeps a little) until `done`; false when it never came. The bound keeps a
// lost event from hanging the test.
inline bool pollUntil(const std::function<bool()>& done, const std::function<void()>& step,
                      int rounds = 4000) {
    for (int i = 0; i < rounds; ++i) {
        if (done()) return true;
        step();
        ::usleep(500);
    }
    return done();
}

class LoopbackPeer {
  public:
    explicit LoopbackPeer(bool ipv6 = false) : listener_(0, ipv6) {}
    int port() const { return listener_.port(); }
    // Waits for the client while `step` drives it.
    bool accept(const std::function<void()>& step) {
        return pollUntil([&] { return peer_ != nullptr; },
                         [&] {
                             step();
                             peer_ = listener_.accept(0);
                         });
    }
    std::unique_ptr<TcpSocket> acceptAnother() { return listener_.accept(50); }
    void send(const Bytes& bytes) {
        size_t sent = 0;
        peer_->send(bytes.data(), bytes.size(), sent);
    }
    // Reads until `n` bytes have come (or the client went away) while `step` drives it.
    Bytes read(size_t n, const std::function<void()>& step) {
        pollUntil([&] { return received_.size() >= n || closed_; },
                  [&] {
                      step();
                      closed_ = closed_ || peer_->receive(received_) != SocketStatus::Ok;
                  });
        size_t take = std::min(n, received_.size());
        Bytes out(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(take));
        received_.erase(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(take));
        return out;
    }
    // True once the client has closed its end.
    bool clientClosed(const std::function<void()>& step) {
        pollUntil([&] { return closed_; },
                  [&] {
                      step();
                      closed_ = peer_->receive(received_) != SocketStatus::Ok;
                  });
        return closed_;
    }
    void close() { peer_.reset(); }

  private:
    TcpListener listener_;
    std::unique_ptr<TcpSocket> peer_;
    Bytes received_;
    bool closed_ = false;
};

// A frame on the wire: the 4-byte big-endian length counting itself, then the body.
inline Bytes frame(const Bytes& body) {
    uint32_t n = static_cast<uint32_t>(body.size() + 4);
    Bytes out{uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
    for (uint8_t b : body) out.push_back(b);  // (insert of an empty body trips a GCC 12 warning)
    return out;
}

inline Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace acre::test
