#include "framework/video/VideoPlayerUtil.h"

#include <cmath>
#include <memory>

#include "engine/Scheduler.h"
#include "engine/VideoPlayer.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Service.h"

namespace acre {

VideoPlayer* VideoPlayerUtil::play(const std::string& videoPath,
                                   std::function<void()> onCloseHandler, bool fullscreen) {
    auto closeNextFrame = [](std::function<void()> fn) {
        if (fn) Service<Scheduler>::get().nextFrame({}, std::move(fn));
    };
    VideoPlayer& player = Service<VideoPlayer>::get();
    if (!player.available()) {
        Log::info("video {}: no video player", videoPath);
        closeNextFrame(std::move(onCloseHandler));
        return nullptr;
    }
    const std::string path = Service<FileSystem>::get().fullPathForFilename(videoPath);
    if (path.empty()) {
        Log::error("video {}: file not found", videoPath);
        closeNextFrame(std::move(onCloseHandler));
        return nullptr;
    }
    // Paused, stopped and completed all end playback; only the first end counts.
    auto ended = std::make_shared<bool>(false);
    const bool started =
        player.play(path, fullscreen, [ended, closeNextFrame, onCloseHandler]() mutable {
            if (*ended) return;
            *ended = true;
            closeNextFrame(std::move(onCloseHandler));
        });
    if (!started) {
        closeNextFrame(std::move(onCloseHandler));
        return nullptr;
    }
    return &player;
}

SizeF VideoPlayerUtil::videoSize(SizeF frame, bool fullscreen) {
    SizeF video = frame;
    if (!fullscreen) return video;
    if (kDesignHeight * frame.w > kDesignWidth * frame.h) {
        video.h = frame.w * kDesignHeight / kDesignWidth;
    } else {
        video.w = frame.h * kDesignWidth / kDesignHeight;
    }
    return video;
}

PointF VideoPlayerUtil::videoOrigin(SizeF frame, SizeF video) {
    return {std::ceil((frame.w - video.w) / 2), std::ceil((frame.h - video.h) / 2)};
}

SizeF VideoPlayerUtil::toDesign(SizeF video, float scaleX, float scaleY) {
    if (scaleX <= 0 || scaleY <= 0) return video;
    return {std::ceil(video.w / scaleX), std::ceil(video.h / scaleY)};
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
