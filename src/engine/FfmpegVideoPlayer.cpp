/*
 * Plays one film at a time: play() creates a decoder, update() advances the clock and takes the
 * picture due, and draw() uploads and shows it. The audio thread enters through mixSound(), which
 * reads playing_ and the decoder, so the post-mix is attached after both are set and detached
 * before the decoder goes. An ended film keeps its last picture on screen until remove() or the
 * next play().
 */
#include "engine/FfmpegVideoPlayer.h"

#include <algorithm>

#include "engine/FfmpegLibrary.h"
#include "engine/Redraw.h"
#include "engine/Renderer.h"
#include "engine/SdlAudioPlayer.h"
#include "platform/Log.h"
#include "platform/Service.h"

namespace acre {

std::unique_ptr<VideoPlayer> makeVideoPlayer(Renderer& renderer, bool stepped) {
    // Stepped frames are not real time: their films play silent.
    auto player = std::make_unique<FfmpegVideoPlayer>(
        renderer, stepped ? nullptr : dynamic_cast<SdlAudioPlayer*>(&Service<AudioPlayer>::get()));
    player->setStepped(stepped);
    return player;
}

FfmpegVideoPlayer::FfmpegVideoPlayer(Renderer& renderer, SdlAudioPlayer* audio)
    : renderer_(renderer), audio_(audio) {}

// remove() detaches the audio callback before the members it reads are destroyed.
FfmpegVideoPlayer::~FfmpegVideoPlayer() {
    remove();
    if (texture_) SDL_DestroyTexture(texture_);
}

SizeF FfmpegVideoPlayer::frameSize() const {
    const SDL_Rect area = renderer_.designRect();
    return {float(area.w), float(area.h)};
}

bool FfmpegVideoPlayer::play(const std::string& path, const Layout& layout,
                             std::function<void(Event)> onEvent) {
    remove();
    // Stays empty without an audio device, and the decoder then leaves the film's sound alone.
    std::optional<FilmDecoder::SoundFormat> format;
    if (audio_) {
        if (auto device = audio_->deviceFormat())
            format = FilmDecoder::SoundFormat{device->rate, device->channels};
    }
    Log::info("video: playing {}", path);
    decoder_ = std::make_unique<FilmDecoder>(path, format);
    layout_ = layout;
    onEvent_ = std::move(onEvent);
    playing_ = ended_ = false;
    time_ = 0;
    if (format) sound_ = audio_->setPostMix(&FfmpegVideoPlayer::mixSound, this);
    // A film that cannot be opened is not known yet; it shows up as a Stopped event from a later
    // update().
    return true;
}

void FfmpegVideoPlayer::mixSound(void* self, Uint8* stream, int bytes) {
    auto* player = static_cast<FfmpegVideoPlayer*>(self);
    // Sound starts with the first picture and ends with the film.
    if (!player->playing_) return;
    // Samples are 16 bits wide, so the count is half the bytes.
    player->decoder_->mixSound(reinterpret_cast<int16_t*>(stream), size_t(bytes) / 2);
}

// Counts only while a film is present, and remove() clears it, so it has to follow play().
void FfmpegVideoPlayer::setSkipButton(const std::string& image, const DrawBox& box) {
    if (!decoder_) return;
    skip_.emplace(image, box);
    Redraw::request();
}

void FfmpegVideoPlayer::remove() {
    if (decoder_) Redraw::request();  // what lay under it shows again
    // Must come before decoder_.reset(), as the callback uses the decoder from the audio thread.
    if (sound_) audio_->setPostMix(nullptr, nullptr);
    sound_ = false;
    decoder_.reset();
    shownFrame_.reset();
    skip_.reset();
    skipPressed_ = false;
    playing_ = false;
    onEvent_ = nullptr;
}

// Only the first end of a film is reported. The state is settled before the handler runs, because
// the handler may call play(), which resets it.
void FfmpegVideoPlayer::end(Event event) {
    if (!decoder_ || ended_) return;
    ended_ = true;
    playing_ = false;
    lastEnd_ = event;
    deliver(event);
}

// Calls a copy of the handler, since remove() clears onEvent_ and would otherwise destroy the
// function while it runs.
void FfmpegVideoPlayer::deliver(Event event) {
    // The handler may remove this film or start the next one.
    if (auto handler = onEvent_) handler(event);
}

void FfmpegVideoPlayer::update(double dt) {
    if (!decoder_ || ended_) return;
    if (decoder_->failed()) {
        end(Event::Stopped);
        return;
    }
    // The clock stands at 0 until the first picture, so the time spent opening the film is not
    // skipped.
    if (playing_) time_ += dt;
    if (auto frame = decoder_->take(time_, stepped_)) {
        shownFrame_ = std::move(frame);
        upload_ = true;
        ++pictures_;
        Redraw::request();
        if (!playing_) {
            playing_ = true;
            deliver(Event::Playing);
            // The Playing handler may have removed or ended the film, and decoder_ is used again
            // below.
            if (!decoder_ || ended_) return;
        }
    }
    if (playing_ && decoder_->finished(time_)) end(Event::Completed);
}

// Shrinks one side of the box to the picture's proportion and centres it: a 1280 × 720 film in a
// 640 × 1136 box becomes 640 × 360, 388 units down.
SDL_FRect FfmpegVideoPlayer::pictureRect() const {
    const ViewMapping& m = renderer_.pixelMapping();
    const DrawBox& b = layout_.box;
    float w = b.w, h = b.h;
    if (shownFrame_ && shownFrame_->width > 0 && shownFrame_->height > 0) {
        const float aspect = float(shownFrame_->width) / float(shownFrame_->height);
        if (w / h > aspect) {
            w = h * aspect;
        } else {
            h = w / aspect;
        }
    }
    const float x = b.x + (b.w - w) / 2, y = b.y + (b.h - h) / 2;
    return {m.toSurfaceX(x), m.toSurfaceY(y), w * m.scale, h * m.scale};
}

void FfmpegVideoPlayer::draw(Canvas& canvas) {
    if (!decoder_) return;
    if (layout_.backing) canvas.fillRect(layout_.box, {0, 0, 0, 255}, 1);
    if (shownFrame_) {
        SDL_Renderer* sdl = renderer_.sdl();
        const int w = shownFrame_->width, h = shownFrame_->height;
        // A lost device took the texture with it.
        if (texture_ && (textureOwner_ != sdl || textureW_ != w || textureH_ != h)) {
            if (textureOwner_ == sdl) SDL_DestroyTexture(texture_);
            texture_ = nullptr;
        }
        if (!texture_) {
            texture_ =
                SDL_CreateTexture(sdl, SDL_PIXELFORMAT_IYUV, SDL_TEXTUREACCESS_STREAMING, w, h);
            if (!texture_)
                Log::error("video: no texture for a {}x{} film: {}", w, h, SDL_GetError());
            textureOwner_ = sdl;
            textureW_ = w;
            textureH_ = h;
            // A new texture is empty, so the current picture goes in again even if it was uploaded
            // before.
            upload_ = true;
        }
        if (texture_ && upload_) {
            const AVFrame* p = shownFrame_->picture.get();
            SDL_UpdateYUVTexture(texture_, nullptr, p->data[0], p->linesize[0], p->data[1],
                                 p->linesize[1], p->data[2], p->linesize[2]);
            upload_ = false;
        }
        const SDL_FRect dst = pictureRect();
        if (texture_) SDL_RenderCopyF(sdl, texture_, nullptr, &dst);
    }
    if (skip_) canvas.drawImage(skip_->first, skip_->second, 1);
}

// While a film is present every event counts as handled, on the button or off it. Skipping takes
// both a press and a release inside the button.
bool FfmpegVideoPlayer::handlePointer(const PointerEvent& event) {
    if (!decoder_) return false;
    if (!skip_) return true;
    const DrawBox& b = skip_->second;
    const bool inside =
        event.x >= b.x && event.y >= b.y && event.x < b.x + b.w && event.y < b.y + b.h;
    if (event.type == PointerEvent::Type::Down) skipPressed_ = inside;
    if (event.type == PointerEvent::Type::Up) {
        if (skipPressed_ && inside) stop();
        skipPressed_ = false;
    }
    return true;
}

}  // namespace acre
