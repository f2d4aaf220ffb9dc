/*
 * Sends named calls with JSON arguments to the host and routes the host's answers back. request
 * files a callback in slots_, at most one for each action, and then sends; the transport hands
 * each answer text to OnSDKCallBack, which parses it, finds the slot by the answer's action and
 * runs the callback. A slot is emptied before its callback runs, except for the actions in
 * keptAfterUse. An answer without an action counts as the back button. The handlers for item and
 * red envelope counts announce changes on the EventManager bus, under an id that the signal
 * resolver supplies.
 */
#include "framework/manager/SdkManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

#include "framework/Display.h"
#include "framework/GameConfig.h"
#include "framework/manager/EventManager.h"
#include "platform/Clock.h"
#include "platform/GameUtils.h"
#include "platform/JsonLimits.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Service.h"

namespace acre {
namespace {

using json = nlohmann::json;

// The slots of these two actions survive an answer, so one callback can serve many answers until
// setSlot replaces or clears it. Any other slot is good for one answer.
bool keptAfterUse(std::string_view action) {
    return action == SdkManager::ACTIONS::CustomParameter ||
           action == SdkManager::ACTIONS::ExchangeCash;
}

// An action as the log names it: the host's own are short words, anything longer is told by
// its size.
std::string logged(std::string_view action) {
    // An action of 64 bytes is still logged whole; one of 65 is told by its size.
    if (action.size() <= 64) return std::string(action);
    return fmt::format("(an action of {} bytes)", action.size());
}

// A number beyond a double ("1e400") makes a whole answer invalid JSON, though a host means
// only that field. Such numbers are found outside the texts and stand in as a marker text that
// no host sends; once parsed, the fields holding it are dropped (an array keeps its place with
// a null).
const std::string kBadNumber("\0acre:beyond-a-double", 21);

// Copies the text in one pass. A quoted text goes over whole, so digits inside it are left alone;
// a run of number characters is tested; any other character is copied as it is.
// {"a":1e400,"b":"1e400"} changes only at a and adds 1 to `marked`.
std::string markNumbersBeyondADouble(std::string_view text, int& marked) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"') {
            // A backslash skips the character after it as well, so an escaped quote does not end
            // the text.
            std::size_t end = i + 1;
            while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
            // In an unclosed text the scan stops at or past the end. The limit keeps `end` within
            // the text, and the rest is copied for the parser to refuse.
            end = std::min(end + 1, text.size());
            out.append(text.substr(i, end - i));
            i = end;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t end = i + 1;
            while (end < text.size() &&
                   std::string_view("0123456789+-.eE").find(text[end]) != std::string_view::npos)
                ++end;
            const std::string number(text.substr(i, end - i));
            // strtod gives infinity for 1e400 and a finite value for 1e300. A malformed run such
            // as 1-2 reads as a finite 1 and is copied unchanged, so the parser still rejects it.
            if (std::isfinite(std::strtod(number.c_str(), nullptr))) {
                out += number;
            } else {
                // dump adds the quotes and escapes the leading zero byte, which makes the marker a
                // valid JSON text.
                out += json(kBadNumber).dump();
                ++marked;
            }
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// Works through nested objects and arrays: {"a":1e400,"b":[1,1e400]}, once marked and parsed, ends
// as {"b":[1,null]}. A marker that is the whole value stays; OnSDKCallBack turns such an answer
// away because it is not an object.
void dropMarked(json& value) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end();) {
            if (*it == kBadNumber) {
                // erase returns the field after the removed one, so only the other branch steps
                // the iterator.
                it = value.erase(it);
            } else {
                dropMarked(*it);
                ++it;
            }
        }
    } else if (value.is_array()) {
        for (json& element : value) {
            if (element == kBadNumber)
                element = nullptr;
            else
                dropMarked(element);
        }
    }
}

// The keys of `record` among `keys`; absent ones stay absent.
json pick(const json& record, std::initializer_list<const char*> keys) {
    json picked = json::object();
    // Anything but an object gives {}, so the host call still gets an object as its arguments.
    if (!record.is_object()) return picked;
    for (const char* key : keys) {
        if (auto it = record.find(key); it != record.end()) picked[key] = *it;
    }
    return picked;
}

// A whole number that fits the preferences' integers: a JSON integer, or a number with no
// fraction inside the 64-bit range (the host may send 5.0).
std::optional<std::int64_t> wholeCount(const json& value) {
    // Unsigned comes first because is_number_integer is true for it too. 9223372036854775808 is
    // one above INT64_MAX and would turn negative if it were read as signed.
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <= std::uint64_t(INT64_MAX)
                   ? std::optional<std::int64_t>(value.get<std::int64_t>())
                   : std::nullopt;
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (!value.is_number_float()) return std::nullopt;
    const double d = value.get<double>();
    // -2^63 is exact as a double; 2^63 is the first value above the range.
    if (d != std::floor(d) || d < -0x1p63 || d >= 0x1p63) return std::nullopt;
    return static_cast<std::int64_t>(d);
}

}  // namespace

bool SdkManager::WINDOWS::contains(std::string_view name) {
    return std::find(all.begin(), all.end(), name) != all.end();
}

SdkManager& SdkManager::get() {
    return Service<SdkManager>::get();
}

std::unique_ptr<SdkManager> SdkManager::makeDefault() {
    // The handler looks the service up at each answer and keeps no pointer to the instance made
    // here.
    HostTransport::setAnswerHandler([](std::string_view text) { get().OnSDKCallBack(text); });
    return std::unique_ptr<SdkManager>(new SdkManager);
}

void SdkManager::setSignalResolver(SignalResolver resolver) {
    resolveSignal_ = std::move(resolver);
}

void SdkManager::setBackHandler(std::function<void()> handler) {
    back_ = std::move(handler);
}

void SdkManager::send(const std::string& method, const json& args) {
    Service<HostTransport>::get().call(method, args);
}

void SdkManager::send(const std::string& method) {
    send(method, json::object());
}

// An empty callback clears the slot instead of being stored: a stored one would make isWaiting
// report a request nobody waits for, and OnSDKCallBack would try to run it.
void SdkManager::setSlot(std::string_view action, Callback callback) {
    if (callback) {
        slots_.insert_or_assign(std::string(action), std::move(callback));
    } else if (auto it = slots_.find(action); it != slots_.end()) {
        slots_.erase(it);
    }
}

// The callback takes its slot before the call goes out: the loop-back answers within it.
void SdkManager::request(const std::string& method, std::string_view action, Callback callback,
                         const json& args) {
    // With an empty callback this clears whatever an earlier request for the action left waiting.
    setSlot(action, std::move(callback));
    send(method, args);
}

void SdkManager::request(const std::string& method, std::string_view action, Callback callback) {
    request(method, action, std::move(callback), json::object());
}

void SdkManager::initSDK(Callback callback) {
    // Only these four keys go to the host, and only those present in the record. The built-in
    // defaults hold none of them, so with the defaults alone the arguments are {}.
    request("initSdk", ACTIONS::INITSDK, std::move(callback),
            pick(gameConfig(), {"redirectSDK", "ADURL", "ServerURL", "ShareURL"}));
}

void SdkManager::loadRewardedVideoAd() {
    send("loadRewardedVideoAd");
}

void SdkManager::showRewardVideoAd(Callback callback) {
    // Only a caller with a callback can be told "busy". A call without one goes straight on, and
    // request then clears the waiting callback.
    if (callback && isWaiting(ACTIONS::RewardVideoAd)) {
        const double waited = now() - rewardVideoSince_;
        if (waited < kRewardVideoGiveUpSeconds) {
            // Without this, a clock set back by an hour would keep new requests refused for that
            // hour on top of the normal limit.
            if (waited < 0) rewardVideoSince_ = now();  // the clock was set back: wait anew
            callback(busyAnswer());
            return;
        }
        Log::warn("RewardVideoAd: no answer after {:.0f} s, the waiting request is given up",
                  waited);
    }
    rewardVideoSince_ = now();
    request("showRewardVideoAd", ACTIONS::RewardVideoAd, std::move(callback));
}

void SdkManager::ClearRewardVideoAdCallBack() {
    // An answer that comes after this finds no slot and is only logged, and the next
    // showRewardVideoAd does not count as busy.
    setSlot(ACTIONS::RewardVideoAd, nullptr);
}

void SdkManager::loadAInterstitial() {
    send("loadAInterstitial");
}

void SdkManager::showAInterstitial(Callback callback) {
    request("showAInterstitial", ACTIONS::ShowAInterstitial, std::move(callback));
}

void SdkManager::loadNativeAd(const json& adData) {
    send("loadNativeAd", pick(adData, {"width", "height"}));
}

void SdkManager::showNativeAd(const json& adData) {
    json args = pick(adData, {"width", "height", "x", "y"});
    // Moves the ad by the notch height: y 100 with a notch of 40 is sent as 140. `args` is a copy,
    // so the caller's data keeps its y; a y that is absent or not a number is not adjusted.
    if (auto y = args.find("y"); y != args.end() && y->is_number()) {
        *y = y->get<double>() + display().NotchHeight;
    }
    send("showNativeAd", args);
}

void SdkManager::closeNativeAd() {
    send("closeNativeAd");
}
void SdkManager::showbanner() {
    send("showbanner");
}

void SdkManager::getRedEnvelopesNum(Callback callback) {
    request("getRedEnvelopesNum", ACTIONS::ShowRedEnvelopes, std::move(callback));
}

void SdkManager::flyRedEnvelopes(Callback callback) {
    request("flyRedEnvelopes", ACTIONS::FlyRedEnvelopes, std::move(callback));
}

void SdkManager::cashOutMoney() {
    send("cashOutMoney");
}
void SdkManager::pigRedEnvelopes() {
    send("pigRedEnvelopes");
}
void SdkManager::snatchTheTreasure() {
    send("snatchTheTreasure");
}
void SdkManager::worldRobCellPhone() {
    send("worldRobCellPhone");
}
void SdkManager::vibrate(const json& time) {
    send("vibrate", {{"time", time}});
}

void SdkManager::initCustomProperty(const std::string& paramName, const json& defaultValue,
                                    Callback callback) {
    // The slot is keyed by the action, not by the parameter name. All parameters share it, and the
    // callback given last receives the answers for each of them.
    request("getCustomParameter", ACTIONS::CustomParameter, std::move(callback),
            {{"key", paramName}, {"defaultValue", defaultValue}});
}

void SdkManager::trackCustomKVEvent(const std::string& eventName, const json& value) {
    send("trackCustomKVEvent", {{"eventName", eventName}, {"value", value}});
}

void SdkManager::trackCustomBeginKVEvent(const std::string& eventName, const json& value) {
    send("trackCustomBeginKVEvent", {{"eventName", eventName}, {"value", value}});
}

void SdkManager::trackCustomEndKVEvent(const std::string& eventName, const json& value) {
    send("trackCustomEndKVEvent", {{"eventName", eventName}, {"value", value}});
}

void SdkManager::setCustomItem(const std::string& name1, const std::string& path1,
                               const std::string& name2, const std::string& path2) {
    send("setCustomItem", {{"name1", name1}, {"path1", path1}, {"name2", name2}, {"path2", path2}});
}

void SdkManager::sendMessage(const std::string& message) {
    // Here the action's name doubles as the method name. The calls of this kind file no callback.
    send(std::string(ACTIONS::CGGameInfo), {{"message", message}});
}

void SdkManager::openWindow(std::string_view winName) {
    send(std::string(ACTIONS::OpenWindow), {{"winName", winName}});
}

void SdkManager::sendSDKC2f(const std::string& tableName, const std::string& sheetName,
                            const json& allData) {
    send(std::string(ACTIONS::SendSDKC2f),
         {{"tableName", tableName}, {"sheetName", sheetName}, {"allData", allData}});
}

void SdkManager::exchangeCash(Callback callback) {
    // Nothing is sent: the callback waits for answers that the host sends with this action, and it
    // stays filed after each one.
    setSlot(ACTIONS::ExchangeCash, std::move(callback));
}

void SdkManager::redEnvelopesCallBack() {
    // This shares its slot with getRedEnvelopesNum, so whichever was called last gets the answer.
    // The slot is used up by one answer and has to be set again for the next.
    setSlot(ACTIONS::ShowRedEnvelopes, [this](const json& answer) { onRedEnvelopesCount(answer); });
}

void SdkManager::addGameItemCount() {
    setSlot(ACTIONS::AddGameItemCount, [this](const json& answer) { onGameItemCount(answer); });
}

json SdkManager::getPlatform() {
    HostReply reply = Service<HostTransport>::get().call("getPlatform", json::object());
    // Both a failed call and a reply without a value fall back to 20.
    if (reply.ok && reply.value) return *reply.value;
    Log::info("can not get platfromId");
    return 20;
}

HostReply SdkManager::getChargePlatform() {
    return Service<HostTransport>::get().call("getChargePlatform", json::object());
}

HostReply SdkManager::onBackPressed() {
    // Unlike the free function of the same name, which only logs, this passes the press to the
    // host.
    return Service<HostTransport>::get().call("onBackPressed", json::object());
}

std::string SdkManager::getDeviceModel() const {
    return Service<HostTransport>::get().deviceModel();
}

std::string SdkManager::getDeviceVersion() const {
    return Service<HostTransport>::get().deviceVersion();
}

std::string SdkManager::getAppVersion() const {
    return Service<GameUtils>::get().getVersion();
}

void SdkManager::OnSDKCallBack(std::string_view text) {
    // An answer may carry the player record or a host's token: the log names its action and
    // size, and holds the text itself only at debug level.
    Log::debug("OnSDKCallBack text: {}", text);
    std::string why;
    std::optional<json> parsed = parseJsonWithin(text, JsonLimits::kHostAnswer, why);
    // The second try is made only for a text within the size limit, so an oversized answer is not
    // scanned and copied again.
    if (int marked = 0; !parsed && text.size() <= JsonLimits::kHostAnswer.maxBytes) {
        std::string ignored;
        const std::string mended = markNumbersBeyondADouble(text, marked);
        // With nothing marked, the mended text equals the first one and would fail again. The
        // second parse writes its reason to `ignored`, so the log below still gives the reason for
        // the text as it was received.
        if (marked > 0 && (parsed = parseJsonWithin(mended, JsonLimits::kHostAnswer, ignored))) {
            dropMarked(*parsed);
            Log::warn("OnSDKCallBack: {} number(s) beyond a double dropped with their fields",
                      marked);
        }
    }
    if (!parsed || !parsed->is_object()) {
        Log::error("OnSDKCallBack: an answer of {} bytes {}, dropped", text.size(),
                   parsed ? "is not a JSON object" : why);
        return;
    }
    const json& answer = *parsed;
    auto actionIt = answer.find("action");
    if (actionIt == answer.end()) {
        Log::info("OnSDKCallBack: no action ({} bytes): the back button", text.size());
        // Inside the class, onBackPressed means the member: without a handler, the press goes back
        // to the host.
        if (back_)
            back_();
        else
            onBackPressed();
        return;
    }
    // get<std::string> throws on any other JSON type, so the type is checked first.
    if (!actionIt->is_string()) {
        Log::error("OnSDKCallBack: the answer's action is not a text, dropped");
        return;
    }
    const std::string action = actionIt->get<std::string>();
    Log::info("OnSDKCallBack: {} ({} bytes)", logged(action), text.size());
    auto slot = slots_.find(action);
    if (slot == slots_.end()) {
        Log::info("callback is nil: {}", logged(action));
        return;
    }
    // The callback is taken out (or copied, for a kept slot) before it runs, so a request it
    // makes for its own action keeps its new callback and the running one stays alive.
    Callback callback = slot->second;
    if (!keptAfterUse(action)) slots_.erase(slot);
    callback(answer);
    Log::info("callback ok: {}", logged(action));
}

// The id is looked up by name at each call. Until a resolver is set there is no id, and the
// announcement reaches nobody.
void SdkManager::announce(std::string_view name, const json& data) {
    // A name the group does not define resolves to no id, and emitting no id does nothing.
    EventManager::get().emit(resolveSignal_ ? resolveSignal_("GamePlay", name) : std::nullopt,
                             data);
}

void SdkManager::onRedEnvelopesCount(const json& answer) {
    auto result = answer.find("result");
    // The object check comes before the key check, so a result that is a text or a number is
    // dropped like a missing one. msg itself may be of any JSON type and is passed on as it came.
    if (result == answer.end() || !result->is_object() || !result->contains("msg")) {
        Log::error("{}: answer without result.msg, dropped", ACTIONS::ShowRedEnvelopes);
        return;
    }
    announce("RefreshRedEnvelopesCount", {{"count", (*result)["msg"]}});
}

// Adds the host's count to the stored Diamonds: with 100 stored, an itemCount of 5 or 5.0 stores
// 105, while 5.5 or "5" is dropped. A negative count lowers the total.
void SdkManager::onGameItemCount(const json& answer) {
    auto field = answer.find("itemCount");
    std::optional<std::int64_t> count = field == answer.end() ? std::nullopt : wholeCount(*field);
    if (!count) {
        Log::error("{}: answer without a whole itemCount, dropped", ACTIONS::AddGameItemCount);
        return;
    }
    auto& preferences = Service<Preferences>::get();
    const std::int64_t stored = preferences.getInt("Diamonds", 0);
    std::int64_t sum = 0;
    // The builtin reports overflow without performing undefined signed arithmetic. On overflow the
    // stored total stays as it was and nothing is announced.
    if (__builtin_add_overflow(stored, *count, &sum)) {
        Log::error("{}: itemCount {} would take Diamonds {} out of range, dropped",
                   ACTIONS::AddGameItemCount, *count, stored);
        return;
    }
    // The total is stored first because emit runs the listeners at once, and one that reads
    // Diamonds must find the new value.
    preferences.setInt("Diamonds", sum);
    announce("RefreshDiamonds", nullptr);
}

json SdkManager::busyAnswer() {
    // ret 1 makes isRefusal true for this answer, just as for a refusal sent by the host.
    return {{"msg", "VideoAd is playing"}, {"ret", 1}};
}

// Only a code other than zero refuses: 1 and "1" do, while 0, "0", a missing ret and a ret of
// another type do not.
bool SdkManager::isRefusal(const json& answer) {
    auto ret = answer.find("ret");
    if (ret == answer.end()) return false;
    if (ret->is_number()) return ret->get<double>() != 0;
    if (!ret->is_string()) return false;
    // Some hosts send the code as a text ("1"): it is read as the number it says.
    const std::string& text = ret->get_ref<const std::string&>();
    char* end = nullptr;
    const double code = std::strtod(text.c_str(), &end);
    // strtod must consume the whole text, so "1x" is no number. The empty text needs its own test,
    // since there the end pointer equals the start and would pass.
    if (text.empty() || end != text.c_str() + text.size()) {
        Log::warn("answer's ret \"{}\" is no number: no refusal", text);
        return false;
    }
    return code != 0;
}

bool SdkManager::isWaiting(std::string_view action) const {
    return slots_.find(action) != slots_.end();
}

}  // namespace acre
