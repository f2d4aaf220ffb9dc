/*
 * Keeps the gold-coin text in step with the profile: updateView and the coin signal both reach
 * showBalance, which reads the current total and lets count_ move the number there.
 */
#include "view/common/Coin2.h"

#include <nlohmann/json.hpp>
#include <string>

#include "model/cfg2profile/Lang.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "model/signal/SignalGamePlay.h"
#include "ui/GTextField.h"
#include "view/common/RecordPart.h"

namespace acre {

void Coin2::updateView(const ViewArgs&) {
    showBalance();
}

void Coin2::addSlot() {
    // This also subscribes to PlayerChanged, so coins changed inside a player's action redraw the
    // panel too.
    addPartSlot(*this, SignalGamePlay::get().RefreshGoldCoinNum, &Coin2::onRefreshGoldCoinNum);
}

void Coin2::showBalance() {
    count_.run(*this, Profile::Game().GetGoldCoinNum(),
               [this](int64_t coins) { child<GTextField>("n3").setText(std::to_string(coins)); });
}

void Coin2::onRefreshGoldCoinNum(const nlohmann::json&) {
    showBalance();
}

void Coin2::n4onClick(EventContext&) {
    Profile::Game().ShowTips(lang().getString("COINS_BALANCE_TIP"));
}

}  // namespace acre
