// Plays a video over the running game, letterboxed on black or covering the screen, with a
// skip button, and says when it has gone. The engine's player (Service<VideoPlayer>) does
// the playing; a build without one reports "no video player", and the caller goes on as if
// the video had ended. The placement rules are functions of their own, in the screen's
// pixels ("frame") as the rules are written, and as design units for the player.
#pragma once

#include <functional>
#include <string>

#include "engine/Canvas.h"
#include "engine/VideoPlayer.h"
#include "ui/Affine.h"

namespace acre {

class VideoPlayerUtil {
  public:
    static constexpr float kDesignWidth = 640, kDesignHeight = 1136;
    static constexpr const char* kSkipImage = "image/Loading/skip.png";

    // Starts `videoPath` (found through the search paths) and calls `onCloseHandler` once,
    // on the frame after the video has gone: completed, skipped or stopped, or paused (the
    // app left). Without a player, or when the file is missing, `onCloseHandler` runs on
    // the next frame and null is returned. The skip button shows when the film starts, or
    // `skipAfter` seconds later (an ad's).
    static VideoPlayer* play(const std::string& videoPath, std::function<void()> onCloseHandler,
                             bool fullscreen, double skipAfter = 0);

    // The video's size in frame pixels: the frame, or with `fullscreen` the 640 : 1136 box
    // that covers it.
    static SizeF videoSize(SizeF frame, bool fullscreen);
    // Where the player's lower left corner goes, in frame pixels (centred, rounded up).
    static PointF videoOrigin(SizeF frame, SizeF video);
    // A size in frame pixels as design units, each side rounded up.
    static SizeF toDesign(SizeF video, float scaleX, float scaleY);
    // The skip button's box in frame pixels: x, y (of its lower left corner, from the top),
    // w, h.
    static DrawBox skipButton(SizeF frame, SizeF stage);

    // The player's box on the design surface of size `stage` (top left origin), black
    // behind it without `fullscreen`.
    static VideoPlayer::Layout layout(SizeF frame, SizeF stage, bool fullscreen);
    // The skip button's box on the design surface.
    static DrawBox skipBox(SizeF frame, SizeF stage);
};

}  // namespace acre
