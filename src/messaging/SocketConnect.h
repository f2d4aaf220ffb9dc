// One TCP client connection driven by polling on the game thread. Its owner calls tick() from
// a global timer 15 times a second: while connecting the tick polls the connect (at most 45
// ticks, 3 s), while connected it sends what is queued and takes everything that arrived,
// splitting the stream into frames of a 4-byte big-endian length that counts itself. Each
// frame body goes to the ONDATA listener; connection, connect failure and disconnection are
// reported to single listeners. Nothing reconnects by itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "messaging/FrameSplitter.h"
#include "platform/HostLookup.h"
#include "platform/TcpSocket.h"

namespace acre {

class SocketConnect {
  public:
    enum Event { ONCONNECTED = 1, ONDISCONNECTED = 2, ONCONNECTEFAILURE = 3, ONDATA = 4 };
    using Listener = std::function<void()>;
    // The bytes received, the 1-based position of the frame body in them, the body length.
    using DataListener =
        std::function<void(std::span<const uint8_t> bytes, size_t position, size_t length)>;

    static constexpr double kTick = 1.0 / 15.0;
    static constexpr int kConnectTimeoutTicks = 45;  // 3 s
    static constexpr size_t kDefaultMaxFrame = 16u << 20;
    // Bytes queued for a peer that does not read them are bounded: past this the connection
    // is closed (logged, ONDISCONNECTED).
    static constexpr size_t kDefaultMaxQueue = 32u << 20;
    // A frame begun must be complete within kFrameGrace seconds plus its length at
    // kFrameMinRate bytes a second, or the connection is closed (logged, ONDISCONNECTED): a
    // peer that sends a byte now and then would otherwise hold it for ever.
    static constexpr double kFrameGrace = 10;
    static constexpr double kFrameMinRate = 8 * 1024;

    // A new, idle connection. The frame limit comes from the setting "SOCKET_MAX_FRAME"
    // (bytes) of the configuration record, 16 MiB when absent.
    SocketConnect(std::string host = {}, int port = 0);
    SocketConnect(const SocketConnect&) = delete;
    SocketConnect& operator=(const SocketConnect&) = delete;

    // Sets the one listener of ONCONNECTED, ONDISCONNECTED or ONCONNECTEFAILURE; any other
    // event is ignored.
    void addEventListener(int event, Listener listener);
    // Sets the ONDATA listener (any other event is ignored).
    void addEventListener(int event, DataListener listener);

    // Does nothing while connecting or connected. Empty arguments keep the stored ones.
    void connect(const std::string& host = {}, int port = 0);
    // Queues `data` while connected and sends what the socket takes now; the rest goes out on
    // the next ticks, in order. A queue that would grow past its bound closes the connection.
    // Not connected: nothing is sent. Returns 0.
    int send(std::string_view data);
    // Closes on the program's behalf: no disconnection event follows.
    void close();
    // One poll; the owner calls it every kTick seconds.
    void tick();

    bool isConnected() const { return isConnected_; }
    bool isConnecting() const { return isConnecting_; }
    void setMaxFrameLength(size_t bytes) { splitter_.setMaxFrame(bytes); }
    void setMaxQueueLength(size_t bytes) { maxQueue_ = bytes; }
    // Bytes waiting to be sent.
    size_t queuedSize() const { return outgoing_.size(); }
    // Bytes received but not yet delivered (the start of an incomplete frame).
    size_t pendingSize() const { return splitter_.pendingSize(); }

  private:
    void takeAnswer(const HostAnswer& answer);
    void attemptConnect();
    void connected();
    // The flags are cleared before either report, so a listener may connect again at once.
    void connectFailure();
    // The stream has ended without the program asking: drop the socket and report it.
    void disconnected();
    void pollConnect();
    void pollReceive();
    // Counts the tick for the frame being received; past its deadline the connection is
    // closed and reported.
    void checkFrameDeadline();
    void flush();
    // Callers touch nothing of this connection after a report: its listener may destroy it.
    void report(const Listener& listener);

    std::string host_;
    int port_ = 0;
    std::unique_ptr<TcpSocket> socket_;
    std::unique_ptr<HostLookup> lookup_;
    bool isConnecting_ = false;
    bool isConnected_ = false;
    bool connectPolling_ = false;
    int connectWaitTicks_ = 0;
    FrameSplitter splitter_;
    std::vector<uint8_t> outgoing_;
    size_t maxQueue_ = kDefaultMaxQueue;
    int frameTicks_ = 0;  // ticks since the frame being received began
    Listener onConnected_, onDisconnected_, onConnectFailure_;
    DataListener onData_;
    // A listener may drop this connection (its owner forgets it); the token's expiry tells.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace acre
