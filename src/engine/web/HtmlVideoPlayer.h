// The browser's video player: the page shows the film in an HTML <video> element over the
// canvas (src/engine/web/video.js); this side tells it where, in the canvas's pixels, and takes
// its events once a frame. The canvas draws nothing of the film, and the page's skip button
// is an element of its own over the film.
#pragma once

#include <SDL.h>

#include <optional>

#include "engine/VideoPlayer.h"

namespace acre {

class Renderer;

class HtmlVideoPlayer final : public VideoPlayer {
  public:
    // `renderer` must outlive the player.
    explicit HtmlVideoPlayer(Renderer& renderer) : renderer_(renderer) {}
    ~HtmlVideoPlayer() override;

    bool available() const override { return true; }
    SizeF frameSize() const override;
    // A film of the shipped tree is no part of acre.data: the page serves it beside itself
    // (res/NAME, scripts/build-web), and fetches it when it is played. A film on the search
    // paths (an update's) is that file.
    std::string locate(const std::string& name) const override;
    bool play(const std::string& path, const Layout& layout,
              std::function<void(Event)> onEvent) override;
    void setSkipButton(const std::string& image, const DrawBox& box) override;
    void stop() override;
    void pause() override;
    void remove() override;
    bool shown() const override { return shown_; }
    Event lastEnd() const override { return lastEnd_; }
    void update(double dt) override;

  private:
    // A design box in the canvas's pixels.
    SDL_FRect pixels(const DrawBox& box) const;
    void place();

    Renderer& renderer_;
    bool shown_ = false;
    bool ended_ = false;
    Event lastEnd_ = Event::Stopped;
    Layout layout_;
    std::function<void(Event)> onEvent_;
    std::optional<std::pair<std::string, DrawBox>> skip_;
    SDL_FRect placed_{};
};

}  // namespace acre
