/*
 * Resolves a host and port through getaddrinfo, inside the constructor for a numeric address and
 * otherwise on a detached thread, which leaves the answer in the shared state for poll() to copy
 * out.
 */
#include "platform/HostLookup.h"

#include <netdb.h>

#include <cstring>
#include <thread>

namespace acre {

namespace {

// Only the first answer is used; its family decides between an IPv4 and an IPv6 socket.
HostAnswer resolve(const std::string& host, int port, int flags) {
    HostAnswer answer;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    addrinfo* list = nullptr;
    std::string service = std::to_string(port);
    int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
    if (rc != 0 || list == nullptr) {
        answer.error = rc != 0 ? ::gai_strerror(rc) : "no address";
        return answer;
    }
    answer.ok = true;
    answer.address.ipv6 = list->ai_family == AF_INET6;
    answer.address.length = list->ai_addrlen;
    std::memcpy(&answer.address.storage, list->ai_addr, list->ai_addrlen);
    ::freeaddrinfo(list);
    return answer;
}

}  // namespace

HostLookup::HostLookup(const std::string& host, int port) : state_(std::make_shared<State>()) {
    HostAnswer numeric = resolve(host, port, AI_NUMERICHOST | AI_NUMERICSERV);
    if (numeric.ok) {
        state_->answer = numeric;
        return;
    }
    // Captures the shared state, never `this`, and takes the lock only after resolving, so poll()
    // does not wait for the name service.
    std::thread([state = state_, host, port] {
        HostAnswer answer = resolve(host, port, AI_NUMERICSERV);
        std::lock_guard lock(state->mutex);
        state->answer = answer;
    }).detach();
}

std::optional<HostAnswer> HostLookup::poll() {
    std::lock_guard lock(state_->mutex);
    return state_->answer;
}

}  // namespace acre
