#include "view/quest/QusetCell.h"

#include "framework/ModuleConfig.h"
#include "framework/manager/SdkManager.h"
#include "framework/manager/UIManager.h"
#include "framework/text/StringUtil.h"
#include "model/Enum.h"
#include "model/cfg2profile/Cfg2Profile.h"
#include "model/cfg2profile/Lang.h"
#include "model/cfg2profile/auto/Cfg2Profile_Farm_Coin.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "model/signal/SignalGamePlay.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Service.h"
#include "ui/Controller.h"
#include "ui/GButton.h"
#include "ui/GLoader.h"
#include "ui/GTextField.h"

namespace acre {

using Enum::QuestState;

namespace {

double now() {
    return Service<Clock>::get().now();
}

}  // namespace

void QusetCell::updateView(const ViewArgs& args) {
    if (const auto* given = args.get<Args>()) args_ = *given;
    redraw();
}

void QusetCell::addSlot() {
    QusetCellBase::addSlot();
    addSlot2Signal(SignalGamePlay::get().RefreshQuest, &QusetCell::onRefreshQuest);
}

void QusetCell::removeAllEventListener() {
    stopCountdown();
    QusetCellBase::removeAllEventListener();
}

void QusetCell::onRefreshQuest(const nlohmann::json& data) {
    if (data.is_object() && ProfileGame::readInt(data, "id") == args_.id && args_.id != 0) redraw();
}

void QusetCell::redraw() {
    if (args_.showType != Enum::value(Enum::ButtonDownType::ReceiveGoldCoins)) return;
    stopCountdown();
    canClaim_ = true;

    ProfileGame& game = Profile::Game();
    const int64_t id = args_.id;
    if (!game.GetSomeoneDataByDailyTasksKey(id)) {
        Log::error("QusetCell: quest {} is not in {}", id, Cfg2Profile_Farm_Coin::kTableName);
        return;
    }
    auto& table = cfgTable<Cfg2Profile_Farm_Coin>();
    child<GLoader>("n0").setURL(ProfileGame::GetQuestItemIcon(table.getType(id)));
    child<GTextField>("n1").setText(table.getDutyname(id));
    child<GTextField>("n6").setText(lang().formatString("QUEST_REWARD", table.getNumbers(id)));
    child<GTextField>("n2").setText(game.questDescription(id));

    const QuestState state = game.GetSomeoneQuestState(id);
    getController("c1")->setSelectedIndex(Enum::value(state));
    auto* go = getChild<GButton>("n3");
    switch (state) {
        case QuestState::NotFinished:
            if (id != ProfileGame::kQuestTimedCoins) {
                go->setTitle(lang().getString("QUEST_GO"));
            } else if (now() <= game.GetSomeoneQuestFinishTime()) {
                startCountdown();
            } else {
                // The wait ended while nobody looked: the quest is claimable again, and the
                // change's RefreshQuest redraws this row.
                game.ChangeQuestData(id);
            }
            break;
        case QuestState::Available:
            child<GButton>("n4").setTitle(lang().getString("QUEST_CLAIM"));
            break;
        case QuestState::Received:
            go->setTitle(lang().getString("QUEST_TOMORROW"));
            break;
    }
}

void QusetCell::startCountdown() {
    countdown_ = Service<Scheduler>::get().every(token(), 1.0, [this] { countdownStep(); });
    countdownStep();
}

void QusetCell::countdownStep() {
    const double left = Profile::Game().GetSomeoneQuestFinishTime() - now();
    if (left > 0) {
        child<GButton>("n3").setTitle(StringUtil::formatTimeBytimes(left));
        return;
    }
    stopCountdown();
    Profile::Game().ChangeQuestData(ProfileGame::kQuestTimedCoins);
}

void QusetCell::stopCountdown() {
    if (countdown_ == 0) return;
    Service<Scheduler>::get().cancel(countdown_);
    countdown_ = 0;
}

void QusetCell::n3onClick(EventContext&) {
    if (getController("c1")->selectedIndex() != Enum::value(QuestState::NotFinished)) return;
    if (args_.id == ProfileGame::kQuestSpin) {
        if (ConfigVO* wheel = ModuleConfig::get().entry("Activity", "Zhuanpan"))
            UIManage().openWinView(wheel);
    } else if (args_.id == ProfileGame::kQuestVideo) {
        // The reward belongs to the record, not to this row: it is granted even when the row
        // has been reused by the time the video ends.
        sdk().showRewardVideoAd([](const nlohmann::json& answer) {
            if (SdkManager::isRefusal(answer)) return;
            ProfileGame& game = Profile::Game();
            game.ChangeQuestData(ProfileGame::kQuestVideo);
            game.ShowTips(lang().formatString("QUEST_VIDEO_TIP",
                                              game.questDescription(ProfileGame::kQuestVideo)));
        });
    }
    if (args_.callFunc) args_.callFunc();
}

void QusetCell::n4onClick(EventContext&) {
    if (!canClaim_) return;
    canClaim_ = false;
    // Pays the coins and moves the quest on; its RefreshQuest redraws this row. A refused
    // claim (the day has changed under the row) redraws the row from today's list and says
    // why, rather than leaving a button that does nothing.
    ProfileGame& game = Profile::Game();
    if (game.ClaimQuest(args_.id)) {
        game.ShowTips(lang().formatString("COINS_TIP",
                                          cfgTable<Cfg2Profile_Farm_Coin>().getNumbers(args_.id)));
        return;
    }
    redraw();
    game.ShowTips(lang().getString("QUEST_CLAIM_REFUSED"));
}

}  // namespace acre
