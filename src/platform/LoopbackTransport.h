// LoopbackTransport: the desktop's host call path. No call leaves the program: each is
// answered at once, within the call, with {"msg": "OK", "ret": 0, "action": A}. It carries
// no "result", so a start-up that waits for a ready host does not go on with it.
#pragma once

#include "platform/HostTransport.h"

namespace acre {

class LoopbackTransport final : public HostTransport {
  public:
    // Returns nothing: not ok, no value.
    HostReply call(const std::string& method, const nlohmann::json& args) override;

    // The action under which a host method's answer arrives: "initsdk" for "initSdk",
    // "RewardVideoAd" for "showRewardVideoAd", "ShowAInterstitial" for "showAInterstitial",
    // the method name itself for every other method.
    static std::string answerAction(std::string_view method);
    // The loop-back's answer record for `method`.
    static nlohmann::json answerFor(std::string_view method);
};

}  // namespace acre
