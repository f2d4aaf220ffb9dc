// The running program: the platform services as the command line sets them, the engine (a
// window, or offscreen when headless), the UI root, and the frame. main() makes one and runs
// it; play scripts and the package preview drive the same object.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/AppOptions.h"
#include "app/DevOverlay.h"
#include "app/SessionRecorder.h"

namespace acre {

class FrameLoop;
class GObject;
class HostSimOverlay;
class HostSimulator;
class Launcher;
class GRoot;
class Renderer;
class SdlCanvas;

class Application {
  public:
    explicit Application(AppOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Sets up services and the engine; false (logged) when there is no window to be had.
    bool init();
    // Runs what the options ask for; the process exit status.
    int run();

    FrameLoop& loop() { return *loop_; }
    Renderer& renderer() { return *renderer_; }
    GRoot& root() { return *root_; }
    Launcher* launcher() { return launcher_.get(); }
    const AppOptions& options() const { return options_; }
    // The recorded session so far as a play script, the record's checks at its end; empty
    // without --record (the page downloads it).
    std::string recording() const;

    // The folders searched for resources, first hit wins: the generated resources of the
    // build (compiled tables) and the shipped res/ folder; ACRE_RES_DIR overrides the latter.
    static std::vector<std::string> resourceFolders();
    // The open windows as play scripts name them: item name, bottom to top.
    static std::vector<std::pair<std::string, GObject*>> openWindows();

  private:
    void initServices();
    int runPreview();
    // The hand-over to the game: the screens' classes, the player record's outward calls,
    // and GameClient's bootstrap with the layered scene.
    void startGame(std::function<void()> hideLoading);
    // F12: the frame as a PNG in the data folder, named by the local time.
    void saveScreenshot();

    AppOptions options_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<SdlCanvas> canvas_;
    std::unique_ptr<FrameLoop> loop_;
    std::unique_ptr<GRoot> root_;
    std::unique_ptr<Launcher> launcher_;
    std::unique_ptr<SessionRecorder> recorder_;  // --record
    HostSimulator* hostSim_ = nullptr;           // with --host-sim; owned by Service<HostTransport>
    HostSimOverlay* hostSimOverlay_ = nullptr;   // owned by the root
    DevOverlay overlay_;                         // F3
    double lastFrameSeconds_ = 0;
};

}  // namespace acre
