/*
 * Starts a video in the shared player and turns its events into a single close call on a later
 * frame, whether playback ran, could not start or was cut short. Two sets of units meet here:
 * sizes and origins are worked out in frame pixels, then divided by the frame-to-stage scale to
 * give the design units the player takes.
 */
#include "framework/video/VideoPlayerUtil.h"

#include <cmath>
#include <memory>

#include "engine/Scheduler.h"
#include "framework/Display.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Service.h"

namespace acre {

VideoPlayer* VideoPlayerUtil::play(const std::string& videoPath,
                                   std::function<void()> onCloseHandler, bool fullscreen,
                                   double skipAfter) {
    // Failures report through the scheduler too, so the handler never runs before play has
    // returned, and callers need only one path.
    auto closeNextFrame = [](std::function<void()> fn) {
        if (fn) Service<Scheduler>::get().nextFrame({}, std::move(fn));
    };
    VideoPlayer& player = Service<VideoPlayer>::get();
    if (!player.available()) {
        Log::info("video {}: no video player", videoPath);
        closeNextFrame(std::move(onCloseHandler));
        return nullptr;
    }
    const std::string path = player.locate(videoPath);
    if (path.empty()) {
        Log::error("video {}: file not found", videoPath);
        closeNextFrame(std::move(onCloseHandler));
        return nullptr;
    }
    const SizeF frame = player.frameSize();
    const SizeF stage{float(display().width), float(display().height)};
    // Paused, stopped and completed all end playback; only the first end counts.
    auto ended = std::make_shared<bool>(false);
    // The ended flag is shared because a delayed skip button may outlive this handler's last
    // useful event. The handler takes its own copy of onCloseHandler, which leaves the original
    // whole for the failure branch below.
    auto onEvent = [&player, ended, frame, stage, skipAfter,
                    onCloseHandler](VideoPlayer::Event event) mutable {
        if (*ended) return;
        if (event == VideoPlayer::Event::Playing) {
            auto placeSkip = [&player, ended, box = skipBox(frame, stage)] {
                // The film may end during the skipAfter wait; the button must not appear then.
                if (!*ended) player.setSkipButton(kSkipImage, box);
            };
            if (skipAfter > 0) {
                Service<Scheduler>::get().after({}, skipAfter, placeSkip);
            } else {
                placeSkip();
            }
            return;
        }
        *ended = true;
        // Waiting a frame lets the player's event call return before the player is removed, and
        // the removal comes before the close handler, which may therefore start another video.
        Service<Scheduler>::get().nextFrame({}, [&player, close = std::move(onCloseHandler)] {
            player.remove();
            if (close) close();
        });
    };
    if (!player.play(path, layout(frame, stage, fullscreen), std::move(onEvent))) {
        closeNextFrame(std::move(onCloseHandler));
        return nullptr;
    }
    return &player;
}

SizeF VideoPlayerUtil::videoSize(SizeF frame, bool fullscreen) {
    SizeF video = frame;
    if (!fullscreen) return video;
    // Comparing cross products avoids a division. A 640 x 960 frame is wider than the design shape
    // (727040 > 614400), so the height grows to 1136; a 640 x 1280 frame keeps its height and
    // widens to about 721.
    if (kDesignHeight * frame.w > kDesignWidth * frame.h) {
        video.h = frame.w * kDesignHeight / kDesignWidth;
    } else {
        video.w = frame.h * kDesignWidth / kDesignHeight;
    }
    return video;
}

PointF VideoPlayerUtil::videoOrigin(SizeF frame, SizeF video) {
    // Negative when the video overhangs the frame: (960 - 1136) / 2 puts the corner at -88.
    return {std::ceil((frame.w - video.w) / 2), std::ceil((frame.h - video.h) / 2)};
}

SizeF VideoPlayerUtil::toDesign(SizeF video, float scaleX, float scaleY) {
    if (scaleX <= 0 || scaleY <= 0) return video;
    // A side that is a whole number of units stays one, whatever the float's last bits say.
    constexpr float kNoise = 1e-3f;
    return {std::ceil(video.w / scaleX - kNoise), std::ceil(video.h / scaleY - kNoise)};
}

VideoPlayer::Layout VideoPlayerUtil::layout(SizeF frame, SizeF stage, bool fullscreen) {
    const SizeF video = videoSize(frame, fullscreen);
    const PointF origin = videoOrigin(frame, video);
    // Frame pixels per design unit. A 1280 x 1920 frame on a 640 x 960 stage has scale 2; covering
    // it takes 1280 x 2272 pixels, which becomes a 640 x 1136 box at y -88.
    const float scaleX = stage.w > 0 ? frame.w / stage.w : 1;
    const float scaleY = stage.h > 0 ? frame.h / stage.h : 1;
    const SizeF size = toDesign(video, scaleX, scaleY);
    VideoPlayer::Layout layout;
    // The origin is the lower left corner counted from the bottom; the design surface counts
    // from the top.
    layout.box = {origin.x / scaleX, (frame.h - origin.y - video.h) / scaleY, size.w, size.h};
    layout.backing = !fullscreen;
    return layout;
}

DrawBox VideoPlayerUtil::skipBox(SizeF frame, SizeF stage) {
    DrawBox box = skipButton(frame, stage);
    if (frame.w <= 0 || frame.h <= 0) return box;
    const float scaleX = stage.w / frame.w, scaleY = stage.h / frame.h;
    // The incoming y is the button's lower edge, so its height comes off to reach the top. For a
    // 640 x 1136 frame and stage, y 87 less 52 gives 35, at x 514.
    return {box.x * scaleX, (box.y - box.h) * scaleY, box.w * scaleX, box.h * scaleY};
}

DrawBox VideoPlayerUtil::skipButton(SizeF frame, SizeF stage) {
    if (stage.w <= 0 || stage.h <= 0) return {};
    const float w = 91 * frame.w / stage.w;
    const float h = 52 * frame.h / stage.h;
    const float b = 35 * frame.w / stage.w;
    DrawBox box;
    box.x = frame.w - w - b;
    box.y = h + b;
    box.w = w;
    box.h = h;
    return box;
}

}  // namespace acre
