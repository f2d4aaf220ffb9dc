/*
 * Tests the bridge between the game and its host: requests leave through HostTransport, and
 * answers come back as JSON texts through OnSDKCallBack, which uses their action to find the
 * waiting callback's slot. A recording transport and a hand-moved clock let a test decide when an
 * answer arrives and how much time has passed. One derived fixture adds preferences and bus
 * listeners for the answers that change stored counts or announce signals, and another drops the
 * recording transport so that the default one answers within the call. Services, the answer
 * handler and the game config are process-wide, so TearDown puts them back after each test.
 */
#include "framework/manager/SdkManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <limits>
#include <vector>

#include "framework/Display.h"
#include "framework/GameConfig.h"
#include "framework/manager/EventManager.h"
#include "platform/Clock.h"
#include "platform/GameUtils.h"
#include "platform/JsonLimits.h"
#include "platform/Log.h"
#include "platform/LoopbackTransport.h"
#include "platform/Preferences.h"
#include "platform/Service.h"
#include "platform/SqlitePreferences.h"

namespace acre {
namespace {

using json = nlohmann::json;

// A host that records every call and answers nothing by itself; tests answer by hand
// through the entry point, as a phone host would, later.
class RecordingTransport final : public HostTransport {
  public:
    struct Call {
        std::string method;
        json args;
    };
    HostReply call(const std::string& method, const json& args) override {
        calls.push_back({method, args});
        // Returned at once to the caller, apart from the later answers; it keeps its default value
        // unless a test sets it, as the getPlatform test does.
        return reply;
    }
    std::vector<Call> calls;
    HostReply reply;
};

class SdkManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clock_ = &Service<Clock>::install(std::make_unique<ManualClock>(1767225600.0));
        host_ = &Service<HostTransport>::install(std::make_unique<RecordingTransport>());
    }
    void TearDown() override {
        // The manager goes first, while the transport, bus and clock it works with are still
        // installed.
        Service<SdkManager>::reset();
        Service<HostTransport>::reset();
        Service<EventManager>::reset();
        Service<Clock>::reset();
        // The handler is static and would outlive the manager, so it is emptied to keep later
        // answers from reaching a manager that is gone.
        HostTransport::setAnswerHandler({});
        resetGameConfig();
    }
    // Goes through the text form, so the record passes the same parsing and checks as an answer
    // from a host.
    static void answer(const json& record) { sdk().OnSDKCallBack(record.dump()); }
    // The answer the desktop transport would give, {"action":"RewardVideoAd","msg":"OK","ret":0}.
    // The method is called showRewardVideoAd but its answer's action is RewardVideoAd, the name of
    // the slot.
    static json videoAnswer() { return LoopbackTransport::answerFor("showRewardVideoAd"); }

    // Neither pointer owns its object: the Service holder does, and both dangle once TearDown has
    // reset it.
    ManualClock* clock_ = nullptr;
    RecordingTransport* host_ = nullptr;
};

TEST_F(SdkManagerTest, EveryOperationSendsItsMethodAndArgumentKeys) {
    gameConfig()["redirectSDK"] = "r";
    gameConfig()["ADURL"] = "a";
    gameConfig()["ShareURL"] = "s";  // ServerURL absent: not sent
    const json rows = json::array({{{"key", 1}}, {{"key", 2}}});
    struct Case {
        std::function<void()> op;
        // The name the host knows, which can differ from the C++ one: initCustomProperty sends
        // getCustomParameter and sendMessage sends CGGameInfo.
        const char* method;
        json args;
    };
    const auto none = [](const json&) {};
    const Case cases[] = {
        {[&] { sdk().initSDK(none); },
         "initSdk",
         {{"redirectSDK", "r"}, {"ADURL", "a"}, {"ShareURL", "s"}}},
        {[] { sdk().loadRewardedVideoAd(); }, "loadRewardedVideoAd", json::object()},
        {[&] { sdk().showRewardVideoAd(none); }, "showRewardVideoAd", json::object()},
        {[] { sdk().loadAInterstitial(); }, "loadAInterstitial", json::object()},
        {[&] { sdk().showAInterstitial(none); }, "showAInterstitial", json::object()},
        {[] {
             // x is given but not expected in the call: loading passes on the size alone.
             sdk().loadNativeAd({{"width", 300}, {"height", 100}, {"x", 5}});
         },
         "loadNativeAd",
         {{"width", 300}, {"height", 100}}},
        {[] {
             sdk().showNativeAd({{"width", 300}, {"height", 100}, {"x", 5}, {"y", 7}});
         },
         "showNativeAd",
         {{"width", 300}, {"height", 100}, {"x", 5}, {"y", 7.0}}},  // no notch here
        {[] { sdk().closeNativeAd(); }, "closeNativeAd", json::object()},
        {[] { sdk().showbanner(); }, "showbanner", json::object()},
        {[&] { sdk().getRedEnvelopesNum(none); }, "getRedEnvelopesNum", json::object()},
        {[&] { sdk().flyRedEnvelopes(none); }, "flyRedEnvelopes", json::object()},
        {[] { sdk().cashOutMoney(); }, "cashOutMoney", json::object()},
        {[] { sdk().pigRedEnvelopes(); }, "pigRedEnvelopes", json::object()},
        {[] { sdk().snatchTheTreasure(); }, "snatchTheTreasure", json::object()},
        {[] { sdk().worldRobCellPhone(); }, "worldRobCellPhone", json::object()},
        {[] { sdk().vibrate(200); }, "vibrate", {{"time", 200}}},
        {[&] { sdk().initCustomProperty("level", 3, none); },
         "getCustomParameter",
         {{"key", "level"}, {"defaultValue", 3}}},
        {[] { sdk().trackCustomKVEvent("e", "v"); },
         "trackCustomKVEvent",
         {{"eventName", "e"}, {"value", "v"}}},
        {[] { sdk().trackCustomBeginKVEvent("e", 1); },
         "trackCustomBeginKVEvent",
         {{"eventName", "e"}, {"value", 1}}},
        {[] { sdk().trackCustomEndKVEvent("e", 2); },
         "trackCustomEndKVEvent",
         {{"eventName", "e"}, {"value", 2}}},
        {[] { sdk().setCustomItem("n1", "p1", "n2", "p2"); },
         "setCustomItem",
         {{"name1", "n1"}, {"path1", "p1"}, {"name2", "n2"}, {"path2", "p2"}}},
        {[] { sdk().sendMessage(R"({"saveTime":1})"); },
         "CGGameInfo",
         {{"message", R"({"saveTime":1})"}}},
        {[] { sdk().openWindow(SdkManager::WINDOWS::GetCash); },
         "OpenWindow",
         {{"winName", "GetCash"}}},
        {[&] { sdk().sendSDKC2f("Farm", "Duty", rows); },
         "SendSDKC2f",
         {{"tableName", "Farm"}, {"sheetName", "Duty"}, {"allData", rows}}},
        {[] { sdk().getPlatform(); }, "getPlatform", json::object()},
        {[] { sdk().getChargePlatform(); }, "getChargePlatform", json::object()},
        {[] { sdk().onBackPressed(); }, "onBackPressed", json::object()},
    };
    for (const auto& c : cases) {
        // Leaves just this operation's call at index 0. Slots filled by earlier cases stay
        // waiting, as nobody answers; that is why the rewarded video appears once in the table, a
        // second request being refused.
        host_->calls.clear();
        c.op();
        ASSERT_EQ(host_->calls.size(), 1u) << c.method;
        EXPECT_EQ(host_->calls[0].method, c.method);
        EXPECT_EQ(host_->calls[0].args, c.args) << c.method;
    }
}

TEST_F(SdkManagerTest, SlotOnlyOperationsSendNothing) {
    // These fill or empty a slot without a request, so the host speaks first, whenever it has
    // something to tell.
    sdk().exchangeCash([](const json&) {});
    sdk().redEnvelopesCallBack();
    sdk().addGameItemCount();
    sdk().ClearRewardVideoAdCallBack();
    EXPECT_TRUE(host_->calls.empty());
    EXPECT_TRUE(sdk().isWaiting(SdkManager::ACTIONS::ExchangeCash));
    EXPECT_TRUE(sdk().isWaiting(SdkManager::ACTIONS::ShowRedEnvelopes));
    EXPECT_TRUE(sdk().isWaiting(SdkManager::ACTIONS::AddGameItemCount));
}

TEST_F(SdkManagerTest, SecondRewardedVideoGetsTheBusyAnswerAndTheFirstItsOwn) {
    std::vector<json> first, second;
    sdk().showRewardVideoAd([&](const json& a) { first.push_back(a); });
    sdk().showRewardVideoAd([&](const json& a) { second.push_back(a); });

    ASSERT_EQ(second.size(), 1u);  // at once, before any host answer
    // The bridge makes this answer itself, so it has no action; its ret of 1 is what isRefusal()
    // goes by.
    EXPECT_EQ(second[0], json({{"msg", "VideoAd is playing"}, {"ret", 1}}));
    EXPECT_TRUE(SdkManager::isRefusal(second[0]));
    EXPECT_EQ(host_->calls.size(), 1u);  // the second request was not sent
    EXPECT_TRUE(first.empty());

    answer(videoAnswer());
    ASSERT_EQ(first.size(), 1u);
    EXPECT_FALSE(SdkManager::isRefusal(first[0]));
    // The host's answer went to the first caller alone; the refused one gets nothing more.
    EXPECT_EQ(second.size(), 1u);

    // The slot is free again: the next request goes out normally.
    sdk().showRewardVideoAd([&](const json& a) { second.push_back(a); });
    EXPECT_EQ(host_->calls.size(), 2u);
    EXPECT_EQ(second.size(), 1u);
}

// A code sent as a text is read as the number it says; what says no number refuses nothing.
TEST(SdkManagerRefusalTest, RetIsReadAsTheNumberItsTextSays) {
    // Zero in any form, "0.0" included, is no refusal, while other numbers are, even -2.5. A text
    // may start with a space, but " 1" counts and "1x" does not, because the whole text must be a
    // number. An absent ret, an empty text, null and a boolean say no number.
    const std::vector<std::pair<json, bool>> cases = {
        {json::object(), false},   {{{"ret", 0}}, false},       {{{"ret", 1}}, true},
        {{{"ret", -2.5}}, true},   {{{"ret", "0"}}, false},     {{{"ret", "1"}}, true},
        {{{"ret", "0.0"}}, false}, {{{"ret", " 1"}}, true},     {{{"ret", "1x"}}, false},
        {{{"ret", ""}}, false},    {{{"ret", nullptr}}, false}, {{{"ret", true}}, false},
    };
    for (const auto& [answer, refusal] : cases)
        EXPECT_EQ(SdkManager::isRefusal(answer), refusal) << answer.dump();
}

// A number beyond a double drops only its own field: the rest of the answer, its ret among
// them, is read as sent. Such a number inside a text is no number.
TEST_F(SdkManagerTest, ANumberBeyondADoubleDropsOnlyItsField) {
    // Within an object the whole field goes, but an array element becomes null so that the others
    // keep their places: [1,-1E+999,2] turns into [1,null,2]. The escaped quote in the third text
    // checks that the scan does not take the end of the string too early. 1e-400 is too small
    // rather than too large and is kept as 0.0.
    const std::vector<std::pair<std::string, json>> cases = {
        {R"({"action":"RewardVideoAd","ret":0,"extra":1e400})",
         {{"action", "RewardVideoAd"}, {"ret", 0}}},
        {R"({"action":"RewardVideoAd","ret":"1","n":[1,-1E+999,2],"o":{"x":1e400,"y":2}})",
         {{"action", "RewardVideoAd"}, {"ret", "1"}, {"n", {1, nullptr, 2}}, {"o", {{"y", 2}}}}},
        {R"({"action":"RewardVideoAd","msg":"1e400 \" 1e400","ret":1e400,"small":1e-400})",
         {{"action", "RewardVideoAd"}, {"msg", "1e400 \" 1e400"}, {"small", 0.0}}},
    };
    for (const auto& [text, expected] : cases) {
        std::vector<json> got;
        // Requested anew in each pass, because the answer before it emptied the slot.
        sdk().showRewardVideoAd([&](const json& a) { got.push_back(a); });
        LogCapture log;
        sdk().OnSDKCallBack(text);
        ASSERT_EQ(got.size(), 1u) << text;
        EXPECT_EQ(got[0], expected) << text;
        EXPECT_TRUE(log.contains("beyond a double dropped")) << text;
    }
    // Still invalid after that: dropped as before.
    std::vector<json> got;
    sdk().showRewardVideoAd([&](const json& a) { got.push_back(a); });
    // Taking out the number cannot mend this text, which ends after a comma without its closing
    // brace, so the callback is not run.
    sdk().OnSDKCallBack(R"({"action":"RewardVideoAd","ret":1e400,)");
    EXPECT_TRUE(got.empty());
}

TEST_F(SdkManagerTest, ALostRewardedVideoIsGivenUpAfterTheTimeOut) {
    LogCapture log;
    int lostCalls = 0, laterCalls = 0, busy = 0;
    sdk().showRewardVideoAd([&](const json&) { ++lostCalls; });

    // One second short of the limit the first request still holds the slot and a new one is
    // refused.
    clock_->advance(SdkManager::kRewardVideoGiveUpSeconds - 1);
    sdk().showRewardVideoAd([&](const json&) { ++busy; });
    EXPECT_EQ(busy, 1);
    EXPECT_EQ(host_->calls.size(), 1u);

    // Now exactly the limit has passed, which is already enough: the next request is sent.
    clock_->advance(1);
    sdk().showRewardVideoAd([&](const json&) { ++laterCalls; });
    EXPECT_EQ(host_->calls.size(), 2u);
    EXPECT_TRUE(log.contains("given up"));

    // An answer names its action but not the request it belongs to, so it goes to whichever
    // callback holds the slot now, here the later one.
    answer(videoAnswer());
    EXPECT_EQ(lostCalls, 0);  // dropped, never called
    EXPECT_EQ(laterCalls, 1);
    EXPECT_EQ(busy, 1);
}

TEST_F(SdkManagerTest, ClockSetBackRestartsTheWaitInsteadOfGivingUp) {
    int busy = 0;
    sdk().showRewardVideoAd([](const json&) {});
    clock_->advance(-3600);
    // With the clock an hour back, the time waited comes out negative. The request is refused as
    // busy, and the wait counts from the new time.
    sdk().showRewardVideoAd([&](const json&) { ++busy; });
    clock_->advance(SdkManager::kRewardVideoGiveUpSeconds - 1);
    // Counted from the restart this is one second short of the limit, so still busy, and the first
    // request remains the only one sent.
    sdk().showRewardVideoAd([&](const json&) { ++busy; });
    EXPECT_EQ(busy, 2);
    EXPECT_EQ(host_->calls.size(), 1u);
}

TEST_F(SdkManagerTest, ClearAndAnEmptyRequestFreeTheRewardedVideoSlot) {
    int waiting = 0;
    sdk().showRewardVideoAd([&](const json&) { ++waiting; });
    // Frees the slot without an answer, so the request below is sent instead of being refused.
    sdk().ClearRewardVideoAdCallBack();
    EXPECT_FALSE(sdk().isWaiting(SdkManager::ACTIONS::RewardVideoAd));

    sdk().showRewardVideoAd([&](const json&) { ++waiting; });
    sdk().showRewardVideoAd(nullptr);  // no callback: not refused, it takes the slot empty
    // Three were sent: the first, the one after the clear, and the empty one, which went out
    // although the second was still waiting.
    EXPECT_EQ(host_->calls.size(), 3u);
    EXPECT_FALSE(sdk().isWaiting(SdkManager::ACTIONS::RewardVideoAd));
    // The empty request pushed out the second callback and the clear removed the first, so this
    // answer finds nobody.
    answer(videoAnswer());
    EXPECT_EQ(waiting, 0);
}

TEST_F(SdkManagerTest, KeptSlotsStayAndOthersAreEmptiedAfterOneAnswer) {
    struct Case {
        std::string_view action;
        std::function<void(SdkManager::Callback)> wait;
        // Whether the callback stays in its slot after an answer and so hears the following ones
        // too.
        bool kept;
    };
    const Case cases[] = {
        {SdkManager::ACTIONS::ExchangeCash, [](auto cb) { sdk().exchangeCash(cb); }, true},
        {SdkManager::ACTIONS::CustomParameter,
         [](auto cb) { sdk().initCustomProperty("k", 0, cb); }, true},
        {SdkManager::ACTIONS::INITSDK, [](auto cb) { sdk().initSDK(cb); }, false},
        {SdkManager::ACTIONS::ShowAInterstitial, [](auto cb) { sdk().showAInterstitial(cb); },
         false},
        {SdkManager::ACTIONS::FlyRedEnvelopes, [](auto cb) { sdk().flyRedEnvelopes(cb); }, false},
    };
    for (const auto& c : cases) {
        LogCapture log;
        std::vector<json> got;
        c.wait([&](const json& a) { got.push_back(a); });
        answer({{"action", c.action}, {"n", 1}});
        answer({{"action", c.action}, {"n", 2}});
        // Both answers carry the same action. A kept slot receives n = 1 and n = 2; another
        // receives n = 1 and is empty when the second arrives, which is then logged as "callback
        // is nil".
        ASSERT_EQ(got.size(), c.kept ? 2u : 1u) << c.action;
        EXPECT_EQ(got[0]["n"], 1);
        EXPECT_TRUE(log.contains("callback ok: " + std::string(c.action)));
        EXPECT_EQ(log.contains("callback is nil: " + std::string(c.action)), !c.kept) << c.action;
        EXPECT_EQ(sdk().isWaiting(c.action), c.kept);
    }
}

TEST_F(SdkManagerTest, ANewRequestReplacesTheWaitingCallback) {
    int first = 0, second = 0;
    sdk().showAInterstitial([&](const json&) { ++first; });
    // Unlike the rewarded video, an interstitial request is not refused while one waits: the newer
    // callback takes the slot and the older one is dropped uncalled.
    sdk().showAInterstitial([&](const json&) { ++second; });
    answer({{"action", "ShowAInterstitial"}});
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(SdkManagerTest, AnswerWithoutWaitingCallbackIsLoggedAndChangesNothing) {
    LogCapture log;
    int exchanged = 0;
    sdk().exchangeCash([&](const json&) { ++exchanged; });
    answer({{"action", "CGGameInfo"}, {"ret", 0}, {"msg", "OK"}});
    // dump() sorts the keys and adds no spaces, so the text is
    // {"action":"CGGameInfo","msg":"OK","ret":0}, which is 42 characters long.
    EXPECT_TRUE(log.contains("OnSDKCallBack: CGGameInfo (42 bytes)"));
    EXPECT_TRUE(log.contains("callback is nil: CGGameInfo"));
    EXPECT_EQ(exchanged, 0);
    EXPECT_TRUE(sdk().isWaiting(SdkManager::ACTIONS::ExchangeCash));
}

TEST_F(SdkManagerTest, MalformedAnswersAreLoggedAndDropped) {
    const char* texts[] = {
        "",                          // empty
        "{\"action\": \"initsdk\"",  // cut short
        "not json at all",
        "[\"initsdk\"]",  // not an object
        "\"initsdk\"",
        "{\"action\": 7}",  // action not a text
        "{\"action\": null}",
    };
    int calls = 0;
    sdk().initSDK([&](const json&) { ++calls; });
    for (const char* text : texts) {
        // A new capture for each text, so that the "dropped" of an earlier one cannot satisfy the
        // check.
        LogCapture log;
        sdk().OnSDKCallBack(text);
        EXPECT_TRUE(log.contains("dropped")) << text;
    }
    EXPECT_EQ(calls, 0);
    // A text that cannot be read must not cost the waiting callback its slot: a proper answer may
    // still follow.
    EXPECT_TRUE(sdk().isWaiting(SdkManager::ACTIONS::INITSDK));
}

// Answers carry the player record and the host's tokens: at info level the log tells an
// answer by its action and size; the text itself is logged only at debug level.
TEST_F(SdkManagerTest, AnAnswerIsLoggedByItsActionAndSizeOnly) {
    const std::string text = json{{"action", "initsdk"},
                                  {"result", true},
                                  {"token", "secret"},
                                  {"message", R"({"goldCoinNum":135,"nickname":"private"})"}}
                                 .dump();
    for (LogLevel level : {LogLevel::Info, LogLevel::Debug}) {
        Log::setLevel(level);
        LogCapture log;
        sdk().initSDK([](const json&) {});
        sdk().OnSDKCallBack(text);
        // The level is global, so it goes back to Info before the checks and does not reach other
        // tests.
        Log::setLevel(LogLevel::Info);
        EXPECT_TRUE(log.contains(fmt::format("OnSDKCallBack: initsdk ({} bytes)", text.size())));
        EXPECT_EQ(log.contains("secret"), level == LogLevel::Debug);
        EXPECT_EQ(log.contains("private"), level == LogLevel::Debug);
    }
    // What is refused is told by its size and the reason, never by its text.
    const std::string deep =
        R"({"action":"secret","x":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // The filler alone is as long as the limit, so the text around it takes the whole answer past
    // it.
    const std::string large =
        R"({"action":"secret","x":")" + std::string(JsonLimits::kHostAnswer.maxBytes, 's') + "\"}";
    // Well-formed and small, but its action is 100 characters long; since the action is normally
    // logged, such a name would otherwise carry its text into the log.
    const std::string longAction = json{{"action", std::string(100, 's')}}.dump();
    for (const std::string& refused : {deep, large, longAction}) {
        LogCapture log;
        sdk().OnSDKCallBack(refused);
        EXPECT_FALSE(log.contains("secret"));
        // A run of nine letters also catches a shortened copy of the filler, not just the full
        // text.
        EXPECT_FALSE(log.contains("sssssssss"));
        EXPECT_TRUE(log.contains(std::to_string(refused.size()) + " bytes"));
    }
}

// The host's back-button notification carries no action: it runs the game's Back route, or,
// before the window manager installed one, goes straight back to the host.
TEST_F(SdkManagerTest, AnAnswerWithoutActionIsTheBackButton) {
    // A valid object without an action. No handler is set yet, so the bridge calls the host's
    // onBackPressed.
    answer({{"ret", 0}});
    ASSERT_EQ(host_->calls.size(), 1u);
    EXPECT_EQ(host_->calls[0].method, "onBackPressed");

    int backs = 0;
    sdk().setBackHandler([&] { ++backs; });
    answer({{"ret", 0}});
    EXPECT_EQ(backs, 1);
    // Still the one call from before: with a handler installed the host is not asked as well.
    EXPECT_EQ(host_->calls.size(), 1u);
}

TEST_F(SdkManagerTest, ACallbackMayRequestItsOwnActionAgain) {
    std::vector<int> order;
    // The slot has to be emptied before the callback runs. If it were still full, the inner
    // request would be refused as busy; if it were emptied afterwards, the new callback would be
    // lost.
    sdk().showRewardVideoAd([&](const json&) {
        order.push_back(1);
        sdk().showRewardVideoAd([&](const json&) { order.push_back(2); });
    });
    answer(videoAnswer());
    EXPECT_EQ(host_->calls.size(), 2u);  // sent, not refused as busy
    answer(videoAnswer());
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(SdkManagerTest, AKeptCallbackMayReplaceItselfWhileItRuns) {
    std::vector<std::string> got;
    // A kept slot is still full while its callback runs, and the inner request overwrites it. The
    // bridge therefore must not run the callback straight out of the slot, or the closure would be
    // destroyed in the middle of its own call.
    sdk().exchangeCash([&](const json&) {
        got.push_back("old");
        sdk().exchangeCash([&](const json&) { got.push_back("new"); });
    });
    answer({{"action", "ExchangeCash"}, {"coinCount", 5}});
    answer({{"action", "ExchangeCash"}, {"coinCount", 5}});
    EXPECT_EQ(got, (std::vector<std::string>{"old", "new"}));
}

TEST_F(SdkManagerTest, GetPlatformFallsBackTo20) {
    LogCapture log;
    host_->reply = {true, "7"};
    // A good reply is passed on as it came: the text "7", not the number 7.
    EXPECT_EQ(sdk().getPlatform(), json("7"));
    EXPECT_FALSE(log.contains("can not get platfromId"));

    // The value counts only together with a true flag: {false, "7"} falls back to 20 just as a
    // reply without a value does.
    const HostReply failed[] = {{false, "7"}, {true, std::nullopt}, {false, std::nullopt}};
    for (const auto& reply : failed) {
        log.clear();
        host_->reply = reply;
        EXPECT_EQ(sdk().getPlatform(), json(20));
        EXPECT_TRUE(log.contains("can not get platfromId"));
    }
}

TEST_F(SdkManagerTest, AnswersReachTheBridgeThroughTheTransportEntryPoint) {
    int calls = 0;
    sdk().initSDK([&](const json& a) { calls += a["result"].get<bool>(); });
    // The test sets no handler and TearDown cleared the last one, so the bridge must have
    // registered itself by the time initSDK has run.
    HostTransport::deliverAnswer(R"({"action":"initsdk","result":true,"message":""})");
    EXPECT_EQ(calls, 1);
}

TEST_F(SdkManagerTest, NativeAdIsPlacedBelowTheNotch) {
    const DisplayMetrics before = display();
    setDisplayMetrics(DisplayMetrics::fromDesignSize({}, 44));
    sdk().showNativeAd({{"width", 300}, {"height", 100}, {"x", 5}, {"y", 7}});
    // The metrics are global and are put back before the check, so a failure there cannot leave a
    // notch to later tests.
    setDisplayMetrics(before);
    // The game's y counts from below the notch: 7 + 44 = 51.
    EXPECT_EQ(host_->calls.at(0).args["y"], 51.0);
}

TEST_F(SdkManagerTest, AppVersionComesFromTheUtilityExtension) {
    Service<GameUtils>::install(std::make_unique<GameUtils>("id", "1.2.3", 0));
    EXPECT_EQ(sdk().getAppVersion(), "1.2.3");
    Service<GameUtils>::reset();
}

// The two handlers announce names of the model's signal group through the installed resolver.
class SdkHandlerTest : public SdkManagerTest {
  protected:
    void SetUp() override {
        SdkManagerTest::SetUp();
        // An in-memory database starts empty for each test and leaves no file behind.
        prefs_ = &Service<Preferences>::install(std::make_unique<SqlitePreferences>(":memory:"));
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp, the base fixture's services last.
        Service<Preferences>::reset();
        SdkManagerTest::TearDown();
    }
    // Records what reaches the bus under the ids a resolver hands out for `known` names.
    void listen(std::vector<std::string> known) {
        // The names are copied into the resolver, which lives on in the manager after listen() has
        // returned.
        sdk().setSignalResolver([known](std::string_view group, std::string_view name) {
            for (size_t i = 0; i < known.size(); ++i) {
                // Ids count up from 90001 in the order of the list: for {"RefreshGoldCoinNum",
                // "RefreshDuty"} they are 90001 and 90002. Another group or an unlisted name gets
                // no id.
                if (group == "GamePlay" && name == known[i]) return std::optional<int>(90001 + i);
            }
            return std::optional<int>();
        });
        for (size_t i = 0; i < known.size(); ++i) {
            EventManager::get().addSlot2Signal(
                90001 + static_cast<int>(i),
                Slot::keyed(this, [this, name = known[i]](const json& data) {
                    heard_.push_back({name, data});
                }));
        }
    }
    Preferences* prefs_ = nullptr;
    std::vector<std::pair<std::string, json>> heard_;
};

TEST_F(SdkHandlerTest, ItemCountAddsToDiamondsOnEveryAnswer) {
    listen({"RefreshDiamonds"});
    sdk().addGameItemCount();
    answer({{"action", "addGameItemCount"}, {"itemCount", 3}});
    // Nothing was stored before, so the sum starts from zero: 0 + 3 = 3. The default of -1 would
    // show that no value had been written.
    EXPECT_EQ(prefs_->getInt("Diamonds", -1), 3);
    ASSERT_EQ(heard_.size(), 1u);
    EXPECT_EQ(heard_[0].first, "RefreshDiamonds");

    // The slot empties after use, as every slot but the two kept ones.
    answer({{"action", "addGameItemCount"}, {"itemCount", 3}});
    EXPECT_EQ(prefs_->getInt("Diamonds", -1), 3);
    sdk().addGameItemCount();
    // 2.0 is a float but a whole number, so it is accepted: 3 + 2 = 5.
    answer({{"action", "addGameItemCount"}, {"itemCount", 2.0}});
    EXPECT_EQ(prefs_->getInt("Diamonds", -1), 5);
}

TEST_F(SdkHandlerTest, ItemCountThatIsNoWholeNumberChangesNothing) {
    listen({"RefreshDiamonds"});
    prefs_->setInt("Diamonds", 4);
    // A null count leaves the field out altogether. The others are a number in a text, a fraction
    // and an object, and none of them is converted.
    for (const json& count : {json(), json("3"), json(1.5), json::object()}) {
        LogCapture log;
        sdk().addGameItemCount();
        json a = {{"action", "addGameItemCount"}};
        if (!count.is_null()) a["itemCount"] = count;
        answer(a);
        EXPECT_TRUE(log.contains("dropped")) << a.dump();
    }
    EXPECT_EQ(prefs_->getInt("Diamonds", -1), 4);
    EXPECT_TRUE(heard_.empty());
}

// Found by fuzzing: such counts were converted or added past the 64-bit range.
TEST_F(SdkHandlerTest, ItemCountOutOfRangeChangesNothing) {
    listen({"RefreshDiamonds"});
    prefs_->setInt("Diamonds", 4);
    // 1e300 lies far outside 64 bits and 9223372036854775808 is one past the largest value.
    // 9223372036854775807 fits by itself, but adding it to the stored 4 would overflow, so the sum
    // is checked as well as the count.
    for (const char* text : {R"({"action":"addGameItemCount","itemCount":1e300})",
                             R"({"action":"addGameItemCount","itemCount":9223372036854775808})",
                             R"({"action":"addGameItemCount","itemCount":9223372036854775807})"}) {
        LogCapture log;
        sdk().addGameItemCount();
        sdk().OnSDKCallBack(text);
        EXPECT_TRUE(log.contains("dropped")) << text;
        EXPECT_EQ(prefs_->getInt("Diamonds", -1), 4) << text;
    }
    EXPECT_TRUE(heard_.empty());
    sdk().addGameItemCount();
    // The lowest 64-bit value is accepted, because the sum with 4 stays in range; a negative count
    // is not refused as such.
    sdk().OnSDKCallBack(R"({"action":"addGameItemCount","itemCount":-9223372036854775808})");
    EXPECT_EQ(prefs_->getInt("Diamonds", -1), std::numeric_limits<std::int64_t>::min() + 4);
}

TEST_F(SdkHandlerTest, RedEnvelopeCountIsAnnouncedAsCount) {
    listen({"RefreshRedEnvelopesCount"});
    sdk().redEnvelopesCallBack();
    // The host's result.msg reaches listeners renamed to count, with the text "12.5" left as it
    // is.
    answer({{"action", "ShowRedEnvelopes"}, {"result", {{"msg", "12.5"}}}});
    ASSERT_EQ(heard_.size(), 1u);
    EXPECT_EQ(heard_[0].second, json({{"count", "12.5"}}));

    LogCapture log;
    sdk().redEnvelopesCallBack();
    // Here result is a text rather than an object holding msg, so the answer is dropped and nobody
    // is told.
    answer({{"action", "ShowRedEnvelopes"}, {"result", "12.5"}});
    EXPECT_TRUE(log.contains("dropped"));
    EXPECT_EQ(heard_.size(), 1u);
}

TEST_F(SdkHandlerTest, NamesTheGroupDoesNotDefineReachNoListener) {
    listen({"RefreshGoldCoinNum", "RefreshDuty"});  // as the game's group: neither name
    prefs_->setInt("Diamonds", 1);
    sdk().addGameItemCount();
    sdk().redEnvelopesCallBack();
    // The resolver has no id for RefreshDiamonds, so the announcement is skipped, but 1 + 1 = 2 is
    // still stored.
    answer({{"action", "addGameItemCount"}, {"itemCount", 1}});
    answer({{"action", "ShowRedEnvelopes"}, {"result", {{"msg", 3}}}});
    EXPECT_EQ(prefs_->getInt("Diamonds", -1), 2);  // the count is kept all the same
    EXPECT_TRUE(heard_.empty());
}

// The desktop road: the default transport answers every call within the call.
class SdkManagerDesktopTest : public SdkManagerTest {
  protected:
    // Replaces the base SetUp without calling it, so clock_ and host_ stay null and must not be
    // used in these tests. With no transport installed, the bridge gets the default one.
    void SetUp() override { Service<HostTransport>::reset(); }
};

TEST_F(SdkManagerDesktopTest, LoopBackAnswersAtOnceWithoutResult) {
    std::vector<json> video, init;
    // As the answer arrives inside the transport call, the bridge must put the callback into its
    // slot before it sends the request.
    sdk().showRewardVideoAd([&](const json& a) { video.push_back(a); });
    ASSERT_EQ(video.size(), 1u);  // before showRewardVideoAd returned
    EXPECT_EQ(video[0], json({{"msg", "OK"}, {"ret", 0}, {"action", "RewardVideoAd"}}));
    EXPECT_FALSE(sdk().isWaiting(SdkManager::ACTIONS::RewardVideoAd));

    sdk().initSDK([&](const json& a) { init.push_back(a); });
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0]["action"], "initsdk");
    // The desktop answer has no result field, unlike the host answers in the tests above, so an
    // init callback must check for it before reading it.
    EXPECT_FALSE(init[0].contains("result"));
}

TEST_F(SdkManagerDesktopTest, GetPlatformIs20AndLogsWhy) {
    LogCapture log;
    // The default transport gives no usable platform value, which leads to the same fallback and
    // log line as a failed host reply.
    EXPECT_EQ(sdk().getPlatform(), json(20));
    EXPECT_TRUE(log.contains("can not get platfromId"));
}

}  // namespace
}  // namespace acre
