// What the farm screens share when they offer something: opening a common popup with its
// argument record, the tip line of a video offer that counts the day's views left, and the
// windows an action's result asks for.
#pragma once

#include <string>

#include "model/Enum.h"
#include "view/common/PopupArgs.h"

namespace acre {

struct ActionResult;

// Opens the window `item` of the group Common ("Tanchuang" or "Tanchuang2") with `args`.
void openCommonPopup(const std::string& item, TanchuangArgs args);

// "每天晚上0点重置视频次数(剩余N次)" with the views of `kind` left today.
std::string videoTipText(Enum::PlantAdType kind);

// Opens the Guide windows `result` asks for (the first order's popup), once the harvest's
// flying fruit has landed. Called by the action's caller, after the action has returned.
void openAskedWindows(const ActionResult& result);

}  // namespace acre
