// The launcher: the start-up sequence before the game. It sets the search paths (the download
// folder first only when a newer downloaded version is recorded), shows the loading view with
// the version, its status line, progress bar and the modal wait, runs the remote configuration
// and the resource update on later frames, and hands over to the game (startGame), whose main
// screen later calls the hide-loading callback: the view fades out and deferred downloads
// begin. A game file that cannot be read (GameFiles) stops the start before the hand-over
// with an alert that names it; its last button ends the program. When the file is a download,
// the first button fetches the game files again: the download is set aside, its rows removed,
// and the resource check runs again (a fresh download, or the shipped file).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/WeakRef.h"

namespace acre {

class GObject;
class GProgressBar;
class GRoot;
class GTextField;
class RemoteConfig;
class ResourceUpdater;

class Launcher {
  public:
    // `handOver` starts the game with the hide-loading callback it is given. `root` must
    // outlive the launcher, whose loading view is one of its children.
    Launcher(GRoot& root, std::function<void(std::function<void()> hideLoading)> handOver);
    ~Launcher();
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    // Start-up steps up to the loading view; the remote configuration follows next frame.
    void start();
    // The frame's share of network work.
    void pump(double budgetSeconds);
    // Requests or downloads are under way: pump() has work every frame.
    bool busy() const;

    const std::string& localVersion() const { return localVersion_; }
    const std::string& downloadFolder() const { return downloadFolder_; }
    bool started() const { return handedOver_; }
    GObject* loadingView() const { return view_.get(); }
    // Called in the frame the loading view has faded out and leaves the stage: the first frame
    // that shows the main screen whole.
    void setLoadingGone(std::function<void()> gone) { loadingGone_ = std::move(gone); }

    void showStatus(const std::string& text);
    void setProgress(double percent);

  private:
    void setSearchPaths();
    void showLoadingView();
    void startGame();
    void hideLoading();
    void fetchAgain(const std::string& download);

    GRoot& root_;
    std::function<void(std::function<void()>)> handOver_;
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
    std::string builtInVersion_, localVersion_, downloadFolder_;
    bool handedOver_ = false, refused_ = false;
    std::function<void()> exitProcess_;
    std::function<void()> loadingGone_;
    WeakRef<GObject> view_;
    WeakRef<GObject> bar_;
    WeakRef<GObject> status_;
    std::shared_ptr<ResourceUpdater> updater_;
    std::shared_ptr<RemoteConfig> remote_;
};

}  // namespace acre
