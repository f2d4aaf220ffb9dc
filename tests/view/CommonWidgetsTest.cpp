// The balance panels, the avatar and the bottom button inside the main screen: what they show,
// that they redraw on the balance signals, the host windows they open, and how the avatar
// treats what its download brings.
#include <fstream>
#include <sstream>

#include "CommonViewFixture.h"
#include "ui/Controller.h"
#include "ui/GLoader.h"
#include "view/common/ButtonDown.h"
#include "view/common/Coin1.h"
#include "view/common/Coin2.h"
#include "view/common/Head.h"
#include "view/common/RedEnvelopeText.h"

namespace acre::test {
namespace {

TEST(RedEnvelopeText, TenthsReadAsYuanInTheShortestForm) {
    // Input is in tenths, so 123 reads 12.3, and a whole amount drops its decimal, 10 giving 1.
    // The -5 case guards the sign: -5 / 10 is 0 in integer division, so a minus taken from the
    // whole part alone would be lost.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"}, {5, "0.5"}, {10, "1"}, {123, "12.3"}, {1000, "100"}, {-5, "-0.5"}, {-20, "-2"}};
    for (const auto& [tenths, shown] : cases)
        EXPECT_EQ(formatRedEnvelopes(tenths), shown) << tenths;
}

// Avatar requests are caught and held instead of being sent, so each test decides when an answer
// arrives and what it carries.
class CommonWidgetsTest : public CommonViewFixture {
  protected:
    void SetUp() override {
        CommonViewFixture::SetUp();
        // Set before startGame() opens the main screen, so that a request made while the screen
        // comes up is caught too.
        game().setHttpGet([this](const std::string& url, ProfileGame::HttpDone done) {
            asked.push_back(url);
            pending.push_back(std::move(done));
        });
        startGame();
        mainGame = UIManage().topWindow("MainGame");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // mainGame unchecked.
        ASSERT_NE(mainGame, nullptr);
    }
    Coin1* coin1() { return dynamic_cast<Coin1*>(at(mainGame, "n2")); }
    Coin2* coin2() { return dynamic_cast<Coin2*>(at(mainGame, "n3")); }
    GLoader* avatar() { return dynamic_cast<GLoader*>(at(coin1(), "n1/n1")); }
    std::string avatarFile() { return (dir / "writable" / Head::kFileName).string(); }
    // Answers the latest avatar request.
    void answer(int status, const std::string& body) {
        // On failure this returns from answer() only; the calling test runs on.
        ASSERT_FALSE(pending.empty());
        // The callback is moved out and its entry removed before it runs, so a callback that asks
        // again can add to pending safely. Older requests stay unanswered.
        auto done = std::move(pending.back());
        pending.pop_back();
        done(status, body);
    }
    static std::string readFile(const std::string& path) {
        // Binary mode keeps the bytes exact for comparison. A file that can't be opened reads as
        // an empty string.
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::string png() {
        return readFile(std::string(ACRE_SOURCE_DIR) + "/res/image/shipei.png");
    }

    GComponent* mainGame = nullptr;
    // Every URL requested, oldest first; unlike pending, it isn't shortened when a request is
    // answered.
    std::vector<std::string> asked;
    std::vector<ProfileGame::HttpDone> pending;
};

TEST_F(CommonWidgetsTest, BalancesRedrawOnEveryChange) {
    ASSERT_NE(coin1(), nullptr);
    ASSERT_NE(coin2(), nullptr);
    coin1()->updateView({});
    coin2()->updateView({});
    EXPECT_EQ(text(coin1(), "n3"), "0元");
    const int64_t coins = game().GetGoldCoinNum();
    EXPECT_EQ(text(coin2(), "n3"), std::to_string(coins));
    // The changes add up in tenths: 5, then 10, then 123. The -23 further down leaves 100, shown
    // as 10元.
    const std::pair<int64_t, const char*> steps[] = {{5, "0.5元"}, {5, "1元"}, {113, "12.3元"}};
    for (const auto& [change, shown] : steps) {
        game().UpdateRedEnvelopesNum(change);
        // Long enough for a panel that counts up over about half a second to settle on its final
        // value.
        run(0.7);
        EXPECT_EQ(text(coin1(), "n3"), shown);
    }
    game().RefreshRedEnvelopesNum(-23);  // the host's cash-out
    run(0.7);
    EXPECT_EQ(text(coin1(), "n3"), "10元");
    // Cancels whatever balance the player started with and leaves exactly 7.
    game().UpdateGoldCoinNum(-coins + 7);
    run(0.7);
    EXPECT_EQ(text(coin2(), "n3"), "7");
}

// A reward shows itself arriving: the panel counts up through the values between, in about
// half a second, rather than jumping.
TEST_F(CommonWidgetsTest, TheCoinPanelCountsUpToItsNewBalance) {
    coin2()->updateView({});
    const int64_t coins = game().GetGoldCoinNum();
    game().UpdateGoldCoinNum(120);
    std::vector<int64_t> shown;
    // Each value is read before its frame, so the first is the text before any frame has run and
    // the last comes after 39 frames, about 0.65 s.
    for (int i = 0; i < 40; ++i) {
        shown.push_back(std::stoll(text(coin2(), "n3")));
        frame();
    }
    EXPECT_EQ(shown.back(), coins + 120);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // The bounds are strict, so a panel that jumped straight to the new balance would score 0
    // here. Repeated readings of one value count separately.
    EXPECT_GT(std::count_if(shown.begin(), shown.end(),
                            [&](int64_t v) { return v > coins && v < coins + 120; }),
              5)
        << "it counts through the values between";
}

TEST_F(CommonWidgetsTest, PanelTouchesOpenTheHostsWindowsAndTheBalancesSayWhatTheyAre) {
    // Drops the calls made during start-up, so that indexes 0 and 1 below belong to the two taps.
    host->calls.clear();
    tap(at(coin1(), "n2"));
    tap(at(coin1(), "n4"));
    ASSERT_EQ(host->calls.size(), 2u);
    EXPECT_EQ(host->calls[0].second.value("winName", ""), "GetCash");
    EXPECT_EQ(host->calls[1].second.value("winName", ""), "AvatarBack");
    // Each balance answers with what it is and how it is earned, and opens nothing of the
    // host's.
    const std::pair<GObject*, const char*> balances[] = {
        {at(coin1(), "n6"), "红包：完成订单、转转盘都能得红包，攒够了点提现"},
        {at(coin2(), "n4"), "金币：收获作物、做任务、转转盘都能得金币，用来种地和买地"}};
    for (const auto& [area, tip] : balances) {
        tap(area);
        ASSERT_TRUE(isOpen("Piaozi")) << tip;
        EXPECT_EQ(text(UIManage().topWindow("Piaozi"), "n0"), tip);
    }
    EXPECT_EQ(host->calls.size(), 2u);
}

TEST_F(CommonWidgetsTest, AvatarShowsOnlyAPictureAndKeepsTheLastGoodOne) {
    const std::string before = avatar()->url();
    EXPECT_EQ(before, "ui://Common/avatar_default");
    const std::string picture = png();
    ASSERT_FALSE(picture.empty());
    std::string oversized = picture;
    // One byte over the limit. The zeros follow the picture's own data, leaving size as the only
    // ground for refusal.
    oversized.resize(Head::kMaxBytes + 1, '\0');  // still decodes, but is too large
    struct Case {
        const char* what;
        int status;
        std::string body;
    } refused[] = {
        {"no answer", 404, ""},
        {"no picture", 200, "<html>not found</html>"},
        {"too large", 200, oversized},
        // 152 bytes that once crashed every start inside the SVG rasteriser.
        {"30,000 x 30,000 pixels", 200,
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="30000" height="30000">)"
         R"(<rect width="30000" height="30000" fill="#3a7"/><circle cx="9" cy="9" r="9"/></svg>)"},
    };
    // The refusals run before any good picture is delivered, so a file found here could only come
    // from a refused answer. Each round asks again, because answer() uses up one request.
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        coin1()->updateView({});
        answer(c.status, c.body);
        EXPECT_EQ(avatar()->url(), before);
        EXPECT_FALSE(std::filesystem::exists(avatarFile()));
    }
    EXPECT_EQ(asked.back(), game().GetHeadUrl());

    coin1()->updateView({});
    answer(200, picture);
    EXPECT_EQ(avatar()->url(), avatarFile());
    EXPECT_EQ(readFile(avatarFile()), picture);
    // A bad answer later leaves both the shown avatar and the kept file alone.
    coin1()->updateView({});
    // The status is 200, so only the body can cause the refusal.
    answer(200, "garbage");
    EXPECT_EQ(avatar()->url(), avatarFile());
    EXPECT_EQ(readFile(avatarFile()), picture);
}

TEST_F(CommonWidgetsTest, AvatarAnswerAfterTheAvatarIsGoneDoesNothing) {
    auto made = UIPackage::createObject("Common", "Head");
    auto* head = dynamic_cast<Head*>(made.get());
    ASSERT_NE(head, nullptr);
    head->updateView({});
    // From here head dangles and must not be used. Its request is the newest, so answer() picks it
    // even if the main screen's own is still waiting. The answer is a good picture, so only the
    // missing avatar can explain why no file is written.
    made.reset();
    answer(200, png());
    EXPECT_FALSE(std::filesystem::exists(avatarFile()));
}

TEST_F(CommonWidgetsTest, BottomButtonShowsThePageOfItsAction) {
    auto* button = dynamic_cast<ButtonDown*>(at(mainGame, "n10"));
    ASSERT_NE(button, nullptr);
    using T = Enum::ButtonDownType;
    // Order matters: the unknown action must follow DailyBenefits, whose page 1 it is expected to
    // keep. Neighbouring known actions have different pages, so a button that stopped reacting
    // would fail.
    const std::pair<T, int> cases[] = {{T::ReceiveAccelerator, 3},
                                       {T::Turntable, 0},
                                       {T::ReceiveGoldCoins, 2},
                                       {T::DailyBenefits, 1},
                                       {static_cast<T>(9), 1}};  // no such action: unchanged
    for (const auto& [type, page] : cases) {
        button->updateView(type);
        EXPECT_EQ(button->getController("c1")->selectedIndex(), page) << Enum::value(type);
    }
}

}  // namespace
}  // namespace acre::test
