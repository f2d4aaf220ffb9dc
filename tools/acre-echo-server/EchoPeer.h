// The server side of the socket message format, small enough to read in one sitting: it
// listens on 127.0.0.1, takes any number of clients, checks each client message (check byte
// and counter sequence when the counter is on) and answers it with a server frame of the same
// type and body. The acre-echo-server tool runs it; tests and benchmarks poll it in-process.
// A client that breaks the format is dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "messaging/FrameSplitter.h"
#include "platform/TcpListener.h"
#include "platform/TcpSocket.h"

namespace acre {

class EchoPeer {
  public:
    struct Options {
        int port = 0;         // 0: a free port
        bool counter = true;  // clients send the check byte and counter (no MESSAGECRYPTO)
    };

    explicit EchoPeer(Options options);
    ~EchoPeer();
    bool valid() const { return listener_.valid(); }
    int port() const { return listener_.port(); }
    // One pass without waiting: accepts waiting clients, answers every complete message.
    // True when anything happened.
    bool poll();
    size_t clientCount() const { return clients_.size(); }
    uint64_t echoed() const { return echoed_; }
    uint64_t rejected() const { return rejected_; }

  private:
    struct Client;
    // Answers one client message; false when it breaks the format.
    bool answer(Client& client, std::span<const uint8_t> bytes, size_t position, size_t length);

    Options options_;
    TcpListener listener_;
    std::vector<std::unique_ptr<Client>> clients_;
    uint64_t echoed_ = 0;
    uint64_t rejected_ = 0;
};

}  // namespace acre
