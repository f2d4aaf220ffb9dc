/*
 * Answers each host call from within call() itself: the method name becomes an action in a fixed
 * success record, which goes to deliverAnswer() as JSON text.
 */
#include "platform/LoopbackTransport.h"

#include <nlohmann/json.hpp>

namespace acre {

std::string LoopbackTransport::answerAction(std::string_view method) {
    if (method == "initSdk") return "initsdk";
    if (method == "showRewardVideoAd") return "RewardVideoAd";
    if (method == "showAInterstitial") return "ShowAInterstitial";
    return std::string(method);
}

nlohmann::json LoopbackTransport::answerFor(std::string_view method) {
    return {{"msg", "OK"}, {"ret", 0}, {"action", answerAction(method)}};
}

HostReply LoopbackTransport::call(const std::string& method, const nlohmann::json&) {
    // An installed handler has already run when call() returns.
    deliverAnswer(answerFor(method).dump());
    return {};
}

}  // namespace acre
