// A listening TCP socket on the loopback address (127.0.0.1, or ::1), for the message peer
// tool, tests and benchmarks that play the server. Port 0 takes a free port; port() tells which.
#pragma once

#include <memory>
#include <string>

#include "platform/TcpSocket.h"

namespace acre {

class TcpListener {
  public:
    // Listens on 127.0.0.1:`port` (::1 with `ipv6`); valid() is false (and error() says why)
    // when that failed.
    explicit TcpListener(int port = 0, bool ipv6 = false);
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    bool valid() const { return fd_ >= 0; }
    int port() const { return port_; }
    const std::string& error() const { return error_; }
    // The next waiting peer as a non-blocking socket; waits at most `timeoutMs` (0: no wait).
    std::unique_ptr<TcpSocket> accept(int timeoutMs = 0);

  private:
    int fd_ = -1;
    int port_ = 0;
    std::string error_;
};

}  // namespace acre
