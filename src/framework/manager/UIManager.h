// The window manager (`UIManage()`): opens and closes the windows described by registry
// entries. It loads the UI packages a window needs (on a later frame when they are not loaded
// yet) and counts their use, creates the window, puts it into its layer of the GameScene,
// keeps single windows single, lets full-screen windows hide the others and keeps the modal
// layer in place as windows come and go. It also carries the launcher's hide-loading callback
// until the main screen takes it.
//
// Open windows are keyed by their entry's URL; an entry with several instances at once (the
// floating tip) is tracked by its latest instance only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/ConfigVO.h"
#include "framework/view/ViewArgs.h"
#include "ui/WeakRef.h"

namespace acre {

class BaseWindow;
class GameScene;
class GObject;

class UIManager {
  public:
    // Open-window states of an entry.
    enum State { Closed = 0, Loading = 1, Open = 2 };

    static UIManager& get();
    static std::unique_ptr<UIManager> makeDefault() { return std::make_unique<UIManager>(); }
    UIManager();

    // Makes the GameScene, init()s with it and puts it under everything else in `root`.
    GameScene& createScene(GComponent& root);
    // Keeps the scene, makes its modal layer (onInit), installs the binding of behaviour
    // classes and opens the main screen (entry MainGame of group Main).
    void init(GameScene& scene);
    GameScene* scene() const;

    // Opens a window of `config` with `args` (see docs/framework.md for the steps). A single
    // entry that is open is shown, brought to the top and updated when `args` differ.
    void openWinView(ConfigVO* config, ViewArgs args = {});
    // Asks the entry's window to close (animated when its entry has `animation`) and forgets
    // the entry at once.
    void closeWinView(ConfigVO* config);
    // Every window reports here when it leaves the stage.
    void onCloseWinView(BaseWindow* view);
    // Closes every window in the scene, topmost first, one a frame; the frame after the last
    // the modal layer is re-placed and `callback` called.
    void closeAllWinView(std::function<void()> callback = {});
    // Closes every window but those of `otherConfig`, one a frame.
    void closeOtherView(const ConfigVO* otherConfig);
    // Hides the other visible open windows (full-screen entries only) and keeps them on the
    // entry's hiddenViews until it closes.
    void hiddenOtherView(ConfigVO* config);

    // The Back key (Escape, the phone's back key, the host's back notification): presses the
    // back button of the topmost window that has one shown, unless a window that holds Back
    // lies above it; with no such window at all it goes to the host (onBackPressed).
    void pressBack();

    BaseWindow* getWinView(const ConfigVO* config) const;
    // The window of the first open entry whose resName is `className`, or null.
    BaseWindow* getViewData(const std::string& className) const;
    bool isWinOpenning(const std::string& resName) const;

    State state(const ConfigVO* config) const;
    int packageCount(const std::string& packageName) const;

    // For play scripts and tests: the windows in the scene's layers, bottom to top (those
    // closing left out), and the topmost of them whose item name is `itemName`.
    std::vector<BaseWindow*> openWindows() const;
    BaseWindow* topWindow(const std::string& itemName) const;

    // Set by GameClient; the main screen takes it, calls it once and clears it.
    std::function<void()> _hideLoadingCallback;

  private:
    struct Record {
        std::string url;
        ConfigVO* entry = nullptr;  // the window registry's: lives as long as it
        State state = Loading;
        WeakRef<GObject> window;
    };

    Record* find(const std::string& url);
    const Record* find(const std::string& url) const;
    void forget(const std::string& url);
    void create(ConfigVO* config, ViewArgs args, double started);
    void release(const ConfigVO& config);
    void closeStep(const ConfigVO* skip, std::function<void()> callback);
    BaseWindow* nextToClose(const ConfigVO* skip) const;
    void nextFrame(std::function<void()> fn);

    std::shared_ptr<const int> alive_;  // owner token of this manager's next-frame calls
    WeakRef<GObject> scene_;
    std::vector<Record> records_;  // in the order opened
    std::map<std::string, int> packageCounts_;
    bool closingAll_ = false;
};

// The global window manager.
UIManager& UIManage();

}  // namespace acre
