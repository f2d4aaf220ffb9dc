/*
 * Passes film commands to the page's Module.acreVideo object and reads its events back as numbers.
 * play() keeps the layout and handler, and update() then follows changes of the canvas size and
 * hands polled events to the handler. The handler runs only inside update(), and remove() ends the
 * film's state on both sides.
 */
#include "engine/web/HtmlVideoPlayer.h"

#include <emscripten.h>

#include "engine/Redraw.h"
#include "engine/Renderer.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Service.h"

namespace acre {
namespace {

// clang-format off
EM_JS(int, acreVideoPlay, (const char* path, float x, float y, float w, float h, int backing), {
    return Module.acreVideo.play(UTF8ToString(path), x, y, w, h, backing !== 0) ? 1 : 0;
});
EM_JS(void, acreVideoLayout, (float x, float y, float w, float h), {
    Module.acreVideo.layout(x, y, w, h);
});
EM_JS(void, acreVideoSkip, (const char* path, float x, float y, float w, float h), {
    Module.acreVideo.setSkip(UTF8ToString(path), x, y, w, h);
});
EM_JS(void, acreVideoStop, (int code), { Module.acreVideo.stop(code); });
EM_JS(void, acreVideoRemove, (), { Module.acreVideo.remove(); });
// A negative result means nothing is waiting; the others are values of VideoPlayer::Event, so its
// order must match the page's: Playing 0, Paused 1, Stopped 2, Completed 3.
EM_JS(int, acreVideoPoll, (), { return Module.acreVideo.poll(); });
// clang-format on

bool operator!=(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x != b.x || a.y != b.y || a.w != b.w || a.h != b.h;
}

}  // namespace

std::unique_ptr<VideoPlayer> makeVideoPlayer(Renderer& renderer, bool) {
    return std::make_unique<HtmlVideoPlayer>(renderer);
}

HtmlVideoPlayer::~HtmlVideoPlayer() {
    remove();
}

SizeF HtmlVideoPlayer::frameSize() const {
    const SDL_Rect area = renderer_.designRect();
    return {float(area.w), float(area.h)};
}

std::string HtmlVideoPlayer::locate(const std::string& name) const {
    std::string file = VideoPlayer::locate(name);
    // "video/reward.mp4" becomes "res/video/reward.mp4". Nothing checks here that the page has it.
    if (file.empty() && name.starts_with("video/")) return "res/" + name;
    return file;
}

SDL_FRect HtmlVideoPlayer::pixels(const DrawBox& box) const {
    const ViewMapping& m = renderer_.pixelMapping();
    return {m.toSurfaceX(box.x), m.toSurfaceY(box.y), box.w * m.scale, box.h * m.scale};
}

bool HtmlVideoPlayer::play(const std::string& path, const Layout& layout,
                           std::function<void(Event)> onEvent) {
    // Done first, so that a failed start leaves no old film or handler behind.
    remove();
    layout_ = layout;
    placed_ = pixels(layout.box);
    if (!acreVideoPlay(path.c_str(), placed_.x, placed_.y, placed_.w, placed_.h,
                       layout.backing ? 1 : 0))
        return false;
    Log::info("video: playing {}", path);
    shown_ = true;
    ended_ = false;
    onEvent_ = std::move(onEvent);
    return true;
}

void HtmlVideoPlayer::setSkipButton(const std::string& image, const DrawBox& box) {
    // The button belongs to the shown film, so it must be set after play(); remove() forgets it.
    if (!shown_) return;
    std::string file = Service<FileSystem>::get().fullPathForFilename(image);
    if (file.empty()) Log::error("video: no skip button picture {}", image);
    // Kept in design units, so place() can send it again when the canvas changes size.
    skip_.emplace(file, box);
    const SDL_FRect at = pixels(box);
    acreVideoSkip(file.c_str(), at.x, at.y, at.w, at.h);
}

void HtmlVideoPlayer::stop() {
    // Only tells the page. The handler is not called here, and shown_ stays true until remove().
    if (shown_) acreVideoStop(int(Event::Stopped));
}

void HtmlVideoPlayer::pause() {
    if (shown_) acreVideoStop(int(Event::Paused));
}

void HtmlVideoPlayer::remove() {
    if (!shown_) return;
    acreVideoRemove();
    shown_ = false;
    skip_.reset();
    onEvent_ = nullptr;
    Redraw::request();  // what lay under it shows again
}

void HtmlVideoPlayer::place() {
    // The page's size changed: the canvas's pixels follow it.
    const SDL_FRect now = pixels(layout_.box);
    if (!(now != placed_)) return;
    placed_ = now;
    acreVideoLayout(now.x, now.y, now.w, now.h);
    if (skip_) {
        const SDL_FRect at = pixels(skip_->second);
        acreVideoSkip(skip_->first.c_str(), at.x, at.y, at.w, at.h);
    }
}

void HtmlVideoPlayer::update(double) {
    if (!shown_) return;
    place();
    for (int code = acreVideoPoll(); code >= 0 && shown_; code = acreVideoPoll()) {
        const auto event = static_cast<Event>(code);
        // Once a film has ended, its later codes are read and dropped, so the handler gets one
        // ending per film.
        if (ended_) continue;
        if (event != Event::Playing) {
            // Set before the handler runs: it can then read lastEnd(), and a play() inside it
            // resets ended_ without being overwritten here.
            ended_ = true;
            lastEnd_ = event;
        }
        // The handler may remove this film or start the next one.
        if (auto handler = onEvent_) handler(event);
    }
}

}  // namespace acre
