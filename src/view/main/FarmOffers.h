// What the farm screens share when they offer something: opening a common popup with its
// argument record, and the tip line of a video offer that counts the day's views left.
#pragma once

#include <string>

#include "model/Enum.h"
#include "view/common/PopupArgs.h"

namespace acre {

// Opens the window `item` of the group Common ("Tanchuang" or "Tanchuang2") with `args`.
void openCommonPopup(const std::string& item, TanchuangArgs args);

// "每天晚上0点重置视频次数(剩余N次)" with the views of `kind` left today.
std::string videoTipText(Enum::PlantAdType kind);

}  // namespace acre
