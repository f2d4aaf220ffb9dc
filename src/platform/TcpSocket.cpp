/*
 * Drives one non-blocking TCP socket from a loop that must not stall. connect() is called
 * repeatedly until it stops giving WouldBlock; receive() and send() then move what the kernel can
 * handle at once and report the outcome as a status. A descriptor of -1 means there is no socket,
 * and these calls then give NotConnected.
 */
#include "platform/TcpSocket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace acre {

namespace {
void makeNonBlocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
}
}  // namespace

TcpSocket::TcpSocket(const SocketAddress& address) : address_(address) {
    fd_ = ::socket(address.ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        fail(errno);
        return;
    }
    makeNonBlocking(fd_);
}

// Takes ownership of an already connected descriptor, such as an accepted peer. Marking the
// connect as started makes connect() only query the socket's state.
TcpSocket::TcpSocket(int fd) : fd_(fd), connectStarted_(true) {
    if (fd_ >= 0) makeNonBlocking(fd_);
}

TcpSocket::~TcpSocket() {
    close();
}

SocketStatus TcpSocket::fail(int err) {
    lastError_ = std::strerror(err);
    return SocketStatus::Error;
}

SocketStatus TcpSocket::connect() {
    if (fd_ < 0) return SocketStatus::NotConnected;
    if (!connectStarted_) {
        connectStarted_ = true;
        if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address_.storage), address_.length) ==
            0) {
            return SocketStatus::Ok;
        }
        return errno == EINPROGRESS ? SocketStatus::WouldBlock : fail(errno);
    }
    // A started connect has finished when the socket turns writable; SO_ERROR says how.
    pollfd p{fd_, POLLOUT, 0};
    // The zero timeout makes this a query that returns at once.
    int n = ::poll(&p, 1, 0);
    if (n < 0) return fail(errno);
    if (n == 0) return SocketStatus::WouldBlock;
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) < 0) return fail(errno);
    return err == 0 ? SocketStatus::Ok : fail(err);
}

SocketStatus TcpSocket::receive(std::vector<uint8_t>& out, size_t limit) {
    if (fd_ < 0) return SocketStatus::NotConnected;
    uint8_t chunk[65536];
    for (size_t taken = 0; taken < limit;) {
        // The request is capped so that `limit` is not exceeded: 100000 allows at most 65536
        // bytes, then 34464.
        ssize_t n = ::recv(fd_, chunk, std::min(sizeof chunk, limit - taken), 0);
        if (n > 0) {
            out.insert(out.end(), chunk, chunk + n);
            taken += static_cast<size_t>(n);
            continue;
        }
        // Bytes taken earlier in the same call are already in `out`, so a caller can get data
        // together with Closed.
        if (n == 0) return SocketStatus::Closed;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return SocketStatus::Ok;
        if (errno == ENOTCONN) return SocketStatus::NotConnected;
        if (errno == ECONNRESET) return SocketStatus::Closed;
        return fail(errno);
    }
    return SocketStatus::Ok;
}

// `sent` is valid on every return; after WouldBlock the caller resumes at data + sent.
SocketStatus TcpSocket::send(const uint8_t* data, size_t size, size_t& sent) {
    sent = 0;
    if (fd_ < 0) return SocketStatus::NotConnected;
    while (sent < size) {
        // MSG_NOSIGNAL: a peer that has gone must not kill the process with SIGPIPE.
        ssize_t n = ::send(fd_, data + sent, size - sent, MSG_NOSIGNAL);
        if (n >= 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return SocketStatus::WouldBlock;
        if (errno == ENOTCONN) return SocketStatus::NotConnected;
        return fail(errno);
    }
    return SocketStatus::Ok;
}

void TcpSocket::close() {
    if (fd_ >= 0) ::close(fd_);
    // Makes a second close(), or the destructor after it, do nothing.
    fd_ = -1;
}

}  // namespace acre
