/*
 * Hands the caller a new, separately owned lookup or socket on every call, keeping no state
 * between calls; a subclass may override both.
 */
#include "platform/SocketPlatform.h"

namespace acre {

std::unique_ptr<SocketPlatform> SocketPlatform::makeDefault() {
    return std::make_unique<SocketPlatform>();
}

std::unique_ptr<HostLookup> SocketPlatform::lookup(const std::string& host, int port) {
    return std::make_unique<HostLookup>(host, port);
}

std::unique_ptr<TcpSocket> SocketPlatform::open(const SocketAddress& address) {
    return std::make_unique<TcpSocket>(address);
}

}  // namespace acre
