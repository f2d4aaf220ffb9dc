// HostTransport: the call path from the game to the host app's SDK. Every bridge operation is
// one host method name plus a JSON record of arguments; the host's answers come back later,
// as JSON texts, through the single answer entry point that the bridge installs here.
// The desktop default is the loop-back (LoopbackTransport); phone bridges and the desktop
// host simulator are other implementations installed through Service<HostTransport>.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace acre {

// What a host call gave back at once (answers proper arrive later through the entry point).
struct HostReply {
    bool ok = false;                   // the platform bridge completed the call
    std::optional<std::string> value;  // the host's return value, when it returned one
};

class HostTransport {
  public:
    virtual ~HostTransport() = default;

    // Sends `method` with `args` (an object; an empty one when the operation has none).
    // Runs on the game thread; a transport may hand answers to deliverAnswer() before it
    // returns (the loop-back does).
    virtual HostReply call(const std::string& method, const nlohmann::json& args) = 0;

    // The device's model and operating-system texts, as the host platform names them.
    virtual std::string deviceModel() const;
    virtual std::string deviceVersion() const;

    // The answer entry point is process-wide, not per transport, so replacing the transport
    // keeps it. An empty handler removes it.
    using AnswerHandler = std::function<void(std::string_view text)>;
    static void setAnswerHandler(AnswerHandler handler);
    // Hands one answer text to the entry point, on the game thread. Without a handler the
    // answer is logged and dropped.
    static void deliverAnswer(std::string_view text);

    static std::unique_ptr<HostTransport> makeDefault();
};

}  // namespace acre
