#include "app/Application.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <future>
#include <iostream>

#include <fmt/chrono.h>

#include "app/GameClient.h"
#include "app/HostSimOverlay.h"
#include "app/HostSimulator.h"
#include "app/Launcher.h"
#include "app/ScriptRunner.h"
#include "engine/FrameLoop.h"
#include "engine/Renderer.h"
#include "engine/Scheduler.h"
#include "engine/SdlAudioPlayer.h"
#include "engine/SdlCanvas.h"
#include "engine/VideoPlayer.h"
#include "framework/GameConfig.h"
#include "framework/ModuleConfig.h"
#include "framework/manager/SdkManager.h"
#include "framework/manager/UIManager.h"
#include "framework/view/BaseWindow.h"
#include "model/cfg2profile/Lang.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "platform/Clock.h"
#include "platform/CrashReporter.h"
#include "platform/FileSystem.h"
#include "platform/GameUtils.h"
#include "platform/HostTransport.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Service.h"
#include "ui/GObject.h"
#include "ui/GRoot.h"
#include "ui/TweenManager.h"
#include "ui/UIPackage.h"
#include "view/ViewRegistry.h"

namespace acre {

std::vector<std::pair<std::string, GObject*>> Application::openWindows() {
    std::vector<std::pair<std::string, GObject*>> list;
    for (BaseWindow* w : UIManage().openWindows())
        list.emplace_back(w->configVO() ? w->configVO()->resName : w->name(), w);
    return list;
}

Application::Application(AppOptions options) : options_(std::move(options)) {}

// The UI tree goes before the canvas, and the canvas before the renderer it draws with.
Application::~Application() {
    launcher_.reset();
    if (hostSim_) Service<HostTransport>::reset();
    Service<VideoPlayer>::reset();  // it draws with the renderer
    root_.reset();
    GObject::destroyRemoved();
    loop_.reset();
    canvas_.reset();
    renderer_.reset();
}

std::vector<std::string> Application::resourceFolders() {
    std::vector<std::string> folders{ACRE_GENERATED_RES_DIR};
    const char* shipped = std::getenv("ACRE_RES_DIR");
    folders.emplace_back(shipped && *shipped ? shipped : ACRE_RES_DIR);
    return folders;
}

void Application::initServices() {
    auto& fs = Service<FileSystem>::get();
    if (!options_.dataDir.empty()) fs.setWritablePath(options_.dataDir);
    Log::setFile(fs.getWritablePath() + "acre.log");
    CrashReporter::install(fs.getWritablePath() + "crash");
    fs.setSearchPaths(resourceFolders());
    setResourceFolder(resourceFolders().back());
    if (!options_.hosts.empty()) gameConfig()["HOSTS"] = options_.hosts;
    if (!options_.resources.empty()) gameConfig()["resources"] = options_.resources;
    // Headless runs step frames by hand, so their clock moves only with the frames too.
    const bool stepped = options_.headless || !options_.uiPreview.empty();
    if (options_.clock || stepped) {
        const double start = options_.clock ? *options_.clock : now();
        Service<Clock>::install(std::make_unique<ManualClock>(start));
    }
    if (options_.seed) Service<Random>::get().seed(*options_.seed);
    if (!options_.record.empty()) {
        // A recorded session replays only from the draws it had: it is always seeded.
        const uint64_t seed =
            options_.seed ? *options_.seed : uint64_t(Service<Random>::get().uniform(1, 1 << 30));
        Service<Random>::get().seed(seed);
        // The replay needs the same frame (the design's shape) and the same host.
        const std::string args =
            fmt::format("--frame {}x{}{}", options_.frameWidth, options_.frameHeight,
                        options_.hostSim ? " --host-sim" : "");
        recorder_ = std::make_unique<SessionRecorder>(options_.record, Service<Clock>::get().now(),
                                                      seed, args);
    }

    UIPackage::setResolver([](const std::string& relative) -> std::optional<std::filesystem::path> {
        const std::string found = Service<FileSystem>::get().fullPathForFilename(relative);
        if (found.empty()) return std::nullopt;
        return std::filesystem::path(found);
    });
}

bool Application::init() {
    initServices();
    RendererOptions ro;
    ro.headless = options_.headless || !options_.uiPreview.empty();
    ro.width = options_.frameWidth;
    ro.height = options_.frameHeight;
    ro.fitToDisplay = !options_.frameGiven;
    ro.title = lang().getString("GAME_NAME");
    // SVG rasters: made by the build for the shipped pictures, and kept from earlier runs. The
    // shipped ones are read while the renderer is made.
    std::vector<std::string> rasterFolders;
    for (const std::string& folder : resourceFolders())
        rasterFolders.push_back(folder + "/rasters");
    RasterCache rasters(rasterFolders, Service<FileSystem>::get().getWritablePath() + "rasters");
    rasters.prefetch();
    // The font is looked up (fontconfig reads its whole configuration) and read while the
    // renderer is made, which is most of a start's wait.
#ifdef __EMSCRIPTEN__
    constexpr auto kAside = std::launch::deferred;
#else
    constexpr auto kAside = std::launch::async;
#endif
    std::future<TextCache::FontFile> font = std::async(kAside, TextCache::readDefaultFont);
    renderer_ = Renderer::create(ro);
    if (!renderer_) return false;
    canvas_ = std::make_unique<SdlCanvas>(*renderer_, font.get());
    // Pictures and sounds are named like "image/a.png" or "Sound/beijing.mp3": found on the
    // search paths (a path to an existing file stands for itself).
    const PathResolver resolve = [](const std::string& name) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(name, ec)) return name;
        return Service<FileSystem>::get().fullPathForFilename(name);
    };
    canvas_->setPathResolver(resolve);
    canvas_->images().setRasterCache(std::move(rasters));
    if (auto* audio = dynamic_cast<SdlAudioPlayer*>(&Service<AudioPlayer>::get()))
        audio->setPathResolver(resolve);
    loop_ = std::make_unique<FrameLoop>(*renderer_, *canvas_);
    // Headless runs and play scripts step their frames, faster than real time.
    Service<VideoPlayer>::install(
        makeVideoPlayer(*renderer_, ro.headless || !options_.script.empty()));
    auto video = []() -> VideoPlayer& { return Service<VideoPlayer>::get(); };
    // Leaving the app pauses the film, and so ends it.
    loop_->setBackgroundHandler([video] { video().pause(); });
    // The alert is drawn with the game's popup art, so that even the launcher's alerts (the
    // game's packages are not loaded yet) look like the game's popups.
    loop_->alert().setArt({"ui/Common/img/popup_panel.svg", "ui/Common/img/popup_title.svg",
                           "ui/Common/img/btn_green.svg", "ui/Common/img/btn_yellow.svg"});
    Service<GameUtils>::get().setAlertPresenter(
        [this](const GameUtils::Alert& alert, GameUtils::AlertCallback done) {
            loop_->alert().show(alert.title, alert.message, alert.buttons, std::move(done));
        });
    root_ = std::make_unique<GRoot>(renderer_->designSize());
    if (options_.hostSim) {
        hostSim_ = &Service<HostTransport>::install(std::make_unique<HostSimulator>());
        hostSimOverlay_ = &root_->addChild<HostSimOverlay>(*hostSim_, renderer_->designSize());
    }
    loop_->setUpdate([this, video](double dt) {
        if (hostSim_) {
            hostSim_->update();
            hostSimOverlay_->refresh();
        }
        // Network answers and downloads get a slice of the frame here, and the time the
        // frame leaves (setSpareTime).
        if (launcher_) launcher_->pump(0.002);
        video().update(dt);
        Service<Scheduler>::get().update(dt);
        root_->update(dt);
        Profile::Game().retryFailedSave();
        lastFrameSeconds_ = dt;
    });
    loop_->setNextWork([this, video] {
        // A film shows a new picture every few frames.
        if (video().shown() || Service<TweenManager>::get().busy() ||
            (launcher_ && launcher_->busy()))
            return 0.0;
        double due = Service<Scheduler>::get().secondsUntilDue();
        // The simulated video's countdown shows whole seconds.
        if (const auto left = hostSim_ ? hostSim_->videoSecondsLeft() : std::nullopt)
            due = std::min(due, std::fmod(*left, 1.0));
        return due;
    });
    loop_->setSpareTime([this](double left, double frameSeconds) {
        if (!launcher_ || !launcher_->busy()) return false;
        // Under the loading view only the view itself moves (its bar, status and the wait's
        // spinner): however long its redraw takes, the downloads get at least three times as
        // long, so on a loaded machine the view redraws less often instead of slowing them (with
        // as long again, the redraws took a quarter of a loaded update's time, measured).
        constexpr double kDownloadsPerRedraw = 3;
        const double budget =
            launcher_->started() ? left : std::max(left, kDownloadsPerRedraw * frameSeconds);
        if (budget > 0.0005) launcher_->pump(budget);
        return true;
    });
    loop_->setDraw([this, video](Canvas& canvas) {
        root_->draw(canvas);
        video().draw(canvas);  // over the whole scene, as a phone's player view is
        overlay_.draw(canvas, {lastFrameSeconds_, loop_->drawnCount(), GObject::liveCount(),
                               UIManage().openWindows().size(), canvas_->atlas().fill()});
    });
    loop_->setPointerHandler([this, video](const PointerEvent& e) {
        if (recorder_) recorder_->pointer(e);
        if (!video().handlePointer(e)) root_->dispatch(e);
    });
    loop_->setKeyHandler([this, video](const KeyEvent& e) {
        if (recorder_) recorder_->key(e);
        if (e.key == KeyEvent::Key::Overlay) {
            overlay_.toggle();
            return;
        }
        if (e.key == KeyEvent::Key::Screenshot) {
            saveScreenshot();
            return;
        }
        if (e.key != KeyEvent::Key::Back) {
            root_->dispatch(e);
            return;
        }
        if (video().shown()) return;  // a film holds Back, as a phone's player does
        // The host's own screens are above the game's windows.
        if (!hostSimOverlay_ || !hostSimOverlay_->back()) UIManage().pressBack();
    });
    return true;
}

void Application::saveScreenshot() {
    const auto time = static_cast<std::time_t>(now());
    std::tm local{};
    localtime_r(&time, &local);
    const std::string path = Service<FileSystem>::get().getWritablePath() +
                             fmt::format("screenshot-{:%Y%m%d-%H%M%S}.png", local);
    if (loop_->screenshot(path))
        Log::info("screenshot: {}", path);
    else
        Log::error("screenshot: {} could not be written", path);
}

int Application::runPreview() {
    // Items show pictures and components of other packages by address, so the packages
    // beside the previewed one are loaded too.
    const std::string folder = std::filesystem::path(options_.uiPreview).parent_path().string();
    if (const std::string found = Service<FileSystem>::get().fullPathForFilename(folder);
        !found.empty()) {
        std::error_code ec;
        for (const auto& d :
             std::filesystem::directory_iterator(std::filesystem::path(found).parent_path(), ec))
            if (std::filesystem::exists(d.path() / "package.json", ec))
                UIPackage::addPackage(d.path().string());
    }
    root_->addChild(UIPackage::createFromFolderItem(options_.uiPreview));
    loop_->step();
    if (!loop_->screenshot(options_.shot)) return 1;
    Log::info("preview of {} written to {}", options_.uiPreview, options_.shot);
    return 0;
}

void Application::startGame(std::function<void()> hideLoading) {
    registerViews();
    // A host app, or the simulated one, gets the whole start-up: the main screen initialises it,
    // waits for its answer and loads the record with the host's copy.
    if (hostSim_ || options_.hostApp) gameConfig()["USESDK"] = true;
    ProfileGame& game = Profile::Game();
    game.setSendMessage([](const std::string& record) { sdk().sendMessage(record); });
    game.setShowTips([](const std::string& text) {
        if (ConfigVO* tip = ModuleConfig::get().entry("Common", "Piaozi"))
            UIManage().openWinView(tip, ViewArgs::of(text));
    });
    // Plain GETs for the game (the avatar): "res://NAME" is a shipped resource found on the
    // search paths, everything else goes to the HTTP client. Answers come on a later frame.
    game.setHttpGet([](const std::string& url, ProfileGame::HttpDone done) {
        if (url.rfind("res://", 0) == 0) {
            const std::string path = Service<FileSystem>::get().fullPathForFilename(url.substr(6));
            auto body = path.empty() ? std::nullopt : Service<FileSystem>::get().getContents(path);
            Service<Scheduler>::get().nextFrame({}, [done = std::move(done), body] {
                if (body)
                    done(200, *body);
                else
                    done(404, "");
            });
            return;
        }
        HttpRequest request;
        request.url = url;
        Service<HttpClient>::get().send(
            request, [done = std::move(done)](const HttpResponse& response) {
                done(static_cast<int>(response.status), response.body.value_or(""));
            });
    });
    // The main screen hides the loading view in the frame it is first shown; the view fades
    // out, and the frame it has gone in is the first to show the main screen whole: with
    // --quit-when-shown that frame is the last. The log tells how long a start took.
    auto since = [this] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                         started_)
            .count();
    };
    launcher_->setLoadingGone([this, since] {
        loop_->afterNextFrame([this, since] {
            Log::info("start: the main screen was shown {:.0f} ms after the start, {} frames drawn",
                      since(), loop_->drawnCount());
        });
        if (options_.quitWhenShown) loop_->quit();
    });
    auto shown = [this, since, hide = std::move(hideLoading)] {
        hide();
        loop_->afterNextFrame([this, since] {
            Log::info("start: the main screen was first drawn {:.0f} ms after the start", since());
            canvas_->images().rasterCache().endPrefetch();
        });
    };
    GameClient::start(*root_,
                      DesignSize{static_cast<int>(renderer_->designSize().w),
                                 static_cast<int>(renderer_->designSize().h)},
                      std::move(shown));
}

std::string Application::recording() const {
    return recorder_ ? recorder_->script(Profile::Game().encodeRecord()) : std::string();
}

int Application::run() {
    if (!options_.uiPreview.empty()) return runPreview();
    launcher_ = std::make_unique<Launcher>(
        *root_, [this](std::function<void()> hideLoading) { startGame(std::move(hideLoading)); });
    launcher_->start();
    // The recorded session ends with its record's balances, however the run ends.
    const auto finishRecord = [this] {
        if (recorder_) recorder_->finish(Profile::Game().encodeRecord());
    };
    if (!options_.script.empty()) {
        ScriptRunner runner(*loop_, *root_, openWindows, std::cout, std::cerr);
        const int status = runner.runFile(options_.script);
        finishRecord();
        return status;
    }
    if (options_.headless) {
        loop_->step(10);
        finishRecord();
        return 0;
    }
    loop_->run();
    finishRecord();
    // How still the screen was: benchmarks read this line.
    Log::info("frames: {} run, {} drawn", loop_->frameCount(), loop_->drawnCount());
    return 0;
}

}  // namespace acre
