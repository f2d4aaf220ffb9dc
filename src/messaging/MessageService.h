// The socket message service: one connection, one outgoing and one incoming envelope, and the
// registry from message type to the function that writes or reads that message. Every incoming
// message is announced on the event bus under its type number, with its record as data; the
// connection's state under the Login signals. The owner calls tick() from a global timer 15
// times a second (SocketConnect::kTick) while the service is in use.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <unordered_map>

#include "messaging/MessageRequire.h"
#include "messaging/NMBaseMessage.h"
#include "messaging/SocketConnect.h"

namespace acre {

class MessageService {
  public:
    static MessageService& get();
    static std::unique_ptr<MessageService> makeDefault();

    // The signal group Login. Its ids come from the bus's global counter on first use, so a
    // program that never uses the service keeps the ids of its other groups unchanged.
    struct LoginSignals {
        int Socket_Connected;
        int Socket_Closed;
        int Socket_Failure;
    };
    static const LoginSignals& signalLogin();

    // Creates the envelopes and loads the registry; must come before connect and sendMessage.
    void init();
    // Creates the connection on first use, then connects unless connecting or connected.
    void connect(const std::string& host, int port);
    bool isConnected() const { return socket_ && socket_->isConnected(); }
    // Writes `record` as a message of `type` and sends it; nothing without a connection.
    void sendMessage(int16_t type, const nlohmann::json& record);
    // Closes the connection if connected or connecting, then forgets it.
    void close();
    // One poll of the connection.
    void tick();
    // The outgoing envelope (its counter), for inspection.
    const NMBaseMessage* outgoing() const { return out_.get(); }

  private:
    const MessageRequire::Handler* handlerFor(int16_t type);
    void onData(std::span<const uint8_t> bytes, size_t position, size_t length);
    void onConnected();

    std::unique_ptr<SocketConnect> socket_;
    std::unique_ptr<NMBaseMessage> out_;
    std::unique_ptr<NMBaseMessage> in_;
    std::map<int, MessageRequire::Loader> registry_;
    std::unordered_map<int, MessageRequire::Handler> cache_;
};

}  // namespace acre
