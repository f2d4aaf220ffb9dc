// The acre page: the same Application as the desktop's, set up for the browser. The page's
// script (web/pre.js) has loaded the writable folder from the browser's storage before main()
// runs. The page's size and notch, its own server and its host come from the page (and, for
// tests, a start time and a seed: ?clock=T&seed=N; for a tester, ?record); the frames from its
// animation frames. Entry points for the page: acre_host_answer, acre_run_script, acre_back,
// acre_context_restored, acre_page_resized, acre_recording, acre_file_arrived.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "app/Application.h"
#include "app/ScriptRunner.h"
#include "engine/DesignFit.h"
#include "engine/FrameLoop.h"
#include "engine/InputEvent.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileSound.h"
#include "platform/HostTransport.h"
#include "platform/Service.h"
#include "platform/web/BrowserStorage.h"
#include "platform/web/WebHostTransport.h"

namespace {

std::unique_ptr<acre::Application> app;
// The game's services are in place (its init() succeeded).
bool ready = false;

// clang-format off
// The bands at the top and the bottom of the page that the phone keeps for itself (a notch and
// its status bar; the home bar), in CSS pixels: the page covers the whole screen
// (viewport-fit=cover), so CSS's safe-area insets say how much of it the game should leave
// free; 0 elsewhere.
EM_JS(double, acreSafeInset, (const char* side), {
    const probe = document.createElement("div");
    probe.style.cssText = "position:fixed;visibility:hidden;padding-top:env(safe-area-inset-" +
                          UTF8ToString(side) + ")";
    document.body.appendChild(probe);
    const inset = parseFloat(getComputedStyle(probe).paddingTop) || 0;
    probe.remove();
    return inset;
});
EM_JS(double, acreInnerWidth, (), { return window.innerWidth; });
EM_JS(double, acreInnerHeight, (), { return window.innerHeight; });
// The page's own server: the folder server/ beside the page.
EM_JS(char*, acreServerUrl, (), {
    const text = new URL("server", document.baseURI).href;
    const size = lengthBytesUTF8(text) + 1;
    const buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    return buffer;
});
// A number given in the page's address (?clock=T&seed=N, for tests), or NaN.
EM_JS(double, acrePageNumber, (const char* name), {
    const value = new URLSearchParams(location.search).get(UTF8ToString(name));
    return value === null || value === "" ? NaN : Number(value);
});
// Whether the page's address names a parameter (?record).
EM_JS(bool, acrePageHas, (const char* name), {
    return new URLSearchParams(location.search).has(UTF8ToString(name));
});
// The height of the recorder's bar below the game (web/pre.js shows it with ?record), in CSS
// pixels; 0 without it.
EM_JS(double, acreRecorderBar, (), {
    const bar = document.getElementById("acre-record");
    return bar && !bar.hidden ? bar.getBoundingClientRect().height : 0;
});
// clang-format on

// The game's frame in CSS pixels: the page's size above the home bar (the page puts it at the
// top) and the recorder's bar, narrowed to a portrait phone's shape on a wider screen (the
// page centres it).
struct PageFrame {
    int width, height;
};
PageFrame pageFrame() {
    const double height = acreInnerHeight() - acreSafeInset("bottom") - acreRecorderBar();
    return {static_cast<int>(std::floor(std::min(acreInnerWidth(), height * 640 / 1136))),
            static_cast<int>(std::floor(height))};
}

char* copyOut(const std::string& text) {
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

}  // namespace

extern "C" {

// An answer of the embedding page's host, as a JSON text.
EMSCRIPTEN_KEEPALIVE void acre_host_answer(const char* text) {
    acre::HostTransport::deliverAnswer(text);
}

// Runs play-script lines and gives back what they printed, then the error of a failing line
// (malloc'ed; the page frees it).
EMSCRIPTEN_KEEPALIVE char* acre_run_script(const char* lines) {
    if (!app) return copyOut("error: the game has not started\n");
    std::istringstream script(lines);
    std::ostringstream out;
    acre::ScriptRunner runner(app->loop(), app->root(), acre::Application::openWindows, out, out);
    // The page shows the frame of its next turn; the script's own frames are not drawn.
    app->loop().setDrawing(false);
    runner.run(script);
    app->loop().setDrawing(true);
    return copyOut(out.str());
}

// The canvas has its WebGL context back after losing it (a phone's background tab): the next
// frame makes the renderer and its textures again.
EMSCRIPTEN_KEEPALIVE void acre_context_restored() {
    SDL_Event event{};
    event.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&event);
}

// The page changed size (a turned phone, a resized window): the frame follows it, so that the
// canvas keeps a pixel for each of the screen's. The design size stays; the view is fitted to
// the new frame.
EMSCRIPTEN_KEEPALIVE void acre_page_resized() {
    if (!app) return;
    SDL_Window* window = app->renderer().window();
    const PageFrame frame = pageFrame();
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w != frame.width || h != frame.height) SDL_SetWindowSize(window, frame.width, frame.height);
}

// The recorded session so far as a play script (?record; empty without it), malloc'ed: the
// page frees it.
EMSCRIPTEN_KEEPALIVE char* acre_recording() {
    return copyOut(app ? app->recording() : std::string());
}

// A file of the game's shipped tree that the page fetched after the start (the music, kept out
// of acre.data so the first screen comes sooner) is now in /res, named as the game names it:
// the music that waited for it starts.
EMSCRIPTEN_KEEPALIVE void acre_file_arrived(const char* name) {
    if (ready) acre::Profile::Sound().musicArrived(name);
}

// The browser's own back, as the platform's back key.
EMSCRIPTEN_KEEPALIVE void acre_back() {
    if (app) app->loop().dispatch(acre::KeyEvent{acre::KeyEvent::Key::Back});
}

}  // extern "C"

int main() {
    acre::AppOptions options;
    options.dataDir = "/data";
    const PageFrame frame = pageFrame();
    options.frameWidth = frame.width;
    options.frameHeight = frame.height;
    options.frameGiven = true;
    // The page's notch is the game's notch height, in design units, as a host app reports it
    // (the desktop takes it from ACRE_NOTCH_HEIGHT, which the game reads at its start).
    if (const double top = acreSafeInset("top"); top > 0) {
        const acre::SizeF design = acre::fitDesignSize(options.frameWidth, options.frameHeight);
        const std::string notch = std::to_string(top * design.w / options.frameWidth);
        setenv("ACRE_NOTCH_HEIGHT", notch.c_str(), 1);
    }
    std::unique_ptr<char, void (*)(void*)> server(acreServerUrl(), std::free);
    options.hosts = {server.get()};
    options.resources = server.get();
    // A test's fixed start time and draws, as the desktop's --clock and --seed.
    if (const double clock = acrePageNumber("clock"); std::isfinite(clock)) options.clock = clock;
    if (const double seed = acrePageNumber("seed"); std::isfinite(seed))
        options.seed = static_cast<uint64_t>(seed);
    // A tester's session recorded (?record): the page offers it as a download. The file
    // itself stays in the page's memory.
    if (acrePageHas("record")) options.record = "/tmp/acre-session.play";
    // Without a host app around the page, the simulated host stands in for it.
    const bool hostApp = acre::WebHostTransport::available();
    options.hostApp = hostApp;
    options.hostSim = !hostApp;
    acre::BrowserStorage::watchDatabases();
    app = std::make_unique<acre::Application>(std::move(options));
    if (!app->init()) return 1;
    ready = true;
    // The page fetches the music once the game runs (web/pre.js): the main screen asks for it
    // before it is there.
    acre::Profile::Sound().musicComesLater(acre::ProfileSound::kBackgroundMusic);
    if (hostApp)
        acre::Service<acre::HostTransport>::install(std::make_unique<acre::WebHostTransport>());
    return app->run();
}
