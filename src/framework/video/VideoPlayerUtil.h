// Plays a video over the running game, letterboxed on black or covering the screen, and says
// when it has gone. The engine's player (Service<VideoPlayer>) does the playing; a build
// without a decoder reports "no video player", and the caller goes on as if the video had
// ended. The placement rules are functions of their own, for players that need them.
#pragma once

#include <functional>
#include <string>

#include "engine/Canvas.h"
#include "ui/Affine.h"

namespace acre {

class VideoPlayer;

class VideoPlayerUtil {
  public:
    static constexpr float kDesignWidth = 640, kDesignHeight = 1136;

    // Starts `videoPath` (found through the search paths) and calls `onCloseHandler` once,
    // on the frame after the video has gone. Without a player, or when the file is missing,
    // `onCloseHandler` runs on the next frame and null is returned.
    static VideoPlayer* play(const std::string& videoPath, std::function<void()> onCloseHandler,
                             bool fullscreen);

    // The video's size in frame pixels: the frame, or with `fullscreen` the 640 : 1136 box
    // that covers it.
    static SizeF videoSize(SizeF frame, bool fullscreen);
    // Where the player's lower left corner goes, in frame pixels (centred, rounded up).
    static PointF videoOrigin(SizeF frame, SizeF video);
    // A size in frame pixels as design units, each side rounded up.
    static SizeF toDesign(SizeF video, float scaleX, float scaleY);
    // The skip button's box in frame pixels: x, y (of its lower left corner), w, h.
    static DrawBox skipButton(SizeF frame, SizeF stage);
};

}  // namespace acre
