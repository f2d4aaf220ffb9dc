// SdkManager (the global `sdk`): the game's only road to the host app's SDK. Every request is
// a host method plus a JSON record of arguments sent down the host transport; every answer
// comes back as one JSON text through OnSDKCallBack, which hands it, by its "action", to the
// callback waiting in that action's slot. One waiting callback per action: a new request
// replaces the waiting one, except that a rewarded video already waiting answers a second
// request at once with the busy answer.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/HostTransport.h"

namespace acre {

class SdkManager {
  public:
    // The action names under which answers arrive and callbacks wait.
    struct ACTIONS {
        static constexpr std::string_view AddGameItemCount = "addGameItemCount";
        static constexpr std::string_view CGGameInfo = "CGGameInfo";
        static constexpr std::string_view CustomParameter = "customParameter";
        static constexpr std::string_view ExchangeCash = "ExchangeCash";
        static constexpr std::string_view FlyRedEnvelopes = "flyRedEnvelopes";
        static constexpr std::string_view INITSDK = "initsdk";
        static constexpr std::string_view OpenWindow = "OpenWindow";
        static constexpr std::string_view RewardVideoAd = "RewardVideoAd";
        static constexpr std::string_view SendSDKC2f = "SendSDKC2f";
        static constexpr std::string_view ShowAInterstitial = "ShowAInterstitial";
        static constexpr std::string_view ShowRedEnvelopes = "ShowRedEnvelopes";
    };
    // The host windows that openWindow can show; the name is sent unchanged.
    struct WINDOWS {
        static constexpr std::string_view AvatarBack = "AvatarBack";
        static constexpr std::string_view EverydayBenefit = "EverydayBenefit";
        static constexpr std::string_view GetCash = "GetCash";
        static constexpr std::string_view InviteFriend = "InviteFriend";
        static constexpr std::string_view Jiasuji = "Jiasuji";
        static constexpr std::string_view Rank = "Rank";
        static constexpr std::array<std::string_view, 6> all = {
            AvatarBack, EverydayBenefit, GetCash, InviteFriend, Jiasuji, Rank};
        static bool contains(std::string_view name);
    };

    // Called with the whole answer record. Callers whose owner may be gone by the time the
    // answer comes hold a weak handle and do nothing then.
    using Callback = std::function<void(const nlohmann::json& answer)>;

    // A rewarded video whose answer has not come after this many seconds (clock service) no
    // longer blocks the next request with the busy answer: the lost request is given up.
    static constexpr double kRewardVideoGiveUpSeconds = 120.0;

    // The process-wide bridge (Service<SdkManager>), created on first use; creating it
    // installs OnSDKCallBack as the host transport's answer entry point. Service reset
    // forgets every waiting callback (tests).
    static SdkManager& get();
    static std::unique_ptr<SdkManager> makeDefault();

    // The two signals the bridge announces belong to the model's signal registry, which this
    // layer cannot see: the model installs how a group and a name become an id. Without a
    // resolver, or for a name the group does not define, nothing is announced.
    using SignalResolver =
        std::function<std::optional<int>(std::string_view group, std::string_view name)>;
    void setSignalResolver(SignalResolver resolver);

    // An answer without an action is the host's back-button notification. It runs the game's
    // Back route, which the window manager installs (close the topmost closable window, else
    // onBackPressed); without one, onBackPressed is called at once.
    void setBackHandler(std::function<void()> handler);

    // --- Requests (host method, argument keys, slot) ---
    void initSDK(Callback callback);  // "initSdk": redirectSDK, ADURL, ServerURL, ShareURL
    void loadRewardedVideoAd();       // "loadRewardedVideoAd"
    // "showRewardVideoAd", slot "RewardVideoAd". When a callback is given and another one
    // still waits (for less than kRewardVideoGiveUpSeconds), the new one is called at once
    // with busyAnswer() and nothing is sent. The callback grants its reward only for an
    // answer that isRefusal() does not reject.
    void showRewardVideoAd(Callback callback);
    void ClearRewardVideoAdCallBack();          // empties slot "RewardVideoAd"; sends nothing
    void loadAInterstitial();                   // "loadAInterstitial"
    void showAInterstitial(Callback callback);  // "showAInterstitial", slot "ShowAInterstitial"
    void loadNativeAd(const nlohmann::json& adData);  // "loadNativeAd": width, height
    // "showNativeAd": width, height, x, and y moved down by the screen's notch height.
    void showNativeAd(const nlohmann::json& adData);
    void closeNativeAd();                        // "closeNativeAd"
    void showbanner();                           // "showbanner"
    void getRedEnvelopesNum(Callback callback);  // "getRedEnvelopesNum", slot "ShowRedEnvelopes"
    void flyRedEnvelopes(Callback callback);     // "flyRedEnvelopes", slot "flyRedEnvelopes"
    void cashOutMoney();                         // "cashOutMoney"
    void pigRedEnvelopes();                      // "pigRedEnvelopes"
    void snatchTheTreasure();                    // "snatchTheTreasure"
    void worldRobCellPhone();                    // "worldRobCellPhone"
    void vibrate(const nlohmann::json& time);    // "vibrate": time
    // "getCustomParameter": key = paramName, defaultValue; slot "customParameter", kept.
    void initCustomProperty(const std::string& paramName, const nlohmann::json& defaultValue,
                            Callback callback);
    // "trackCustomKVEvent", "trackCustomBeginKVEvent", "trackCustomEndKVEvent":
    // eventName, value.
    void trackCustomKVEvent(const std::string& eventName, const nlohmann::json& value);
    void trackCustomBeginKVEvent(const std::string& eventName, const nlohmann::json& value);
    void trackCustomEndKVEvent(const std::string& eventName, const nlohmann::json& value);
    // "setCustomItem": name1, path1, name2, path2.
    void setCustomItem(const std::string& name1, const std::string& path1, const std::string& name2,
                       const std::string& path2);
    void sendMessage(const std::string& message);  // "CGGameInfo": message (the player record)
    void openWindow(std::string_view winName);     // "OpenWindow": winName, one of WINDOWS
    // "SendSDKC2f": tableName, sheetName, allData (the list of row records).
    void sendSDKC2f(const std::string& tableName, const std::string& sheetName,
                    const nlohmann::json& allData);
    void exchangeCash(Callback callback);  // no call; slot "ExchangeCash", kept
    // No call: the red-envelope count handler takes slot "ShowRedEnvelopes"; it announces
    // the answer's result.msg as "count" on GamePlay's RefreshRedEnvelopesCount.
    void redEnvelopesCallBack();
    // No call: the item-count handler takes slot "addGameItemCount"; it adds the answer's
    // itemCount to the preference "Diamonds" and announces GamePlay's RefreshDiamonds.
    void addGameItemCount();

    // --- Questions ---
    // "getPlatform": the host's answer text; 20 (a number) when the call did not succeed or
    // returned nothing, as on the desktop.
    nlohmann::json getPlatform();
    HostReply getChargePlatform();  // "getChargePlatform"
    HostReply onBackPressed();      // "onBackPressed"
    std::string getDeviceModel() const;
    std::string getDeviceVersion() const;
    std::string getAppVersion() const;

    // --- Answers ---
    // The single entry point for the host's answers (one JSON text each). Logs the text,
    // calls the callback waiting under its "action" with the whole record and empties the
    // slot unless it is "customParameter" or "ExchangeCash". An answer that is not a JSON
    // object or carries no text "action" is logged and dropped; an action with no waiting
    // callback logs "callback is nil:" and changes nothing.
    void OnSDKCallBack(std::string_view text);

    // {"msg": "VideoAd is playing", "ret": 1}: the refusal a second rewarded-video request
    // receives while one waits.
    static nlohmann::json busyAnswer();
    // True for an answer that grants nothing: one whose "ret" is a number other than 0, or a
    // text that reads as one ("1").
    static bool isRefusal(const nlohmann::json& answer);

    // A callback waits under `action` (tests, debug views).
    bool isWaiting(std::string_view action) const;

  private:
    SdkManager() = default;
    void send(const std::string& method, const nlohmann::json& args);
    void send(const std::string& method);  // with an empty object
    void request(const std::string& method, std::string_view action, Callback callback,
                 const nlohmann::json& args);
    void request(const std::string& method, std::string_view action,
                 Callback callback);  // with an empty object
    void setSlot(std::string_view action, Callback callback);
    void announce(std::string_view name, const nlohmann::json& data);
    void onRedEnvelopesCount(const nlohmann::json& answer);
    void onGameItemCount(const nlohmann::json& answer);

    std::map<std::string, Callback, std::less<>> slots_;
    double rewardVideoSince_ = 0;  // when the waiting rewarded video was requested
    SignalResolver resolveSignal_;
    std::function<void()> back_;
};

// The global `sdk`.
inline SdkManager& sdk() {
    return SdkManager::get();
}

}  // namespace acre
