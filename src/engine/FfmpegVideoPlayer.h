// The desktop's video player: FilmDecoder decodes the film off the game thread; each frame
// the picture due at the film's time (the game's frame time added up since its first picture)
// goes into a streaming YUV texture, drawn over the scene in its box, and its sound is mixed
// into what the game's audio device plays (SdlAudioPlayer's post-mix), when there is one.
// A game frame never waits for the decoder, unless the player steps (headless runs, whose
// frames are not real time and whose pictures must be the film's at that time).
#pragma once

#include <SDL.h>

#include <atomic>
#include <memory>
#include <optional>

#include "engine/FilmDecoder.h"
#include "engine/VideoPlayer.h"

namespace acre {

class Renderer;
class SdlAudioPlayer;

class FfmpegVideoPlayer final : public VideoPlayer {
  public:
    // `audio` null: films play silent. The renderer and the audio player must outlive the
    // player.
    FfmpegVideoPlayer(Renderer& renderer, SdlAudioPlayer* audio);
    ~FfmpegVideoPlayer() override;

    // Each update waits for the picture due at the film's time.
    void setStepped(bool stepped) { stepped_ = stepped; }

    bool available() const override { return true; }
    SizeF frameSize() const override;
    bool play(const std::string& path, const Layout& layout,
              std::function<void(Event)> onEvent) override;
    void setSkipButton(const std::string& image, const DrawBox& box) override;
    void stop() override { end(Event::Stopped); }
    void pause() override { end(Event::Paused); }
    void remove() override;
    bool shown() const override { return decoder_ != nullptr; }
    Event lastEnd() const override { return lastEnd_; }
    uint64_t picturesShown() const override { return pictures_; }

    void update(double dt) override;
    void draw(Canvas& canvas) override;
    bool handlePointer(const PointerEvent& event) override;

    // The film's clock, seconds since its first picture.
    double time() const { return time_; }

  private:
    static void mixSound(void* self, Uint8* stream, int bytes);
    void end(Event event);
    void deliver(Event event);
    // Where the picture lands in output pixels: its box, keeping the picture's proportion.
    SDL_FRect pictureRect() const;

    Renderer& renderer_;
    SdlAudioPlayer* audio_;
    bool stepped_ = false;
    std::unique_ptr<FilmDecoder> decoder_;
    Layout layout_;
    std::function<void(Event)> onEvent_;
    std::atomic<bool> playing_{
        false};  // the first picture showed, no end yet (read by the audio thread)
    bool ended_ = false;
    bool sound_ = false;  // the post-mix reads the decoder's sound
    Event lastEnd_ = Event::Stopped;
    double time_ = 0;
    std::optional<FilmDecoder::Frame> shownFrame_;
    uint64_t pictures_ = 0;
    bool upload_ = false;                   // shownFrame_ is not in the texture yet
    SDL_Texture* texture_ = nullptr;        // owned; destroyed only while textureOwner_ lives
    SDL_Renderer* textureOwner_ = nullptr;  // compared only: the renderer texture_ was made by
    int textureW_ = 0, textureH_ = 0;
    std::optional<std::pair<std::string, DrawBox>> skip_;
    bool skipPressed_ = false;
};

}  // namespace acre
