// The game's only loop. Every frame it takes SDL's events (quit, window size, input for the
// alert overlay or the UI), calls the installed update with the frame's delta time, and draws
// through the installed draw callback with the alert on top, but only when something raised
// Redraw since the last frame drawn: a still screen is neither drawn nor presented. Real time
// runs at up to 60 frames a second with the measured delta, and while nothing is to be drawn
// and the update has no work before its next timer, the loop sleeps in SDL's event wait until
// then or until input comes. Stepping (tests, headless play scripts) advances the installed
// ManualClock by exactly what each frame is given. Headless, frames are drawn only for a
// screenshot, so stepping through an hour of game time is quick. An exception from a callback
// is logged and the loop goes on: none leaves a frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/AlertOverlay.h"
#include "engine/InputEvent.h"
#include "engine/Renderer.h"
#include "engine/SdlCanvas.h"

namespace acre {

class ManualClock;

class FrameLoop {
  public:
    static constexpr double kFrameTime = 1.0 / 60.0;
    // A longer real pause (a debugger, a suspended window) counts as this much.
    static constexpr double kMaxDelta = 0.25;
    // The longest a still screen waits without a frame, so that work nobody announced (a
    // clock the update watches) is never later than this.
    static constexpr double kLongestWait = 0.5;

    // The renderer and the canvas must outlive the loop.
    FrameLoop(Renderer& renderer, SdlCanvas& canvas);

    void setUpdate(std::function<void(double dt)> update) { update_ = std::move(update); }
    void setDraw(std::function<void(Canvas&)> draw) { draw_ = std::move(draw); }
    void setPointerHandler(std::function<void(const PointerEvent&)> h) { pointer_ = std::move(h); }
    void setKeyHandler(std::function<void(const KeyEvent&)> h) { key_ = std::move(h); }
    // Seconds from now until the update next has work (its next timer; 0 while something
    // runs every frame). Without it every frame of run() is run.
    void setNextWork(std::function<double()> secondsUntilWork) {
        nextWork_ = std::move(secondsUntilWork);
    }
    // Work that takes the time a frame leaves (downloads): given the seconds left of 1/60 s
    // (0 when the frame overran) and the seconds the frame's own work took, it returns when it
    // has used what it takes, or at once with false when it has nothing to do. It also runs
    // in slices of a millisecond while an offscreen present waits for the frame before. The
    // desktop's loop only; in the browser the page's own fetches take that time.
    void setSpareTime(std::function<bool(double left, double frameSeconds)> use) {
        spare_ = std::move(use);
    }
    // Called when the app leaves the screen: sent to the background, minimised or hidden (a
    // browser tab that is not shown).
    void setBackgroundHandler(std::function<void()> h) { background_ = std::move(h); }

    AlertOverlay& alert() { return alert_; }

    // Real time until the window closes or quit() is called.
    void run();
    void quit() { quit_ = true; }
    bool quitting() const { return quit_; }

    // Stepping: `frames` frames of exactly kFrameTime each.
    void step(int frames = 1);
    // Stepping through `seconds` in frames of kFrameTime, the last one shorter; the installed
    // ManualClock ends exactly `seconds` later.
    void advance(double seconds);
    // One frame of `dt` seconds; the installed ManualClock moves by `dt` first.
    void stepBy(double dt);

    // Draws a frame now and presents it (headless frames are otherwise drawn only for a shot).
    void draw();
    // Draws a frame now and writes it as a PNG; false (logged) when that fails.
    bool screenshot(const std::string& path);

    // Input from outside SDL (play scripts, tests): the alert takes it first when shown.
    void dispatch(const PointerEvent& event);
    void dispatch(const KeyEvent& event);

    // Runs `once` when the next frame has been drawn and presented (headless: updated).
    void afterNextFrame(std::function<void()> once) { afterFrame_.push_back(std::move(once)); }

    uint64_t frameCount() const { return frames_; }
    // Frames drawn and presented (screenshots included).
    uint64_t drawnCount() const { return drawn_; }
    // Frames run while drawing is off are not drawn: a play script in the browser's page runs
    // many frames within one turn of the page, which shows only the last.
    void setDrawing(bool on) { drawing_ = on; }

  private:
    void frame(double dt);
    void pollEvents();
    void drawFrame();
    // How long the loop may wait for input before the next frame: 0 when something is to be
    // drawn or the update has work.
    double idleSeconds() const;
    ManualClock* manualClock();

    Renderer& renderer_;
    SdlCanvas& canvas_;
    AlertOverlay alert_;
    std::function<void(double)> update_;
    std::function<void(Canvas&)> draw_;
    std::function<void(const PointerEvent&)> pointer_;
    std::function<void(const KeyEvent&)> key_;
    std::function<double()> nextWork_;
    std::function<bool(double, double)> spare_;
    std::function<void()> background_;
    std::vector<std::function<void()>> afterFrame_;
    uint64_t frames_ = 0;
    uint64_t drawn_ = 0;
    // Redraw's generation when the last frame was drawn; none yet.
    uint64_t drawnGeneration_ = ~uint64_t(0);
    bool quit_ = false;
    bool warnedClock_ = false;
    bool drawing_ = true;
};

}  // namespace acre
