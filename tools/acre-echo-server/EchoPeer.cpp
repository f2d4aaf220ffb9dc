/*
 * Carries each client through receiving, splitting, checking and answering in one poll() pass. The
 * client's own splitter hands messages to answer(), which appends replies to the client's out
 * buffer, and poll() then sends from that buffer. The expected counter and the unsent bytes live
 * in Client, so they carry over from one pass to the next.
 */
#include "acre-echo-server/EchoPeer.h"

#include "messaging/NMBaseMessage.h"
#include "platform/Log.h"

namespace acre {

struct EchoPeer::Client {
    explicit Client(std::unique_ptr<TcpSocket> s) : socket(std::move(s)), splitter(16u << 20) {}
    std::unique_ptr<TcpSocket> socket;
    FrameSplitter splitter;
    int64_t nextCounter = 0;
    std::vector<uint8_t> out;
};

EchoPeer::EchoPeer(Options options) : options_(options), listener_(options.port) {
    if (!listener_.valid())
        Log::error("echo peer: cannot listen on port {}: {}", options.port, listener_.error());
}

// Defined here because destroying the unique_ptr elements needs the complete Client, which the
// header only declares.
EchoPeer::~EchoPeer() = default;

bool EchoPeer::answer(Client& client, std::span<const uint8_t> bytes, size_t position,
                      size_t length) {
    // Position counts from 1, hence the step back by one.
    const uint8_t* body = bytes.data() + position - 1;
    size_t header = options_.counter ? 7 : 2;  // [check byte, counter,] type
    if (length < header) {
        Log::warn("echo peer: message of {} bytes is shorter than its header", length);
        return false;
    }
    if (options_.counter) {
        uint8_t sum = 0;
        // The sum wraps at 256 and leaves out body[0], the check byte itself.
        for (size_t i = 1; i < length; ++i) sum = static_cast<uint8_t>(sum + body[i]);
        // Big-endian; the top byte is widened first, since shifting 128 or more by 24 would
        // overflow an int.
        int64_t counter = (int64_t{body[1]} << 24) | (body[2] << 16) | (body[3] << 8) | body[4];
        if (body[0] != NMBaseMessage::checkTable()[sum] || counter != client.nextCounter) {
            Log::warn("echo peer: bad check byte or counter {} (expected {})", counter,
                      client.nextCounter);
            return false;
        }
        client.nextCounter = counter == NMBaseMessage::kMaxCounter ? 0 : counter + 1;
    }
    // The answer: the length, then the type and body as they came.
    size_t payload = length - (header - 2);
    // The length counts its own header too. With the counter on, a 10-byte message loses 5 bytes
    // and leaves a payload of 5: 2 of type, 3 of body.
    uint32_t total = static_cast<uint32_t>(FrameSplitter::kHeader + payload);
    uint8_t len[4] = {uint8_t(total >> 24), uint8_t(total >> 16), uint8_t(total >> 8),
                      uint8_t(total)};
    client.out.insert(client.out.end(), len, len + 4);
    client.out.insert(client.out.end(), body + header - 2, body + length);
    ++echoed_;
    return true;
}

bool EchoPeer::poll() {
    bool busy = false;
    while (auto socket = listener_.accept(0)) {
        clients_.push_back(std::make_unique<Client>(std::move(socket)));
        busy = true;
    }
    std::vector<uint8_t> in;
    for (size_t i = 0; i < clients_.size();) {
        Client& c = *clients_[i];
        in.clear();
        SocketStatus status = c.socket->receive(in);
        bool formatOk = true;
        if (!in.empty()) {
            busy = true;
            auto result = c.splitter.feed(
                in.data(), in.size(), [&](std::span<const uint8_t> bytes, size_t pos, size_t n) {
                    return formatOk = answer(c, bytes, pos, n);
                });
            if (result == FrameSplitter::Result::BadLength) {
                Log::warn("echo peer: frame length {} out of bounds", c.splitter.badLength());
                formatOk = false;
            }
        }
        bool keep = status == SocketStatus::Ok && formatOk;
        // Sent even for a client about to be dropped, so answers to messages before a bad one
        // still get a try. What the socket does not take stays in out for the next pass.
        if (!c.out.empty()) {
            size_t sent = 0;
            SocketStatus s = c.socket->send(c.out.data(), c.out.size(), sent);
            c.out.erase(c.out.begin(), c.out.begin() + static_cast<std::ptrdiff_t>(sent));
            if (s != SocketStatus::Ok && s != SocketStatus::WouldBlock) keep = false;
        }
        if (keep) {
            ++i;
            continue;
        }
        // A closed or failed connection is dropped too, but does not count as rejected. The index
        // stays put, as erasing moves the next client into this slot.
        if (!formatOk) ++rejected_;
        clients_.erase(clients_.begin() + static_cast<std::ptrdiff_t>(i));
        busy = true;
    }
    return busy;
}

}  // namespace acre
