/*
 * Runs message traffic over one socket and turns it into events. init() must come first, as it
 * makes the two envelopes and fills the registry; connect() then makes the socket and hooks its
 * reports to this object. Outgoing records pass through handlerFor() and the out_ envelope to the
 * socket, while received bytes go through in_ and the same handler to the event bus. Both
 * envelopes are reused from message to message, and tick() drives the socket.
 */
#include "messaging/MessageService.h"

#include <nlohmann/json.hpp>

#include "framework/GameConfig.h"
#include "framework/manager/EventManager.h"
#include "platform/Log.h"
#include "platform/Service.h"

namespace acre {

MessageService& MessageService::get() {
    return Service<MessageService>::get();
}

std::unique_ptr<MessageService> MessageService::makeDefault() {
    return std::make_unique<MessageService>();
}

const MessageService::LoginSignals& MessageService::signalLogin() {
    // Requested in this order, like every group's ids.
    static const LoginSignals ids = [] {
        LoginSignals s{};
        s.Socket_Connected = EventManager::getNextIndex();
        s.Socket_Closed = EventManager::getNextIndex();
        s.Socket_Failure = EventManager::getNextIndex();
        return s;
    }();
    return ids;
}

void MessageService::init() {
    out_ = std::make_unique<NMBaseMessage>();
    in_ = std::make_unique<NMBaseMessage>();
    registry_ = MessageRequire::registry();
}

void MessageService::connect(const std::string& host, int port) {
    if (!out_) {
        Log::error("MessageService::connect before init");
        return;
    }
    // Listeners are added only when the socket is made, so a second connect() on the same socket
    // does not report each event twice.
    if (!socket_) {
        socket_ = std::make_unique<SocketConnect>();
        socket_->addEventListener(SocketConnect::ONCONNECTED, [this] { onConnected(); });
        socket_->addEventListener(SocketConnect::ONDISCONNECTED,
                                  [] { EventManager::get().emit(signalLogin().Socket_Closed); });
        socket_->addEventListener(SocketConnect::ONCONNECTEFAILURE,
                                  [] { EventManager::get().emit(signalLogin().Socket_Failure); });
        socket_->addEventListener(SocketConnect::ONDATA,
                                  [this](std::span<const uint8_t> bytes, size_t position,
                                         size_t length) { onData(bytes, position, length); });
    }
    if (!socket_->isConnected() && !socket_->isConnecting()) socket_->connect(host, port);
}

void MessageService::onConnected() {
    // Without message encryption the counter and check byte are on, counted from 0 on every
    // new connection.
    if (!configBool("MESSAGECRYPTO")) out_->setCounter(0);
    // Emitted after the counter reset, so a message sent by a listener of this signal does not
    // carry on the old connection's count.
    EventManager::get().emit(signalLogin().Socket_Connected);
}

// Each loader runs once: its handler goes into cache_ and its registry entry is erased, so later
// lookups stop at the cache. The returned pointer stays good as the cache grows, because
// unordered_map keeps its elements in place on a rehash.
const MessageRequire::Handler* MessageService::handlerFor(int16_t type) {
    auto cached = cache_.find(type);
    if (cached != cache_.end()) return &cached->second;
    auto entry = registry_.find(type);
    if (entry == registry_.end()) return nullptr;
    auto& handler = cache_[type] = entry->second();
    registry_.erase(entry);
    return &handler;
}

void MessageService::sendMessage(int16_t type, const nlohmann::json& record) {
    if (!socket_) return;
    const MessageRequire::Handler* handler = handlerFor(type);
    if (!handler) {
        Log::error("MessageService: no handler for message type {}, not sent", type);
        return;
    }
    out_->setMessageType(type);
    out_->writeStart();
    (*handler)(*out_, &record);
    out_->writeOver();
    if (!out_->writeOk()) {
        Log::error("MessageService: message of type {} could not be written, not sent", type);
        return;
    }
    if (out_->getLength() > 0) socket_->send(out_->getMessage());
}

void MessageService::onData(std::span<const uint8_t> bytes, size_t position, size_t length) {
    // The end passed is one past the body's last byte: position 5 with length 8 gives 13, while
    // the last byte is at 12.
    in_->readImpl(bytes, position, position + length);
    int16_t type = in_->getMessageType();
    const MessageRequire::Handler* handler = handlerFor(type);
    if (!handler) {
        Log::warn("MessageService: message of unknown type {} ({} bytes) dropped", type, length);
        return;
    }
    nlohmann::json record = (*handler)(*in_, nullptr);
    EventManager::get().emit(type, record);
}

void MessageService::close() {
    if (!socket_) return;
    if (socket_->isConnected() || socket_->isConnecting()) socket_->close();
    // Safe from inside the connection's own listeners: it touches nothing after a report.
    socket_.reset();
}

void MessageService::tick() {
    if (socket_) socket_->tick();
}

}  // namespace acre
