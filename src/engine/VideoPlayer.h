// Plays one film at a time over the running game, in a box of the design surface, with a
// skip button once it is given one. The desktop decodes it (FfmpegVideoPlayer), the browser
// shows a <video> element over the canvas (web/HtmlVideoPlayer); a build without either
// (NoVideoPlayer, the default until the app installs its player) is never available.
//
// What happens to the film comes as events, always on the game thread: Playing when its first
// picture shows, then one of Paused (the app went to the background), Stopped (skipped,
// stopped, or a file that cannot be played) or Completed. A film that has ended keeps its
// last picture until remove().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Canvas.h"
#include "engine/InputEvent.h"
#include "platform/FileSystem.h"
#include "platform/Service.h"

namespace acre {

class VideoPlayer {
  public:
    enum class Event { Playing, Paused, Stopped, Completed };
    // Where the film goes, in design units. The picture keeps its aspect ratio inside `box`;
    // with `backing` the box is painted black behind it first.
    struct Layout {
        DrawBox box;
        bool backing = false;
    };

    virtual ~VideoPlayer() = default;

    virtual bool available() const = 0;
    // The film `name` (as the game names it: "video/reward.mp4") as play() takes it, or empty
    // when there is none: a file found on the search paths.
    virtual std::string locate(const std::string& name) const {
        return Service<FileSystem>::get().fullPathForFilename(name);
    }
    // The screen's size in pixels: the design surface as it is shown.
    virtual SizeF frameSize() const = 0;
    // Starts `path` (a file) in `layout`, replacing a film that is shown. False (logged) when
    // nothing starts; no event comes then.
    virtual bool play(const std::string& path, const Layout& layout,
                      std::function<void(Event)> onEvent) = 0;
    // Shows the skip button, picture `image` in `box` (design units), over the film; a tap
    // on it stops the film.
    virtual void setSkipButton(const std::string& image, const DrawBox& box) = 0;
    // Ends the shown film with Stopped, or (the app leaving) with Paused.
    virtual void stop() = 0;
    virtual void pause() = 0;
    // Takes the film off the screen; no event.
    virtual void remove() = 0;
    // A film is on the screen (playing, or ended and not yet removed).
    virtual bool shown() const = 0;
    // The event that ended the last film (Stopped before any film).
    virtual Event lastEnd() const = 0;
    // How many pictures of films have been shown so far: a frame in which it grows must be
    // drawn.
    virtual uint64_t picturesShown() const { return 0; }

    // Once a frame: moves the film on by `dt` seconds and delivers what happened.
    virtual void update(double /*dt*/) {}
    // Draws the shown film over the scene.
    virtual void draw(Canvas& /*canvas*/) {}
    // A shown film takes every pointer event (its skip button is the only thing to tap).
    virtual bool handlePointer(const PointerEvent& /*event*/) { return shown(); }

    static std::unique_ptr<VideoPlayer> makeDefault();
};

class Renderer;

// This platform's player for films shown on `renderer`. `stepped`: the frames are not real
// time (headless runs): each one shows the film's picture of its time, and films are silent.
std::unique_ptr<VideoPlayer> makeVideoPlayer(Renderer& renderer, bool stepped);

}  // namespace acre
