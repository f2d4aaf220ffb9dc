// Fuzzes the host's answers (the parts of the input, one answer each) through OnSDKCallBack's
// dispatch, with a callback waiting in every slot before each answer: the bridge's own handlers
// for the red-envelope count and the item count, the game's own handler of exchange reports
// (on a fresh record), and for the other actions callbacks that read the answer as the game
// does. A callback hears only answers of its own action, and a slot that
// is not kept is empty once its answer has been dispatched.
#include <memory>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "framework/manager/EventManager.h"
#include "framework/manager/SdkManager.h"
#include "model/actions/PlayerActions.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Service.h"
#include "platform/SqlitePreferences.h"

using namespace acre;
using nlohmann::json;

namespace {

constexpr size_t kAnswers = 8;

// A host that has not answered yet: the answers come from the input.
class WaitingHost final : public HostTransport {
  public:
    HostReply call(const std::string&, const json&) override { return {true, std::nullopt}; }
};

SdkManager::Callback expecting(std::string_view action) {
    return [action](const json& answer) {
        if (answer == SdkManager::busyAnswer()) return;  // a second video while one waits
        if (answer.value("action", json()) != action)
            fuzz::fail("the callback of " + std::string(action) + " heard " + answer.dump());
        SdkManager::isRefusal(answer);
        answer.value("result", json());
        answer.value("message", json());
    };
}

void armEverySlot(SdkManager& sdk) {
    using A = SdkManager::ACTIONS;
    sdk.initSDK(expecting(A::INITSDK));
    sdk.showRewardVideoAd(expecting(A::RewardVideoAd));
    sdk.showAInterstitial(expecting(A::ShowAInterstitial));
    sdk.flyRedEnvelopes(expecting(A::FlyRedEnvelopes));
    sdk.initCustomProperty("fuzz", 1, expecting(A::CustomParameter));
    sdk.exchangeCash([check = expecting(A::ExchangeCash)](const json& answer) {
        check(answer);
        PlayerActions::hostExchange(answer);
    });
    sdk.redEnvelopesCallBack();
    sdk.addGameItemCount();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::setStderr(false);
    static bool once = [] {
        Service<Clock>::install(std::make_unique<ManualClock>(1767225600.0));
        Service<HostTransport>::install(std::make_unique<WaitingHost>());
        return true;
    }();
    (void)once;
    Service<Preferences>::install(std::make_unique<SqlitePreferences>(":memory:"));
    Service<EventManager>::reset();
    Service<SdkManager>::reset();
    Profile::reset();
    Profile::Game().InitGameData("");
    SdkManager& sdk = SdkManager::get();
    sdk.setSignalResolver([](std::string_view, std::string_view name) -> std::optional<int> {
        return name == "RefreshDiamonds" ? 60100 : 60101;
    });
    for (const std::string& text : fuzz::parts(data, size, kAnswers)) {
        armEverySlot(sdk);
        sdk.OnSDKCallBack(text);
        json answer = json::parse(text, nullptr, false);
        if (!answer.is_object() || !answer.contains("action") || !answer["action"].is_string())
            continue;
        const std::string action = answer["action"];
        const bool kept = action == SdkManager::ACTIONS::CustomParameter ||
                          action == SdkManager::ACTIONS::ExchangeCash;
        if (sdk.isWaiting(action) != kept)
            fuzz::fail("slot " + action + (kept ? " lost" : " still waits") + " after its answer");
    }
    return 0;
}
