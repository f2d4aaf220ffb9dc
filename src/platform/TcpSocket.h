// One TCP client socket that never blocks: a connect that is started and then polled, a
// receive that takes whatever has arrived, and a send that takes what the kernel accepts.
// The socket layer answers with a status instead of throwing; the connection above decides.
#pragma once

#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace acre {

// A resolved address of a host and port.
struct SocketAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;
    bool ipv6 = false;
};

enum class SocketStatus {
    Ok,            // done (connect: connected; receive: bytes or nothing; send: all sent)
    WouldBlock,    // not yet (connect in progress; send: the kernel took only part)
    Closed,        // the peer closed the stream
    NotConnected,  // the socket is gone or was never connected
    Error,         // anything else; lastError() says what
};

class TcpSocket {
  public:
    // Opens a non-blocking socket of the address's family; valid() is false when that failed.
    explicit TcpSocket(const SocketAddress& address);
    // Adopts an already connected descriptor (a listener's accepted peer).
    explicit TcpSocket(int fd);
    virtual ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    bool valid() const { return fd_ >= 0; }
    // Starts the connect on the first call and reports its state on later ones: Ok once
    // connected (also when it already was), WouldBlock while in progress, Error on failure.
    virtual SocketStatus connect();
    // Appends what can be read now to `out`, at most `limit` bytes (the rest waits for the
    // next call, so a flooding peer cannot hold the caller in one call).
    virtual SocketStatus receive(std::vector<uint8_t>& out, size_t limit = 4u << 20);
    // Sends from `data`; `sent` is how many bytes the kernel took (WouldBlock: not all).
    virtual SocketStatus send(const uint8_t* data, size_t size, size_t& sent);
    virtual void close();
    const std::string& lastError() const { return lastError_; }

  protected:
    SocketStatus fail(int err);

  private:
    int fd_ = -1;
    SocketAddress address_{};
    bool connectStarted_ = false;
    std::string lastError_;
};

}  // namespace acre
