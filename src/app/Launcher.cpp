/*
 * Takes the program from the loading view to the hand-over. start() wires the hooks and runs the
 * remote configuration, whose follow-up is the updater's check; the startGame hook brings control
 * back here. startGame() tests the game files, then either hands over or stops with an alert, from
 * which fetchAgain() can run the check once more. The callbacks of the alert, the hand-over and
 * the fade hold a weak copy of alive_ and test it before they touch a member, since they may run
 * after the launcher is gone.
 */
#include "app/Launcher.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

#include "app/GameFiles.h"
#include "app/LauncherHooks.h"
#include "app/LauncherTexts.h"
#include "app/RemoteConfig.h"
#include "app/ResourceUpdater.h"
#include "app/VersionCompare.h"
#include "engine/DesignFit.h"
#include "engine/Scheduler.h"
#include "framework/GameConfig.h"
#include "model/cfg2profile/Cfg2Profile.h"
#include "platform/CrashReporter.h"
#include "platform/FileSystem.h"
#include "platform/GameUtils.h"
#include "platform/HttpClient.h"
#include "platform/LauncherBridge.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Service.h"
#include "ui/Action.h"
#include "ui/GProgressBar.h"
#include "ui/GRoot.h"
#include "ui/GTextField.h"
#include "ui/UIPackage.h"

namespace acre {
namespace {

constexpr const char* kResVersionKey = "resversion";

}  // namespace

Launcher::Launcher(GRoot& root, std::function<void(std::function<void()>)> handOver)
    : root_(root), handOver_(std::move(handOver)) {}

Launcher::~Launcher() = default;

void Launcher::start() {
    builtInVersion_ = configString("resversion", "0.0.0.0");
    downloadFolder_ =
        Service<FileSystem>::get().getWritablePath() + "cached_res/" + builtInVersion_ + "/";
    // Comes before the view and the remote configuration, because it settles localVersion_, which
    // the view's label shows and RemoteConfig is given.
    setSearchPaths();
    showLoadingView();

    LauncherHooks hooks;
    std::weak_ptr<const int> alive = alive_;
    hooks.schedule = [alive](double seconds, std::function<void()> call) {
        Service<Scheduler>::get().after(alive, seconds, std::move(call));
    };
    hooks.alert = [](const std::string& message, const std::string& title,
                     const std::vector<std::string>& buttons, std::function<void(int)> pressed) {
        Service<GameUtils>::get().alert(message, title, buttons, std::move(pressed));
    };
    hooks.appIdentity = [] {
        const GameUtils& utils = Service<GameUtils>::get();
        return std::optional<AppIdentity>(
            AppIdentity{utils.getApplicationId(), utils.getVersion()});
    };
    hooks.showStatus = [this](const std::string& text) { showStatus(text); };
    hooks.setProgress = [this](double percent) { setProgress(percent); };
    // On the launcher's own bridge: the game's answer dispatch is not there yet, and
    // these reports get no answer.
    hooks.reportEvent = [](const std::string& code) {
        Service<LauncherBridge>::get().callSdkMethod(
            "callDynamic", {{"dispatchName", "reportMWEvent"}, {"eventCode", code}});
    };
    hooks.startGame = [this] { startGame(); };
    hooks.saveResVersion = [](const std::string& version) {
        Service<Preferences>::get().setString(kResVersionKey, version);
    };
    hooks.keepScreenOn = [] { SDL_DisableScreenSaver(); };
    // The address comes from the server list: only a web page is opened, never a local file
    // or another program's scheme.
    hooks.openUrl = [](const std::string& url) {
        // rfind() from position 0 can match only at the start, so both tests are prefix tests.
        if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
            return Log::error("upgradeUrl \"{}\" is not an http or https address; not opened", url);
        }
        if (SDL_OpenURL(url.c_str()) != 0) Log::error("cannot open {}: {}", url, SDL_GetError());
    };
    hooks.reportError = [](const std::string& error) { CrashReporter::report(error); };
    hooks.exitProcess = [] { std::exit(0); };
    hooks = std::move(hooks).completed();
    // Kept for the broken-file alert, which startGame() raises itself and not through the hooks.
    exitProcess_ = hooks.exitProcess;

    ResourceUpdaterSettings settings;
    settings.downloadFolder = downloadFolder_;
    settings.packageManifestPath = Service<FileSystem>::get().fullPathForFilename("md5all.txt");
    settings.is64Bit = GameUtils::is64bit();
    updater_ = ResourceUpdater::create(settings, hooks);
    // The follow-up holds its own shared pointer to the updater, which therefore lives at least as
    // long as that callback.
    remote_ = RemoteConfig::create(hooks, localVersion_, [u = updater_] { u->check(); });
    // Sent now, so that the first frame's pump can already take the answer: a local server
    // list hands over in that frame, and the main screen is drawn a frame sooner.
    remote_->run();
}

void Launcher::setSearchPaths() {
    FileSystem& fs = Service<FileSystem>::get();
    Preferences& prefs = Service<Preferences>::get();
    localVersion_ = prefs.getString(kResVersionKey, builtInVersion_);
    std::vector<std::string> paths;
    if (configBool("CHECKUPDATE")) {
        if (versionCompareHandle(builtInVersion_, localVersion_) >= 0) {
            localVersion_ = builtInVersion_;
            prefs.remove(kResVersionKey);
        } else {
            paths.push_back(downloadFolder_);
        }
    }
    const std::string branch = configString("BRANCH", "res");
    const std::vector<std::string> shipped = fs.getSearchPaths();
    if (branch != "res") {
        UIPackage::setBranch(branch);
        // For a shipped path A and branch "x" the final order is the download folder if used, A/x,
        // then A: what the branch lacks is found in the shipped folder. The error code keeps a
        // failing folder test from throwing; it then counts as no folder.
        for (const auto& folder : shipped) {
            std::error_code ec;
            if (std::filesystem::is_directory(folder + "/" + branch, ec))
                paths.push_back(folder + "/" + branch);
        }
    }
    // setSearchPaths() is given the whole list, so the shipped paths must be put back at its end.
    paths.insert(paths.end(), shipped.begin(), shipped.end());
    fs.setSearchPaths(paths);
}

void Launcher::showLoadingView() {
    UIPackage::addPackage("ui/Loading");
    auto view = UIPackage::createObject("Loading", "LoadingView");
    view->setSize(root_.width(), root_.height());
    view->setName("LoadingView");  // play scripts reach it as root/LoadingView
    auto* component = dynamic_cast<GComponent*>(view.get());
    if (component) {
        // A stage wider or taller than the design: the sky and the field go on to its edges;
        // the view's own picture keeps its place.
        const float width = std::max(view->width(), static_cast<float>(kDesignWidth));
        if (GObject* fill = component->getChild("fill")) {
            fill->setSize(width, fill->height());
            fill->setVisible(width > kDesignWidth);  // else the picture covers it: no raster
        }
        // The ground reaches from its own top to the view's lower edge: a view 1000 high with the
        // ground at 900 gives 100. The lower bound of 0 covers a view that ends above the ground.
        if (GObject* ground = component->getChild("ground"))
            ground->setSize(width, std::max(0.0f, view->height() - ground->y()));
        if (auto* version = component->getChild<GTextField>("version"))
            version->setText(Service<GameUtils>::get().getVersion() + "_" + localVersion_);
        if (auto* bar = component->getChild<GProgressBar>("progressBar")) {
            bar->setTitleType(GProgressBar::TitleType::None);
            bar->setValue(0);
            // Stays hidden until the first setProgress() shows it.
            bar->setVisible(false);
            // Weak, because the view removes itself after the fade while this launcher may live
            // on.
            bar_ = bar->weak();
            if (auto* title = bar->getChild<GTextField>("title")) {
                title->setText("");
                status_ = title->weak();
            }
        }
    }
    root_.setModalWaitURL("ui://Loading/ModalWaiting");
    root_.showModalWait();
    // Must be taken before the move below, which leaves `view` empty.
    view_ = view->weak();
    root_.addChild(std::move(view));
}

void Launcher::showStatus(const std::string& text) {
    // Once the label is gone the reference gives null, the cast keeps it null, and the text is
    // dropped.
    if (auto* t = dynamic_cast<GTextField*>(status_.get())) t->setText(text);
}

void Launcher::setProgress(double percent) {
    if (auto* bar = dynamic_cast<GProgressBar*>(bar_.get())) {
        bar->setVisible(true);
        bar->setValue(static_cast<float>(percent));
    }
}

void Launcher::pump(double budgetSeconds) {
    Service<HttpClient>::get().pump(budgetSeconds);
    if (updater_) updater_->pump(budgetSeconds);
}

bool Launcher::busy() const {
    return Service<HttpClient>::get().pending() > 0 || (updater_ && updater_->transfersInFlight());
}

void Launcher::startGame() {
    // A second call does nothing after the hand-over or while a broken file holds the start;
    // fetchAgain() clears refused_ to let the next one through.
    if (handedOver_ || refused_) return;
    const std::string offered = configString("resversion", localVersion_);
    const bool updated =
        configBool("CHECKUPDATE") && versionCompareHandle(offered, localVersion_) > 0;
    // The check opens (and keeps) the files the game will read: the downloaded ones first.
    if (updated) {
        FileSystem& fs = Service<FileSystem>::get();
        // After a first update the folder is not yet in the search paths, as setSearchPaths() had
        // no newer record to go by. After fetchAgain() it may already be in front and is not added
        // twice.
        if (fs.getSearchPaths().empty() || fs.getSearchPaths().front() != downloadFolder_)
            fs.addSearchPath(downloadFolder_, true);
    }
    if (const auto broken = GameFiles::firstUnreadable()) {
        // Before the version is recorded: a later update may bring the file whole.
        refused_ = true;
        Log::error("launcher: the game file {} cannot be read; the game does not start", *broken);
        const std::string title = LauncherTexts::get("FILE_BROKEN_TITLE");
        showStatus(title);
        // A download that checked out but cannot be read would stop every start: it can be
        // set aside and fetched again (or the shipped file used). A package is its folder.
        std::string download = *broken;
        // "ui/Bag/a.bin" becomes "ui/Bag", while a name outside ui/ stays whole.
        if (download.rfind("ui/", 0) == 0) download = download.substr(0, download.rfind('/'));
        std::error_code ec;
        const FileSystem& fs = Service<FileSystem>::get();
        // The file counts as a download only if the download folder is searched first and holds
        // it. Otherwise a shipped file is broken, and setting a download aside would change
        // nothing.
        const bool downloaded = !fs.getSearchPaths().empty() &&
                                fs.getSearchPaths().front() == downloadFolder_ &&
                                std::filesystem::exists(downloadFolder_ + download, ec);
        std::vector<std::string> buttons{LauncherTexts::get("EXIT")};
        if (downloaded) buttons.insert(buttons.begin(), LauncherTexts::get("FETCH_AGAIN"));
        std::weak_ptr<const int> alive = alive_;
        Service<GameUtils>::get().alert(
            LauncherTexts::format("FILE_BROKEN_INFO", {*broken}), title, buttons,
            [this, alive, downloaded, download, exit = exitProcess_](int pressed) {
                // The position of the exit button varies: it is button 0 when it stands alone and
                // button 1 behind the fetch button. Hence button 0 means fetching only if
                // `downloaded` is set. `exit` is a copy, so leaving works even when the launcher
                // is gone.
                if (!downloaded || pressed != 0) return exit();
                if (!alive.expired()) fetchAgain(download);
            });
        return;
    }
    // Set before handOver_ runs, so that a startGame() call from within it returns at once.
    handedOver_ = true;
    showStatus(LauncherTexts::get("START_GAME"));
    // With deferred downloads outstanding the version is not recorded here: the next start would
    // take the record as its local version and see nothing newer to fetch.
    if (updated && !updater_->deferredPending())
        Service<Preferences>::get().setString(kResVersionKey, offered);
    std::weak_ptr<const int> alive = alive_;
    handOver_([this, alive] {
        if (!alive.expired()) hideLoading();
    });
}

void Launcher::fetchAgain(const std::string& download) {
    updater_->setAside(download);
    // The tables are read afresh at the next hand-over, from what the check leaves.
    Service<Cfg2Profile>::reset();
    // Must be cleared before check(), which leads back to startGame(); that would return at once
    // while refused_ is set.
    refused_ = false;
    showStatus(LauncherTexts::get("CHECK_UPDATE"));
    updater_->check();
}

void Launcher::hideLoading() {
    root_.closeModalWait();
    if (GObject* view = view_.get()) {
        std::weak_ptr<const int> alive = alive_;
        auto startDeferred = [this, alive] {
            if (!alive.expired() && updater_->deferredPending()) updater_->startDeferred();
        };
        // loadingGone_ is read when the fade ends, so a handler set during the fade is still
        // called.
        auto gone = [this, alive] {
            if (!alive.expired() && loadingGone_) loadingGone_();
        };
        // The steps run in this order: half a second of fading, the deferred downloads, the
        // callback, and last the removal, since the action runs on the very view it removes.
        Action::run(*view, Action::sequence({Action::fadeOut(0.5), Action::callFunc(startDeferred),
                                             Action::callFunc(gone), Action::removeSelf()}));
    } else if (loadingGone_) {
        // With no view left to fade, the callback runs within this call.
        loadingGone_();
    }
}

}  // namespace acre
