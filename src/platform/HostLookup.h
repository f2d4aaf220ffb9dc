// The name service's answer for one host and port, asked without blocking the game thread:
// a numeric address is answered at once, a name is resolved on a helper thread and its
// answer is picked up by poll() on a later tick.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/TcpSocket.h"

namespace acre {

struct HostAnswer {
    bool ok = false;
    std::string error;  // the name service's text when !ok
    SocketAddress address;
};

class HostLookup {
  public:
    HostLookup(const std::string& host, int port);
    // The answer once it has come; nothing while the lookup runs.
    std::optional<HostAnswer> poll();

  private:
    // Shared with the helper thread, which may outlive this object.
    struct State {
        std::mutex mutex;
        std::optional<HostAnswer> answer;
    };
    std::shared_ptr<State> state_;
};

}  // namespace acre
