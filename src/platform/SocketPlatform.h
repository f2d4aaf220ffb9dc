// The platform's socket layer as a replaceable service: the name service and the making of
// client sockets. Tests install their own to stand for hosts that cannot be reached here.
#pragma once

#include <memory>
#include <string>

#include "platform/HostLookup.h"
#include "platform/TcpSocket.h"

namespace acre {

class SocketPlatform {
  public:
    virtual ~SocketPlatform() = default;
    static std::unique_ptr<SocketPlatform> makeDefault();

    // Starts asking the name service for `host`; the answer is polled from the result.
    virtual std::unique_ptr<HostLookup> lookup(const std::string& host, int port);
    // A non-blocking client socket for the address (check valid()).
    virtual std::unique_ptr<TcpSocket> open(const SocketAddress& address);
};

}  // namespace acre
