// ProfileGame, part: the balances, coins and red envelopes (in tenths). A balance lies in
// 0..kMaxCount: an addition saturates there, never wrapping or going below 0. Every change
// announces its balance's signal; a reward's saves with an upload, the host's cash-out with the
// throttled save.
#include <algorithm>

#include "model/profile/ProfileGame.h"
#include "model/signal/SignalGamePlay.h"

namespace acre {

int64_t ProfileGame::addCount(int64_t current, int64_t change) {
    int64_t sum = 0;
    if (__builtin_add_overflow(current, change, &sum)) sum = change > 0 ? kMaxCount : 0;
    return std::clamp<int64_t>(sum, 0, kMaxCount);
}

int64_t ProfileGame::GetGoldCoinNum() {
    return farm_.balances.coins.get();
}

void ProfileGame::UpdateGoldCoinNum(int64_t change) {
    farm_.balances.coins.set(addCount(GetGoldCoinNum(), change));
    announce(SignalGamePlay::get().RefreshGoldCoinNum);
    UpdateGameData(true);
}

int64_t ProfileGame::GetRedEnvelopesNum() {
    return farm_.balances.redEnvelopes.get();
}

void ProfileGame::addToRedEnvelopes(int64_t change) {
    farm_.balances.redEnvelopes.set(addCount(GetRedEnvelopesNum(), change));
    announce(SignalGamePlay::get().RefreshRedEnvelopesNum);
}

void ProfileGame::UpdateRedEnvelopesNum(int64_t change) {
    addToRedEnvelopes(change);
    UpdateGameData(true);
}

void ProfileGame::RefreshRedEnvelopesNum(int64_t change) {
    addToRedEnvelopes(change);
    UpdateGameData();
}

}  // namespace acre
