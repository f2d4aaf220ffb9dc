/*
 * Drives one connection through host lookup, connect attempts and framed traffic, a step per tick
 * and without waiting. connect starts the lookup, takeAnswer opens the socket from its answer, and
 * attemptConnect is repeated until the socket accepts or fails. Once connected, send fills a queue
 * that flush drains, and pollReceive passes incoming bytes through the splitter to the data
 * listener. Failures go through close before they are reported. Listeners run inside these calls,
 * including connect and send, so a report has to be the last use of the object on its path.
 */
#include "messaging/SocketConnect.h"

#include <nlohmann/json.hpp>

#include "framework/GameConfig.h"
#include "platform/Log.h"
#include "platform/Service.h"
#include "platform/SocketPlatform.h"

namespace acre {

namespace {

// A setting that is not an integer, or is smaller than the frame header, is ignored in favour of
// the default. It is read once, at construction.
size_t configuredMaxFrame() {
    const auto& config = gameConfig();
    auto it = config.find("SOCKET_MAX_FRAME");
    if (it != config.end() && it->is_number_integer() &&
        it->get<int64_t>() >= static_cast<int64_t>(FrameSplitter::kHeader)) {
        return static_cast<size_t>(it->get<int64_t>());
    }
    return SocketConnect::kDefaultMaxFrame;
}

}  // namespace

SocketConnect::SocketConnect(std::string host, int port)
    : host_(std::move(host)), port_(port), splitter_(configuredMaxFrame()) {}

// A second listener for the same event replaces the first.
void SocketConnect::addEventListener(int event, Listener listener) {
    switch (event) {
        case ONCONNECTED:
            onConnected_ = std::move(listener);
            break;
        case ONDISCONNECTED:
            onDisconnected_ = std::move(listener);
            break;
        case ONCONNECTEFAILURE:
            onConnectFailure_ = std::move(listener);
            break;
        default:
            break;
    }
}

void SocketConnect::addEventListener(int event, DataListener listener) {
    if (event == ONDATA) onData_ = std::move(listener);
}

void SocketConnect::report(const Listener& listener) {
    // A copy: the listener may destroy this connection, and with it the member it runs from.
    if (Listener call = listener) call();
}

// A failure, or even a success, can be reported before this returns, so listeners should be set
// beforehand.
void SocketConnect::connect(const std::string& host, int port) {
    if (isConnecting_ || isConnected_) return;
    connectWaitTicks_ = 0;
    isConnecting_ = true;
    // Leftovers of an earlier connection must not mix with the new stream: a half-received frame
    // would shift every later frame boundary.
    socket_.reset();
    splitter_.clear();
    outgoing_.clear();
    if (!host.empty()) host_ = host;
    if (port > 0) port_ = port;
    if (host_.empty() || port_ <= 0) {
        Log::warn("socket connect: no host or port ({}:{})", host_, port_);
        connectFailure();
        return;
    }
    lookup_ = Service<SocketPlatform>::get().lookup(host_, port_);
    // Set before the first poll, because that poll may already connect or fail and clear the flag.
    // Setting it afterwards would turn polling back on, and might touch an object its listener has
    // destroyed.
    connectPolling_ = true;
    if (auto answer = lookup_->poll()) takeAnswer(*answer);
}

void SocketConnect::takeAnswer(const HostAnswer& answer) {
    // Dropping the lookup is what moves pollConnect on to retrying the socket.
    lookup_.reset();
    if (!answer.ok) {
        Log::warn("socket connect: cannot resolve {}: {}", host_, answer.error);
        connectFailure();
        return;
    }
    socket_ = Service<SocketPlatform>::get().open(answer.address);
    if (!socket_->valid()) {
        // The error text is read before connectFailure, which destroys the socket.
        Log::warn("socket connect: no socket for {}:{}: {}", host_, port_, socket_->lastError());
        connectFailure();
        return;
    }
    attemptConnect();
}

// WouldBlock matches neither branch: the socket stays open and the next tick tries again.
void SocketConnect::attemptConnect() {
    SocketStatus status = socket_->connect();
    if (status == SocketStatus::Ok) {
        connected();
    } else if (status != SocketStatus::WouldBlock) {
        // A refused or unreachable host will not change its mind within the wait.
        Log::warn("socket connect to {}:{}: {}", host_, port_, socket_->lastError());
        connectFailure();
    }
}

void SocketConnect::connected() {
    // The state is complete before the report, so the listener can send at once.
    isConnected_ = true;
    isConnecting_ = false;
    connectPolling_ = false;
    connectWaitTicks_ = 0;
    report(onConnected_);
}

void SocketConnect::connectFailure() {
    close();
    report(onConnectFailure_);
}

void SocketConnect::disconnected() {
    close();
    report(onDisconnected_);
}

// Host and port are kept, so a later connect without arguments goes to the same place.
void SocketConnect::close() {
    isConnected_ = false;
    isConnecting_ = false;
    connectPolling_ = false;
    lookup_.reset();
    socket_.reset();
    splitter_.clear();
    outgoing_.clear();
    frameTicks_ = 0;
}

int SocketConnect::send(std::string_view data) {
    if (!isConnected_) return 0;
    // The whole queue counts, not just the new data. With a limit of 100 and 60 bytes waiting, 40
    // more are accepted and 41 close the connection, which also discards the 60.
    if (outgoing_.size() + data.size() > maxQueue_) {
        Log::error(
            "socket {}:{}: {} bytes wait to be sent, more than {} (the peer does not read); "
            "closing the connection",
            host_, port_, outgoing_.size() + data.size(), maxQueue_);
        disconnected();
        return 0;
    }
    outgoing_.insert(outgoing_.end(), data.begin(), data.end());
    flush();
    return 0;
}

void SocketConnect::flush() {
    if (outgoing_.empty() || !socket_) return;
    size_t sent = 0;
    SocketStatus status = socket_->send(outgoing_.data(), outgoing_.size(), sent);
    // The socket may take only part of the queue. If it takes 600 of 1000 bytes, the other 400
    // move to the front and keep their order.
    outgoing_.erase(outgoing_.begin(), outgoing_.begin() + static_cast<std::ptrdiff_t>(sent));
    if (status == SocketStatus::Ok || status == SocketStatus::WouldBlock) return;
    // The stream is broken; the receive poll reports the disconnection.
    Log::error("socket.send {}", status == SocketStatus::NotConnected ? "Socket is not connected"
                                                                      : socket_->lastError());
    // Emptied so that the next ticks do not retry and log the same bytes. isConnected_ stays true
    // until the receive side notices.
    outgoing_.clear();
}

void SocketConnect::tick() {
    if (connectPolling_) {
        pollConnect();
    } else if (isConnected_) {
        // Sending comes first because pollReceive may end in a report that destroys this object.
        flush();
        pollReceive();
    }
}

void SocketConnect::pollConnect() {
    if (isConnected_) {
        connectPolling_ = false;
        return;
    }
    // One count covers lookup and connect together, since it is reset only when connecting starts
    // or ends. At 15 ticks a second the 45th tick is the 3 s mark, and it fails without another
    // attempt.
    if (++connectWaitTicks_ >= kConnectTimeoutTicks) {
        connectWaitTicks_ = 0;
        Log::warn("socket connect to {}:{}: no answer within 3 s", host_, port_);
        connectFailure();
        return;
    }
    if (lookup_) {
        if (auto answer = lookup_->poll()) takeAnswer(*answer);
        // takeAnswer may have reported, so no member is read after it.
        return;
    }
    if (socket_) attemptConnect();
}

void SocketConnect::pollReceive() {
    std::vector<uint8_t> bytes;
    SocketStatus status = socket_->receive(bytes);
    // Held on the stack so that it can still be asked after a listener has destroyed this object.
    std::weak_ptr<bool> alive = alive_;
    if (!bytes.empty()) {
        // Frames that arrived before the peer closed are still delivered.
        bool delivered = false;
        auto result = splitter_.feed(bytes.data(), bytes.size(),
                                     [this, &alive, &delivered](std::span<const uint8_t> pending,
                                                                size_t pos, size_t length) {
                                         delivered = true;
                                         if (DataListener call = onData_)
                                             call(pending, pos, length);
                                         // The order matters: isConnected_ is read only if the
                                         // object still exists. Returning false stops delivery of
                                         // the remaining frames when the listener has closed or
                                         // dropped the connection.
                                         return !alive.expired() && isConnected_;
                                     });
        // The object may be gone here, so only locals have been used since the last delivery.
        if (result == FrameSplitter::Result::Stopped) return;
        if (result == FrameSplitter::Result::BadLength) {
            Log::error("socket {}:{}: frame length {} outside 4..{}, closing the connection", host_,
                       port_, splitter_.badLength(), splitter_.maxFrame());
            disconnected();
            return;
        }
        // What is left began after the frames just delivered: it has its own time.
        if (delivered) frameTicks_ = 0;
    }
    // Any other status ends the connection, after the frames above were delivered; only Error is
    // logged as well.
    if (status == SocketStatus::Ok) {
        checkFrameDeadline();
        return;
    }
    if (status == SocketStatus::Error) {
        Log::warn("socket {}:{} receive: {}", host_, port_, socket_->lastError());
    }
    disconnected();
}

void SocketConnect::checkFrameDeadline() {
    // Between frames no time is counted, so a quiet connection is not closed for being idle.
    if (splitter_.pendingSize() == 0) {
        frameTicks_ = 0;
        return;
    }
    const double length = splitter_.announcedLength();
    // A frame announced as 81920 bytes gets 10 + 81920 / 8192 = 20 s, about 300 ticks. The time
    // runs on even while bytes arrive, until a frame is delivered.
    const double deadline = kFrameGrace + length / kFrameMinRate;
    if (++frameTicks_ * kTick <= deadline) return;
    // Logged before disconnected, which clears the splitter these figures come from.
    Log::error(
        "socket {}:{}: a frame of {} bytes is not in after {:.0f} s ({} bytes came), "
        "closing the connection",
        host_, port_, splitter_.announcedLength(), deadline, splitter_.pendingSize());
    disconnected();
}

}  // namespace acre
