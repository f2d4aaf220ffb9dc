// The host transport of a page embedded by a host app: each call goes to the embedding page's
// `window.acreHost.call(method, argsJson)`; the host's answers come back as JSON texts through
// the page's `acre.hostAnswer(text)`, which hands them to HostTransport::deliverAnswer.
// docs/host-bridge.md is the contract for a host's developers.
#pragma once

#include "platform/HostTransport.h"

namespace acre {

class WebHostTransport final : public HostTransport {
  public:
    // Whether the embedding page provides window.acreHost.
    static bool available();

    HostReply call(const std::string& method, const nlohmann::json& args) override;
};

}  // namespace acre
