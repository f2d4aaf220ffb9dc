#include "platform/HostTransport.h"

#include <sys/utsname.h>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/LoopbackTransport.h"

namespace acre {
namespace {

HostTransport::AnswerHandler& answerHandler() {
    static HostTransport::AnswerHandler handler;
    return handler;
}

}  // namespace

std::string HostTransport::deviceModel() const {
    utsname names{};
    return uname(&names) == 0 ? names.machine : "unknown";
}

std::string HostTransport::deviceVersion() const {
    utsname names{};
    if (uname(&names) != 0) return "unknown";
    return std::string(names.sysname) + " " + names.release;
}

void HostTransport::setAnswerHandler(AnswerHandler handler) {
    answerHandler() = std::move(handler);
}

void HostTransport::deliverAnswer(std::string_view text) {
    // A copy, so a handler that replaces itself while it runs stays alive until it returns.
    const AnswerHandler handler = answerHandler();
    if (!handler) {
        // By its size only: an answer may carry the player record or a host's token.
        Log::warn("host answer of {} bytes with no entry point installed, dropped", text.size());
        return;
    }
    handler(text);
}

std::unique_ptr<HostTransport> HostTransport::makeDefault() {
    // Phone builds choose their bridge here (see docs/host-bridge.md).
    return std::make_unique<LoopbackTransport>();
}

}  // namespace acre
