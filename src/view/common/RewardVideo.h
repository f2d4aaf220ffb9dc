// The one rule for a reward earned in a rewarded video: it is paid inside the host's answer,
// when the answer is no refusal, whether or not the view that asked for the video is still
// open. The player has watched the video, so the reward belongs to the record, not to the
// view; the actions that pay it need no view, and a view that has gone has nothing to redraw.
#pragma once

#include <functional>

namespace acre {

// A host's video, with its closing, may take half a minute; this long without an answer, the
// floating tip "视频暂时无法播放" says the video is not coming (a late answer still pays).
inline constexpr double kRewardVideoNoticeSeconds = 45;

// Asks the host for a rewarded video; `reward` runs in its answer unless that is a refusal
// (the busy answer among them). A refusal is told in a floating tip: "视频没有看完，这次没有奖励"
// (skipped or refused by the host), or "视频暂时无法播放" for the busy answer.
void watchRewardVideo(std::function<void()> reward);

}  // namespace acre
