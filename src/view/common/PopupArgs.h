// The argument records a screen opens the common popups with (through
// UIManage().openWinView(entry, ViewArgs::of(record))). The record is the whole contract
// between the screen and the popup: the popup runs the given actions and closes. The reward
// popup only shows a reward that an action has paid already.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "model/actions/PlayerActions.h"

namespace acre {

// Offer popup `Tanchuang`; the acknowledgement popup `Tanchuang2` reads the same record and
// ignores selectIndex, btnStr2 and callFunc2.
struct TanchuangArgs {
    // Page of the controller "c1": 0 one offer button n2; 1 two buttons n2 and n3; 2 one plain
    // button n4.
    int selectIndex = 0;
    std::string title;
    // UI package item address of the picture in n6 ("ui://...").
    std::string url;
    // Label of n2 (pages 0 and 1; on page 1 "" hides n2) or of n4 (page 2, and Tanchuang2).
    std::string btnStr1;
    // Label of n3 (page 1 only).
    std::string btnStr2;
    // Tip line n7; "" hides it.
    std::string tipStr;
    // Run by n2 and n4 before the popup closes; may be empty.
    std::function<void()> callFunc1;
    // Run by n3 before the popup closes; may be empty.
    std::function<void()> callFunc2;
};

using Tanchuang2Args = TanchuangArgs;

// Reward popup `Tanchuang3`.
struct Tanchuang3Args {
    // The reward: "TypeNum" (1 gold coins, 2 seeds, 3 red envelopes in tenths, 4 accelerators),
    // "Level" (the amount; for seeds the number of seeds, 1 to 3) and "Rewardname". A row of
    // the wheel table fits as it is.
    nlohmann::json rewardData = nlohmann::json::object();
    // What the action paid for it: the seeds' places, one per slot.
    Reward paid;
    // Tip line n7; "" hides it.
    std::string tipStr;
    // Run by both buttons before the popup closes; may be empty.
    std::function<void()> callFunc;
};

}  // namespace acre
