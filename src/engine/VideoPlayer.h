// Plays a video file over the running game. The desktop build has no decoder, so its default,
// NoVideoPlayer, says so and plays nothing; callers then go on as if the video had ended.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace acre {

class VideoPlayer {
  public:
    virtual ~VideoPlayer() = default;

    virtual bool available() const = 0;
    // Starts `path` (letterboxed, or covering the screen with `fullscreen`) and calls `onEnd`
    // once when it has gone. False when nothing starts; `onEnd` is then never called.
    virtual bool play(const std::string& path, bool fullscreen, std::function<void()> onEnd) = 0;

    static std::unique_ptr<VideoPlayer> makeDefault();
};

}  // namespace acre
