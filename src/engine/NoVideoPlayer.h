// The video player of a build without a video decoder: never available, plays nothing.
#pragma once

#include "engine/VideoPlayer.h"

namespace acre {

class NoVideoPlayer final : public VideoPlayer {
  public:
    bool available() const override { return false; }
    bool play(const std::string& path, bool fullscreen, std::function<void()> onEnd) override;
};

}  // namespace acre
