/*
 * Draws the red-envelope balance and answers the panel's clicks. Both updateView and the balance
 * signal end in showBalance, which reads the balance afresh from the profile and lets count_ drive
 * the text, so the data sent with the signal is not used. Two of the clicks open host windows and
 * the third shows a tip.
 */
#include "view/common/Coin1.h"

#include <nlohmann/json.hpp>

#include "framework/manager/SdkManager.h"
#include "model/cfg2profile/Lang.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "model/signal/SignalGamePlay.h"
#include "ui/GTextField.h"
#include "view/common/Head.h"
#include "view/common/HostWindow.h"
#include "view/common/RecordPart.h"
#include "view/common/RedEnvelopeText.h"

namespace acre {

void Coin1::updateView(const ViewArgs&) {
    showBalance();
    if (auto* head = getChild<Head>("n1")) head->updateView({});
}

void Coin1::addSlot() {
    addPartSlot(*this, SignalGamePlay::get().RefreshRedEnvelopesNum,
                &Coin1::onRefreshRedEnvelopesNum);
}

void Coin1::showBalance() {
    count_.run(*this, Profile::Game().GetRedEnvelopesNum(), [this](int64_t tenths) {
        // Runs for every step of the count, each time with whole tenths, so 12 on the way to 15 is
        // formatted as 1.2.
        child<GTextField>("n3").setText(redEnvelopesInYuan(tenths));
    });
}

void Coin1::onRefreshRedEnvelopesNum(const nlohmann::json&) {
    showBalance();
}

void Coin1::n2onClick(EventContext&) {
    openHostWindow(SdkManager::WINDOWS::GetCash);
}

void Coin1::n4onClick(EventContext&) {
    openHostWindow(SdkManager::WINDOWS::AvatarBack);
}

void Coin1::n6onClick(EventContext&) {
    Profile::Game().ShowTips(lang().getString("RED_ENVELOPES_BALANCE_TIP"));
}

}  // namespace acre
