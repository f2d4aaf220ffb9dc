// The daily quests panel inside the real main screen: the order of the list, the rows' texts
// and pages, claims (once, however fast the taps), the timed quest's countdown and cycle, and
// the roads of the go button.
#include <algorithm>

#include "model/Enum.h"
#include "ui/Controller.h"
#include "ui/GButton.h"
#include "ui/GList.h"
#include "ui/GLoader.h"
#include "ui/GTextField.h"
#include "view/ScreenFixture.h"
#include "view/common/RewardVideo.h"
#include "view/quest/QuestMain.h"
#include "view/quest/QusetCell.h"

namespace acre::test {
namespace {

using Enum::QuestState;

class QuestPanelTest : public ScreenFixture {
  protected:
    // A player past the tutorial (its mask would cover the panel). The main screen loads the
    // record at its start: quests are set after that.
    QuestPanelTest() {
        game().farm().profile.guide.set(3);
        game().UpdateGameData();
        main = &mainScreen();
    }

    // Sets a quest's stored entry.
    void setQuest(int64_t id, QuestState state, int64_t count = 0, double finishTime = 0) {
        FarmRecord::Quests& record = game().farm().quests;
        game().GetQuestData();
        record.stamp(clock->now());
        const int64_t position = id - 40000;
        ASSERT_NE(game().GetQuestData().at(position), nullptr);
        const quests::Entry before = *game().GetQuestData().at(position);
        quests::Entry after = before;
        after.state = state;
        if (id != ProfileGame::kQuestDailyLogin) after.count = count;
        if (id == ProfileGame::kQuestTimedCoins) after.finishTime = finishTime;
        record.store(position, before, after);
    }
    QuestMain& openPanel() {
        auto* panel = main->getChild<QuestMain>("n18");
        EXPECT_NE(panel, nullptr);
        panel->updateView(ViewArgs::of(QuestMain::Args{
            Enum::value(Enum::ButtonDownType::ReceiveGoldCoins), [this] { ++slideOuts; }}));
        // In view, as the main screen's slide puts it.
        panel->setPosition(20, 180);
        frame();
        return *panel;
    }
    QusetCell& cell(QuestMain& panel, int64_t id) {
        const auto& ids = panel.quests();
        const int index = static_cast<int>(std::find(ids.begin(), ids.end(), id) - ids.begin());
        auto* list = panel.getChild<GList>("n1");
        list->scrollToView(index);
        frame();
        auto* c = dynamic_cast<QusetCell*>(list->itemAt(index));
        EXPECT_NE(c, nullptr) << id;
        EXPECT_EQ(c->questId(), id);
        return *c;
    }
    static int page(QusetCell& c) { return c.getController("c1")->selectedIndex(); }
    static std::string text(QusetCell& c, const char* child) {
        if (auto* b = dynamic_cast<GButton*>(c.getChild(child))) return b->title();
        return c.getChild<GTextField>(child)->text();
    }
    GComponent* main = nullptr;
    int slideOuts = 0;
};

TEST_F(QuestPanelTest, ListsAvailableThenNotFinishedThenReceivedEachByKey) {
    using V = std::vector<int64_t>;
    QuestMain& fresh = openPanel();
    EXPECT_EQ(fresh.quests(), (V{40001, 40002, 40003, 40004, 40005, 40006}));

    setQuest(40001, QuestState::Received);
    setQuest(40006, QuestState::Available, 3);
    setQuest(40004, QuestState::Available, 5);
    setQuest(40002, QuestState::NotFinished, 1, kStart + 100);
    setQuest(40003, QuestState::Received, 5);
    QuestMain& panel = openPanel();
    EXPECT_EQ(panel.quests(), (V{40004, 40006, 40002, 40005, 40001, 40003}));
    auto* list = panel.getChild<GList>("n1");
    EXPECT_EQ(list->numItems(), 6);
    EXPECT_EQ(dynamic_cast<QusetCell*>(list->itemAt(0))->questId(), 40004);

    // A change while the panel is open redraws the row in place; the order stays.
    game().ChangeQuestData(40005);
    EXPECT_EQ(panel.quests(), (V{40004, 40006, 40002, 40005, 40001, 40003}));

    // Each opening starts at the top, where the claimable quests are.
    list->scrollToView(5);
    ASSERT_GT(list->scrollPos(), 0);
    openPanel();
    EXPECT_EQ(list->scrollPos(), 0);
}

TEST_F(QuestPanelTest, RowsShowIconNameRewardAndRemainingCount) {
    setQuest(40003, QuestState::NotFinished, 2);
    setQuest(40004, QuestState::Available, 9);  // more than its goal of 5
    QuestMain& panel = openPanel();
    const struct {
        int64_t id;
        const char* name;
        const char* progress;
        const char* reward;
        int page;
    } rows[] = {
        {40001, "每日登录", "今天来农场看看，金币送给你", "x 100", 1},
        {40002, "限时金币", "每10分钟领一次，今天还能领4次", "x 50", 1},
        {40003, "勤劳播种", "再播种3次就能领奖", "x 100", 0},
        {40004, "丰收时刻", "今天的目标已完成", "x 120", 1},  // the goal met
    };
    for (const auto& r : rows) {
        QusetCell& c = cell(panel, r.id);
        EXPECT_EQ(text(c, "n1"), r.name);
        EXPECT_EQ(text(c, "n2"), r.progress);
        EXPECT_EQ(text(c, "n6"), r.reward);
        EXPECT_EQ(page(c), r.page) << r.id;
        EXPECT_EQ(c.getChild<GLoader>("n0")->url(), "ui://Quest/q" + std::to_string(r.id - 40000));
        EXPECT_EQ(text(c, r.page == 1 ? "n4" : "n3"), r.page == 1 ? "立即领取" : "去完成");
    }
}

TEST_F(QuestPanelTest, AClaimPaysOnceHoweverFastTheTapsCome) {
    setQuest(40003, QuestState::Available, 5);
    QuestMain& panel = openPanel();
    QusetCell& c = cell(panel, 40003);
    const int64_t coins = game().GetGoldCoinNum();
    GObject* claim = c.getChild("n4");
    const PointF at = claim->localToGlobal({20, 20});
    for (int i = 0; i < 3; ++i) {  // no frame between the taps
        root->dispatch(PointerEvent{PointerEvent::Type::Down, at.x, at.y});
        root->dispatch(PointerEvent{PointerEvent::Type::Up, at.x, at.y});
    }
    frame();
    EXPECT_EQ(game().GetGoldCoinNum(), coins + 100);
    EXPECT_EQ(game().GetSomeoneQuestState(40003), QuestState::Received);
    EXPECT_EQ(page(c), 2);
    EXPECT_EQ(text(c, "n3"), "明日再来");
    // "明日再来" does nothing, not even the slide-out.
    tap(*c.getChild("n3"));
    EXPECT_EQ(slideOuts, 0);
}

TEST_F(QuestPanelTest, TheTimedQuestCountsDownAndComesBack) {
    QuestMain& panel = openPanel();
    QusetCell& c = cell(panel, 40002);
    const int64_t coins = game().GetGoldCoinNum();
    tap(*c.getChild("n4"));
    EXPECT_EQ(game().GetGoldCoinNum(), coins + 50);
    EXPECT_EQ(page(c), 0);
    EXPECT_TRUE(c.countingDown());
    EXPECT_EQ(text(c, "n3"), "10分0秒");
    EXPECT_EQ(text(c, "n2"), "每10分钟领一次，今天还能领3次");
    wait(1.0);
    EXPECT_EQ(text(c, "n3"), "9分59秒");

    // During the wait the button keeps the panel and says what the wait is for.
    std::vector<std::string> tips;
    game().setShowTips([&tips](const std::string& text) { tips.push_back(text); });
    tap(*c.getChild("n3"));
    EXPECT_EQ(slideOuts, 0);
    EXPECT_EQ(tips, std::vector<std::string>{"倒计时结束后就能领取金币"});
    EXPECT_EQ(game().GetGoldCoinNum(), coins + 50);

    clock->advance(600);
    wait(1.0);
    EXPECT_EQ(game().GetSomeoneQuestState(40002), QuestState::Available);
    EXPECT_EQ(page(c), 1);
    EXPECT_FALSE(c.countingDown());
}

TEST_F(QuestPanelTest, ATimedQuestWhoseWaitEndedWhileClosedIsClaimableAtOnce) {
    setQuest(40002, QuestState::NotFinished, 1, kStart - 5);
    QuestMain& panel = openPanel();
    QusetCell& c = cell(panel, 40002);
    EXPECT_EQ(game().GetSomeoneQuestState(40002), QuestState::Available);
    EXPECT_EQ(page(c), 1);
    EXPECT_FALSE(c.countingDown());
}

TEST_F(QuestPanelTest, TheTimedQuestEndsForTheDayAfterItsLastCycle) {
    setQuest(40002, QuestState::Available, 3);  // Times is 2: this claim is the last
    QuestMain& panel = openPanel();
    QusetCell& c = cell(panel, 40002);
    tap(*c.getChild("n4"));
    EXPECT_EQ(page(c), 2);
    EXPECT_EQ(text(c, "n3"), "明日再来");
}

// Midnight with the panel open: the panel redraws from the new day's list within a second, and
// a claim tapped before that is refused, redraws its row and says why; no reward is lost
// silently and no button is left doing nothing.
TEST_F(QuestPanelTest, AtMidnightAnOpenPanelRedrawsFromTheNewDaysList) {
    const double midnight = 1767283200.0;  // 2026-01-02 00:00 in Asia/Shanghai
    clock->set(midnight - 30);
    setQuest(40003, QuestState::Available, 5);
    QuestMain& panel = openPanel();
    EXPECT_EQ(panel.quests().front(), 40001);
    EXPECT_EQ(page(cell(panel, 40003)), 1);

    // The claim comes in the very second of the change, before the panel has looked.
    clock->set(midnight + 0.01);
    const int64_t coins = game().GetGoldCoinNum();
    std::vector<std::string> tips;
    game().setShowTips([&tips](const std::string& text) { tips.push_back(text); });
    tap(*cell(panel, 40003).getChild("n4"));
    EXPECT_EQ(game().GetGoldCoinNum(), coins);
    EXPECT_EQ(tips, std::vector<std::string>{"新的一天，任务已刷新"});
    EXPECT_EQ(page(cell(panel, 40003)), 0);
    EXPECT_EQ(text(cell(panel, 40003), "n2"), "再播种5次就能领奖");

    wait(1.1);
    EXPECT_EQ(panel.quests(), QuestMain::sortedQuests()) << "the new day's order";
    EXPECT_EQ(page(cell(panel, 40001)), 1) << "today's login is claimable again";
}

TEST_F(QuestPanelTest, GoButtonRoads) {
    QuestMain& panel = openPanel();
    tap(*cell(panel, 40003).getChild("n3"));
    EXPECT_EQ(slideOuts, 1);
    EXPECT_TRUE(host->calls.empty() || std::find(host->calls.begin(), host->calls.end(),
                                                 "showRewardVideoAd") == host->calls.end());

    tap(*cell(panel, 40005).getChild("n3"));
    EXPECT_EQ(slideOuts, 2);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_NE(UIManage().getViewData("Zhuanpan"), nullptr);
}

TEST_F(QuestPanelTest, TheVideoQuestStepsOnlyForAWatchedVideo) {
    std::vector<std::string> tips;
    game().setShowTips([&tips](const std::string& text) { tips.push_back(text); });
    QuestMain& panel = openPanel();
    QusetCell& c = cell(panel, 40006);
    tap(*c.getChild("n3"));
    EXPECT_EQ(slideOuts, 1);
    ASSERT_EQ(std::count(host->calls.begin(), host->calls.end(), "showRewardVideoAd"), 1);
    // A second ask while the first waits gets the busy answer: no video is coming.
    tap(*c.getChild("n3"));
    EXPECT_EQ(tips, std::vector<std::string>{"视频暂时无法播放"});
    answerVideo(1);  // refused (skipped)
    EXPECT_EQ(game().GetSomeoneQuestCount(40006), 0);
    EXPECT_EQ(tips.back(), "视频没有看完，这次没有奖励") << "a refusal is told, once";
    EXPECT_EQ(tips.size(), 2u);
    tips.clear();
    tap(*c.getChild("n3"));
    answerVideo(0);
    EXPECT_EQ(game().GetSomeoneQuestCount(40006), 1);
    EXPECT_EQ(text(c, "n2"), "再看2个视频就能领奖");
    EXPECT_EQ(tips, std::vector<std::string>{"看完了！再看2个视频就能领奖"}) << "it says so";
}

// A host that never answers: the player is told after a while; an answer that comes after
// that still pays, and one in time tells nothing.
TEST_F(QuestPanelTest, AVideoWithoutAnswerSaysSoAfterAWhile) {
    std::vector<std::string> tips;
    game().setShowTips([&tips](const std::string& text) { tips.push_back(text); });
    QuestMain& panel = openPanel();
    QusetCell& c = cell(panel, 40006);
    tap(*c.getChild("n3"));
    wait(kRewardVideoNoticeSeconds - 1);
    EXPECT_TRUE(tips.empty());
    wait(2);
    EXPECT_EQ(tips, std::vector<std::string>{"视频暂时无法播放"});
    answerVideo(0);
    EXPECT_EQ(game().GetSomeoneQuestCount(40006), 1) << "a late answer still pays";

    tips.clear();
    tap(*c.getChild("n3"));
    answerVideo(0);
    wait(kRewardVideoNoticeSeconds + 1);
    EXPECT_EQ(tips, std::vector<std::string>{"看完了！再看1个视频就能领奖"});
}

TEST_F(QuestPanelTest, TheCloseButtonSlidesThePanelOut) {
    QuestMain& panel = openPanel();
    tap(*panel.getChild("n2"));
    EXPECT_EQ(slideOuts, 1);
}

}  // namespace
}  // namespace acre::test
