/*
 * Runs single frames for stepping and real time alike, and takes their input. A frame handles the
 * waiting SDL events first, so the update already sees their effect, then updates, draws if the
 * Redraw generation differs from the one last drawn, and ends with the one-shot work queued for
 * it. When stepping, the manual clock is moved before the frame runs, so callbacks read the new
 * time. Installed callbacks run through one wrapper that logs what they throw, so a failing update
 * does not stop the drawing after it.
 */
#include "engine/FrameLoop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/InputMapper.h"
#include "engine/Redraw.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Service.h"

namespace acre {
namespace {

template <class F>
void guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::error("frame: {} failed: {}", what, e.what());
    } catch (...) {
        Log::error("frame: {} failed with an unknown exception", what);
    }
}

}  // namespace

FrameLoop::FrameLoop(Renderer& renderer, SdlCanvas& canvas)
    : renderer_(renderer), canvas_(canvas), alert_(canvas) {}

void FrameLoop::step(int frames) {
    for (int i = 0; i < frames; ++i) stepBy(kFrameTime);
}

void FrameLoop::advance(double seconds) {
    // Written as a negation so that NaN returns here too.
    if (!(seconds > 0)) return;  // time never runs backwards
    // Each frame puts the clock at start + its share, so rounding never adds up over an hour.
    ManualClock* manual = manualClock();
    const double start = manual ? manual->now() : 0;
    // The small addend keeps a quotient that rounds to just under a whole number from losing a
    // frame: 0.05 s must give 3 frames, not 2 and a long rest.
    const auto whole = static_cast<int64_t>(std::floor(seconds / kFrameTime + 1e-9));
    for (int64_t i = 1; i <= whole; ++i) {
        if (manual) manual->set(start + double(i) * kFrameTime);
        frame(kFrameTime);
    }
    const double rest = seconds - double(whole) * kFrameTime;
    // For 0.04 s, two whole frames leave a rest of about 0.0067 s, which gets a shorter frame. A
    // rest that is only rounding error gets none; the clock is just set to the exact end.
    if (rest > 1e-9) {
        if (manual) manual->set(start + seconds);
        frame(rest);
    } else if (manual) {
        manual->set(start + seconds);
    }
}

void FrameLoop::stepBy(double dt) {
    if (ManualClock* manual = manualClock()) manual->advance(dt);
    frame(dt);
}

ManualClock* FrameLoop::manualClock() {
    auto* manual = dynamic_cast<ManualClock*>(&Service<Clock>::get());
    if (!manual && !warnedClock_) {
        warnedClock_ = true;
        Log::warn("frame: stepping without a ManualClock installed; the clock keeps real time");
    }
    return manual;
}

void FrameLoop::frame(double dt) {
    ++frames_;
    pollEvents();
    if (update_) guarded("update", [&] { update_(dt); });
    if (!renderer_.headless() && drawing_ && Redraw::generation() != drawnGeneration_) {
        drawFrame();
        // Downloads go on while the frame before is rasterised.
        renderer_.present([this] { return spare_ && spare_(0.001, 0); });
    } else if (!renderer_.headless() && drawing_) {
        canvas_.stillFrame();
    }
    // The list is swapped for an empty one before it runs, so work that queues more work neither
    // disturbs this iteration nor runs before the next frame.
    for (auto& once : std::exchange(afterFrame_, {})) guarded("after the frame", once);
}

double FrameLoop::idleSeconds() const {
    // Without a next-work callback the answer is 0, which keeps the loop at its frame rate. An
    // overdue timer (-0.2) also gives 0, and one 3 s away gives 0.5.
    if (Redraw::generation() != drawnGeneration_ || !nextWork_) return 0;
    return std::clamp(nextWork_(), 0.0, kLongestWait);
}

void FrameLoop::drawFrame() {
    // What changes while it draws (a text measured to size) is drawn by the next frame.
    drawnGeneration_ = Redraw::generation();
    ++drawn_;
    canvas_.beginFrame();
    if (draw_) guarded("draw", [&] { draw_(canvas_); });
    guarded("alert", [&] { alert_.draw(); });
    canvas_.endFrame();
}

void FrameLoop::draw() {
    drawFrame();
    renderer_.present();
}

bool FrameLoop::screenshot(const std::string& path) {
    drawFrame();
    const bool ok = renderer_.saveScreenshot(path);
    renderer_.present();
    return ok;
}

void FrameLoop::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            quit_ = true;
            continue;
        }
        // No `continue` here: a minimised or hidden window must still reach the window-event
        // branch below.
        if (event.type == SDL_APP_WILLENTERBACKGROUND ||
            (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                                               event.window.event == SDL_WINDOWEVENT_HIDDEN))) {
            if (background_) guarded("going to the background", background_);
        }
        if (event.type == SDL_WINDOWEVENT) {
            // Resized, shown again, uncovered: what the window shows may be gone.
            Redraw::request();
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) renderer_.updateMapping();
            continue;
        }
        if (event.type == SDL_RENDER_TARGETS_RESET) {
            Redraw::request();
            continue;
        }
        if (event.type == SDL_RENDER_DEVICE_RESET) {
            Redraw::request();
            // Every texture went with the device (a browser tab in the background, a driver
            // reset): the canvas makes them again from their files as it draws.
            Log::warn("frame: the graphics device was lost; the renderer is made again");
            if (!canvas_.resetDevice()) Log::error("frame: no renderer after the device was lost");
            continue;
        }
        // Built anew for each event, so a click that follows a resize in the same poll uses the
        // updated mapping.
        const InputMapper mapper(renderer_.windowMapping(), renderer_.windowSize());
        if (auto input = mapper.map(event)) {
            std::visit([this](const auto& e) { dispatch(e); }, *input);
        }
    }
}

void FrameLoop::dispatch(const PointerEvent& event) {
    guarded("pointer input", [&] {
        // Input the alert takes never reaches the installed handler.
        if (!alert_.handlePointer(event) && pointer_) pointer_(event);
    });
}

void FrameLoop::dispatch(const KeyEvent& event) {
    guarded("key input", [&] {
        if (!alert_.handleKey(event) && key_) key_(event);
    });
}

}  // namespace acre
