// What the farm screens share when they offer something: opening a common popup with its
// argument record, a rewarded video whose reward is granted only for an answer that is no
// refusal and only while the asking view lives, and the tip line of a video offer that
// counts the day's views left.
#pragma once

#include <functional>
#include <string>

#include "model/Enum.h"
#include "ui/GObject.h"
#include "view/common/PopupArgs.h"

namespace acre {

// Opens the window `item` of the group Common ("Tanchuang" or "Tanchuang2") with `args`.
void openCommonPopup(const std::string& item, TanchuangArgs args);

// The action of a video offer's button: while `owner` lives, it asks the host for a rewarded
// video; `reward` runs inside the host's answer, unless the answer is a refusal (the busy
// answer among them) or `owner` is gone by then.
std::function<void()> rewardVideoAction(GObject& owner, std::function<void()> reward);

// "每天晚上0点重置视频次数(剩余N次)" with the views of `kind` left today.
std::string videoTipText(Enum::PlantAdType kind);

}  // namespace acre
