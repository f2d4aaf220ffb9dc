// The player's actions on orders and quests: complete the current order, claim a quest, the
// timed quest's wait being over; and the order step a harvest takes.
#include "model/actions/ActionSteps.h"
#include "model/actions/PlayerActions.h"
#include "model/profile/ProfileGame.h"
#include "platform/Clock.h"

namespace acre {
using actions::act;
using actions::game;

// Completion is recognised by the current order's id changing across CheckInfluenceDuty. The id
// and the balance are therefore read first; afterwards the id is already that of the next order.
int64_t actions::checkOrder(int64_t plantId, ActionResult& result) {
    ProfileGame& g = game();
    const int64_t order = g.GetDutyID();
    const int64_t envelopes = g.GetRedEnvelopesNum();
    g.CheckInfluenceDuty(plantId);
    if (g.GetDutyID() == order) return 0;
    // Added to what the result already holds, so a harvest's own envelopes are kept. A balance
    // going from 40 to 55 adds 15.
    result.paid.redEnvelopes += g.GetRedEnvelopesNum() - envelopes;
    if (order == ProfileGame::kTutorialDutyId) result.windows.push_back(ProfileGame::kGuideWindow);
    return order;
}

ActionResult PlayerActions::completeOrder(int64_t plantId) {
    return act(Action::CompleteOrder, 0, [plantId](ActionResult& result) {
        // The id stays 0 when nothing was completed, so the refusal is logged without a number.
        result.id = actions::checkOrder(plantId, result);
        return result.id != 0 ? Refusal::None : Refusal::NotComplete;
    });
}

ActionResult PlayerActions::claimQuest(int64_t questId) {
    return act(Action::ClaimQuest, 0, [questId](ActionResult& result) {
        // Set before the claim is tried, so that a refusal's log line can name the quest.
        result.id = questId;
        ProfileGame& g = game();
        const int64_t coins = g.GetGoldCoinNum();
        if (!g.ClaimQuest(questId)) return Refusal::NotClaimable;
        // The payment is measured as the change in balance, so it reports what was really
        // credited.
        result.paid.coins = g.GetGoldCoinNum() - coins;
        return Refusal::None;
    });
}

ActionResult PlayerActions::questWaitOver() {
    return act(Action::QuestWaitOver, 0, [](ActionResult& result) {
        result.id = ProfileGame::kQuestTimedCoins;
        ProfileGame& g = game();
        // A finish time equal to the current time counts as over. A quest already Available or
        // Received is refused.
        if (g.GetSomeoneQuestState(result.id) != Enum::QuestState::NotFinished ||
            g.GetSomeoneQuestFinishTime() > now())
            return Refusal::WrongState;
        g.ChangeQuestData(result.id);
        return Refusal::None;
    });
}

}  // namespace acre
