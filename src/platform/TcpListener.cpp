/*
 * Sets up a loopback listening socket in the constructor and hands out waiting peers one by one
 * through accept(). After a failed setup the descriptor is -1, so accept() returns nullptr at once
 * and the destructor closes nothing.
 */
#include "platform/TcpListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace acre {

TcpListener::TcpListener(int port, bool ipv6) {
    sockaddr_storage storage{};
    socklen_t len = 0;
    if (ipv6) {
        auto* a = reinterpret_cast<sockaddr_in6*>(&storage);
        a->sin6_family = AF_INET6;
        a->sin6_port = htons(static_cast<uint16_t>(port));
        a->sin6_addr = in6addr_loopback;
        len = sizeof *a;
    } else {
        auto* a = reinterpret_cast<sockaddr_in*>(&storage);
        a->sin_family = AF_INET;
        a->sin_port = htons(static_cast<uint16_t>(port));
        a->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        len = sizeof *a;
    }
    auto* addr = reinterpret_cast<sockaddr*>(&storage);
    fd_ = ::socket(storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    // The chain stops at the first failing call, so errno is still that call's when it is read,
    // ahead of close(). getsockname() overwrites the address with the bound one, which turns a
    // requested port 0 into the real port.
    if (fd_ < 0 || ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) < 0 ||
        ::bind(fd_, addr, len) < 0 || ::listen(fd_, 16) < 0 || ::getsockname(fd_, addr, &len) < 0) {
        error_ = std::strerror(errno);
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        return;
    }
    // The port sits at the same place in both address forms.
    port_ = ntohs(reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
}

TcpListener::~TcpListener() {
    if (fd_ >= 0) ::close(fd_);
}

std::unique_ptr<TcpSocket> TcpListener::accept(int timeoutMs) {
    if (fd_ < 0) return nullptr;
    pollfd p{fd_, POLLIN, 0};
    // A timeout and a poll() error both give nullptr; a negative timeout waits without limit.
    if (::poll(&p, 1, timeoutMs) <= 0) return nullptr;
    int peer = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0) return nullptr;
    return std::make_unique<TcpSocket>(peer);
}

}  // namespace acre
