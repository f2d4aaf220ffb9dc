/*
 * Draws one quest row from the config table and the player's record, and turns its two buttons
 * into actions. Updates, the RefreshQuest signal and refused claims all lead to redraw, which
 * picks the button page from the quest's state. The taps change the record through PlayerActions
 * rather than editing the row, and the resulting signal brings the row up to date.
 */
#include "view/quest/QusetCell.h"

#include <nlohmann/json.hpp>

#include "framework/ModuleConfig.h"
#include "framework/manager/UIManager.h"
#include "framework/text/StringUtil.h"
#include "model/Enum.h"
#include "model/actions/PlayerActions.h"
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
#include "view/common/RecordPart.h"
#include "view/common/RewardVideo.h"

namespace acre {

using Enum::QuestState;

void QusetCell::updateView(const ViewArgs& args) {
    if (const auto* given = args.get<Args>()) args_ = *given;
    redraw();
}

void QusetCell::addSlot() {
    QusetCellBase::addSlot();
    addPartSlot(*this, SignalGamePlay::get().RefreshQuest, &QusetCell::onRefreshQuest);
}

// The countdown's tick writes to n3 through this row, so it is stopped together with the row's
// listeners.
void QusetCell::removeAllEventListener() {
    countdown_.stop();
    QusetCellBase::removeAllEventListener();
}

void QusetCell::onRefreshQuest(const nlohmann::json& data) {
    // A row that was not given a quest yet has id 0; the last test keeps it from drawing on a
    // signal that carries 0.
    if (data.is_object() && ProfileGame::readInt(data, "id") == args_.id && args_.id != 0) redraw();
}

void QusetCell::redraw() {
    if (args_.showType != Enum::value(Enum::ButtonDownType::ReceiveGoldCoins)) return;
    // A countdown left from the previous draw would go on writing the time over the title set
    // below, for example after the quest has become claimable.
    countdown_.stop();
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
    // The state's enum value is the page index itself, so the order of c1's pages must follow
    // QuestState. n3onClick reads the state back from this index.
    getController("c1")->setSelectedIndex(Enum::value(state));
    auto* go = getChild<GButton>("n3");
    switch (state) {
        case QuestState::NotFinished:
            if (id != ProfileGame::kQuestTimedCoins) {
                go->setTitle(lang().getString("QUEST_GO"));
            } else if (now() <= game.GetSomeoneQuestFinishTime()) {
                countdown_.start(
                    token(), game.GetSomeoneQuestFinishTime(),
                    [this](const std::string& left) { child<GButton>("n3").setTitle(left); },
                    [] { PlayerActions::questWaitOver(); });
            } else {
                // The wait ended while nobody looked: the quest is claimable again, and the
                // change redraws this row.
                PlayerActions::questWaitOver();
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

void QusetCell::n3onClick(EventContext&) {
    // n3 also carries the "tomorrow" title of a received quest; this test makes it do nothing
    // there.
    if (getController("c1")->selectedIndex() != Enum::value(QuestState::NotFinished)) return;
    if (args_.id == ProfileGame::kQuestTimedCoins) {
        // Its button is the countdown: the panel stays, and a tip says what the wait is for.
        Profile::Game().ShowTips(lang().getString("QUEST_TIMED_WAIT"));
        return;
    }
    if (args_.id == ProfileGame::kQuestSpin) {
        if (ConfigVO* wheel = ModuleConfig::get().entry("Activity", "Zhuanpan"))
            UIManage().openWinView(wheel);
    } else if (args_.id == ProfileGame::kQuestVideo) {
        // The callback captures nothing of the row, so it works whether or not the row still
        // exists when the video is answered. The tip is shown only if the reward was really
        // booked.
        watchRewardVideo([] {
            if (!PlayerActions::videoReward(PlayerActions::VideoReward::QuestVideo).done()) return;
            ProfileGame& game = Profile::Game();
            game.ShowTips(lang().formatString("QUEST_VIDEO_TIP",
                                              game.questDescription(ProfileGame::kQuestVideo)));
        });
    }
    // Quests other than the timed one come here. For those that are neither the spin nor the
    // video, sliding the panel out is the whole answer: the player goes on in the main screen.
    if (args_.callFunc) args_.callFunc();
}

void QusetCell::n4onClick(EventContext&) {
    if (!canClaim_) return;
    // Cleared before the claim, because the claim's change can redraw the row, and redraw sets the
    // flag again. Clearing it afterwards would undo that and leave the next claim dead.
    canClaim_ = false;
    // Pays the coins and moves the quest on; the change redraws this row. A refused claim (the
    // day has changed under the row) redraws the row from today's list and says why, rather
    // than leaving a button that does nothing.
    const ActionResult claim = PlayerActions::claimQuest(args_.id);
    if (claim.done()) {
        Profile::Game().ShowTips(lang().formatString("COINS_TIP", claim.paid.coins));
        return;
    }
    // This also sets canClaim_ again, so a quest that is still available can be tapped once more.
    redraw();
    Profile::Game().ShowTips(lang().getString("QUEST_CLAIM_REFUSED"));
}

}  // namespace acre
