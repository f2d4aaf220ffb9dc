// The video player of a build without a video decoder: never available, plays nothing.
#pragma once

#include "engine/VideoPlayer.h"

namespace acre {

class NoVideoPlayer final : public VideoPlayer {
  public:
    bool available() const override { return false; }
    SizeF frameSize() const override { return {}; }
    bool play(const std::string& path, const Layout& layout,
              std::function<void(Event)> onEvent) override;
    void setSkipButton(const std::string&, const DrawBox&) override {}
    void stop() override {}
    void pause() override {}
    void remove() override {}
    bool shown() const override { return false; }
    Event lastEnd() const override { return Event::Stopped; }
};

}  // namespace acre
