/*
 * Opens, tracks and closes windows on the layers of one GameScene. openWinView counts the entry's
 * packages, loads the missing ones and ends in create, which puts the window on its layer and
 * records it; the window's close path leads back to onCloseWinView, which returns the counts and
 * drops the record. Records follow the latest instance of each URL, while openWindows reads the
 * stage itself, so the back button and the bulk close also reach untracked instances. init has to
 * come first, since openings are refused without a scene.
 */
#include "framework/manager/UIManager.h"

#include <algorithm>

#include "engine/Scheduler.h"
#include "framework/ModalWait.h"
#include "framework/ModuleConfig.h"
#include "framework/manager/SdkManager.h"
#include "framework/view/BaseWindow.h"
#include "framework/view/GameScene.h"
#include "framework/view/ViewBinding.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Service.h"
#include "ui/GRoot.h"
#include "ui/UIObjectFactory.h"
#include "ui/UIPackage.h"

namespace acre {
namespace {

// Windows here give way to one another: one brought back hides the rest, and a newly made one
// closes them unless its entry sets hiddenOther.
constexpr int kBgLayer = static_cast<int>(UIVIEWTYPE::BGLAYER);

bool isModalWindow(const ConfigVO& entry) {
    return entry.modal && !entry.fullScreen;
}

}  // namespace

UIManager& UIManager::get() {
    return Service<UIManager>::get();
}

UIManager& UIManage() {
    return UIManager::get();
}

// The token expires with this manager; a package load that ends later sees that and leaves the
// manager alone.
UIManager::UIManager() : alive_(std::make_shared<const int>(0)) {}

GameScene& UIManager::createScene(GComponent& root) {
    std::unique_ptr<GameScene> made = BaseScene::create<GameScene>();
    init(*made);
    return static_cast<GameScene&>(root.addChildAt(std::move(made), 0));
}

void UIManager::init(GameScene& scene) {
    // Set before the main window is requested below, because openWinView gives up when there is no
    // scene. The reference is weak: the scene's parent owns it.
    scene_ = scene.weak();
    scene.onInit();
    UIObjectFactory::setExtensionCreator(&ViewBinding::extensionCreator);
    // Looks the manager up at each press instead of capturing this, so the handler holds no
    // pointer to one particular manager.
    sdk().setBackHandler([] { UIManage().pressBack(); });
    if (ConfigVO* main = ModuleConfig::get().entry("Main", "MainGame")) openWinView(main);
}

GameScene* UIManager::scene() const {
    return static_cast<GameScene*>(scene_.get());
}

// The result points into records_, so it must not be used after forget or an added record; create
// copies the record for that reason.
UIManager::Record* UIManager::find(const std::string& url) {
    auto it = std::find_if(records_.begin(), records_.end(),
                           [&](const Record& r) { return r.url == url; });
    return it == records_.end() ? nullptr : &*it;
}

const UIManager::Record* UIManager::find(const std::string& url) const {
    return const_cast<UIManager*>(this)->find(url);
}

void UIManager::forget(const std::string& url) {
    std::erase_if(records_, [&](const Record& r) { return r.url == url; });
}

void UIManager::nextFrame(std::function<void()> fn) {
    Service<Scheduler>::get().nextFrame(alive_, std::move(fn));
}

void UIManager::openWinView(ConfigVO* config, ViewArgs args) {
    if (!config) {
        Log::error("openWinView: no registry entry given");
        return;
    }
    GameScene* s = scene();
    if (!s) {
        Log::error("openWinView {}/{}: the window manager has no scene yet", config->pkgName,
                   config->resName);
        return;
    }
    // Reusing the window takes no new package counts, because its one close gives back one set.
    if (config->single && find(config->URL)) {
        if (BaseWindow* window = getWinView(config)) {
            window->setVisible(true);
            if (config->layerTag == kBgLayer) {
                s->hiddenLayerOtherView(window, kBgLayer);
            } else {
                if (GComponent* layer = window->parent()) layer->moveToTop(window);
                if (isModalWindow(*config)) s->adjustModalLayer();
            }
            if (!(args == window->args())) window->updateView(args);
            return;
        }
        // Its packages are still loading: a second window is made, as for a new one.
    }

    showModalWait();
    // An existing record keeps its reference to the earlier instance while the new one loads, but
    // isWinOpenning already answers false for it.
    if (Record* r = find(config->URL)) {
        r->state = Loading;
    } else {
        records_.push_back(Record{config->URL, config, Loading, {}});
    }

    std::string loadList;
    for (const std::string& name : config->packageNames) {
        const std::string item = "ui/" + name + ";";
        // release leaves a name in the map at 0, so a package counted before is not requested
        // again while UIPackage still has it. With Main missing and Common loaded, the list
        // becomes "ui/Main;". A name given twice is listed once but counted twice, just as release
        // lowers it twice.
        const bool loaded = packageCounts_.contains(name) && UIPackage::getByName(name);
        if (!loaded && loadList.find(item) == std::string::npos) loadList += item;
        ++packageCounts_[name];
    }

    const double started = now();
    // With nothing to load, the window is on its layer before openWinView returns; otherwise it
    // appears when the load ends. The entry is held by raw pointer meanwhile and must outlive the
    // load.
    if (loadList.empty()) {
        create(config, std::move(args), started);
        return;
    }
    UIPackage::addPackagesAsync(
        loadList, [this, alive = std::weak_ptr<const int>(alive_), config, args = std::move(args),
                   started](const std::vector<UIPackage*>&) {
            if (!alive.expired()) create(config, args, started);
        });
}

void UIManager::create(ConfigVO* config, ViewArgs args, double started) {
    GameScene* s = scene();
    std::unique_ptr<GObject> made = UIPackage::createObjectFromURL(config->URL);
    auto* window = dynamic_cast<BaseWindow*>(made.get());
    if (!s || !window) {
        // Nothing would ever report this window closed: give everything back now.
        Log::error("openWinView {}/{}: {} is not bound as a window; not opened", config->pkgName,
                   config->resName, config->URL);
        release(*config);
        if (Record* r = find(config->URL); r && !r->window) forget(config->URL);
        closeModalWait();
        return;
    }
    // Arguments and close path are in place before the window joins its layer, so whatever runs at
    // that moment can already rely on them.
    window->setArgs(std::move(args));
    // The window reports its close by this path; it knows nothing of the window manager.
    window->setClosePath([](BaseWindow& closed) { UIManager::get().onCloseWinView(&closed); });
    s->addChildToLayer(std::move(made), config->layerTag);
    if (Record* r = find(config->URL)) {
        // The latest instance is the one tracked; re-recorded as the newest open entry.
        Record moved = *r;
        forget(config->URL);
        moved.state = Open;
        moved.window = window->weak();
        records_.push_back(std::move(moved));
    } else {
        // The record is missing when closeWinView dropped it during the package load; the window
        // still opens and is recorded anew.
        records_.push_back(Record{config->URL, config, Open, window->weak()});
    }
    if (config->hiddenOther) {
        hiddenOtherView(config);
    } else if (config->layerTag == kBgLayer) {
        s->closeLayerOtherView(window, kBgLayer);
    }
    closeModalWait();
    Log::info("window {}/{} opened in {:.3f} s", config->pkgName, config->resName, now() - started);
}

// Undoes the counting of one opening: two instances give a count of 2, and closing one leaves 1.
// No package is unloaded here.
void UIManager::release(const ConfigVO& config) {
    for (const std::string& name : config.packageNames) {
        auto it = packageCounts_.find(name);
        if (it != packageCounts_.end() && it->second > 0) --it->second;
    }
}

void UIManager::hiddenOtherView(ConfigVO* config) {
    if (!config || !config->fullScreen) return;
    // Windows already invisible are not listed, so this entry's close will not show what something
    // else hid. If A hid H and B then hides A, B lists A alone; closing B brings back A, and H
    // stays in A's list.
    for (const Record& r : records_) {
        if (r.entry == config || r.state != Open) continue;
        GObject* other = r.window.get();
        if (other && other->visible()) {
            config->hiddenViews.push_back(other->weak());
            other->setVisible(false);
        }
    }
}

void UIManager::closeWinView(ConfigVO* config) {
    if (!config) return;
    if (BaseWindow* window = getWinView(config)) window->close(!config->animation);
    // Forgotten at once, even if a close animation is still running, so the entry reads Closed and
    // can be opened again meanwhile.
    forget(config->URL);
}

void UIManager::onCloseWinView(BaseWindow* view) {
    ConfigVO* entry = view ? view->configVO() : nullptr;
    if (!entry) return;
    if (entry->hiddenOther && !entry->hiddenViews.empty()) {
        // During a bulk close nothing is shown again, so a window waiting for its own turn does
        // not flash up. The list is emptied either way, ready for the next opening.
        if (!closingAll_) {
            for (const WeakRef<GObject>& hidden : entry->hiddenViews) {
                GObject* o = hidden.get();
                if (o && !o->visible() && o->onStage()) o->setVisible(true);
            }
        }
        entry->hiddenViews.clear();
    }
    if (!closingAll_ && isModalWindow(*entry)) {
        // The scene is looked up when the frame comes, as it may be gone by then. A bulk close
        // skips this and adjusts the modal layer once at its end.
        nextFrame([this] {
            if (GameScene* s = scene()) s->adjustModalLayer();
        });
    }
    // Done for each closing instance, tracked or not, since each opening took its own counts.
    release(*entry);
    // Only the instance recorded is forgotten: an older instance of the entry, or one whose
    // close animation ends after the entry was opened again, leaves the new one tracked.
    if (Record* r = find(entry->URL)) {
        GObject* recorded = r->window.get();
        // An Open record whose window no longer exists is dropped too, but a Loading one without a
        // window stays, because its window is still to come.
        if (recorded == view || (r->state == Open && !recorded)) forget(entry->URL);
    }
}

BaseWindow* UIManager::nextToClose(const ConfigVO* skip) const {
    // Windows on the stage, not records: a second instance of an entry, which the records do
    // not track, is closed as well.
    const std::vector<BaseWindow*> all = openWindows();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if ((*it)->configVO() != skip) return *it;
    }
    return nullptr;
}

void UIManager::closeAllWinView(std::function<void()> callback) {
    // A null skip spares nothing, because openWindows lists only windows that have an entry.
    closeStep(nullptr, std::move(callback));
}

void UIManager::closeOtherView(const ConfigVO* otherConfig) {
    closeStep(otherConfig, {});
}

void UIManager::closeStep(const ConfigVO* skip, std::function<void()> callback) {
    closingAll_ = true;
    if (BaseWindow* next = nextToClose(skip)) {
        // As closeWinView, but this very instance (the entry's topmost may be closing already).
        ConfigVO* entry = next->configVO();
        // The entry is fetched beforehand, as the window may not survive its close.
        next->close(!entry->animation);
        forget(entry->URL);
    }
    // One window a frame; the frame after the last one the modal layer is re-placed and the
    // caller told.
    nextFrame([this, skip, callback = std::move(callback)]() mutable {
        // The stage is read again each frame, so windows opened meanwhile are closed too. With
        // three windows, one closes now, one in each of the next two frames, and the callback runs
        // in the third. With none it still waits a frame. Close animations may be unfinished by
        // then.
        if (nextToClose(skip)) {
            closeStep(skip, std::move(callback));
            return;
        }
        closingAll_ = false;
        if (GameScene* s = scene()) s->adjustModalLayer();
        if (callback) callback();
    });
}

BaseWindow* UIManager::getWinView(const ConfigVO* config) const {
    GameScene* s = scene();
    return s ? s->getWindow(config) : nullptr;
}

BaseWindow* UIManager::getViewData(const std::string& className) const {
    // Records run from the oldest opening to the newest, so the first open match decides;
    // topWindow instead picks the topmost on the stage.
    for (const Record& r : records_) {
        if (r.state == Open && r.entry->resName == className) return getWinView(r.entry);
    }
    return nullptr;
}

bool UIManager::isWinOpenning(const std::string& resName) const {
    return std::any_of(records_.begin(), records_.end(), [&](const Record& r) {
        return r.state == Open && r.entry->resName == resName;
    });
}

UIManager::State UIManager::state(const ConfigVO* config) const {
    const Record* r = config ? find(config->URL) : nullptr;
    return r ? r->state : Closed;
}

int UIManager::packageCount(const std::string& packageName) const {
    auto it = packageCounts_.find(packageName);
    return it == packageCounts_.end() ? 0 : it->second;
}

std::vector<BaseWindow*> UIManager::openWindows() const {
    std::vector<BaseWindow*> out;
    GameScene* s = scene();
    if (!s) return out;
    // Layers and their children are taken in ascending order, so callers walk the result backwards
    // to start at the top. Windows already closing are left out, hidden ones are not.
    for (int tag = 0; tag < kLayerCount; ++tag) {
        const GComponent& layer = s->getLayer(tag);
        for (int i = 0; i < layer.numChildren(); ++i) {
            auto* w = dynamic_cast<BaseWindow*>(layer.getChildAt(i));
            if (w && !w->closing() && w->configVO()) out.push_back(w);
        }
    }
    return out;
}

void UIManager::pressBack() {
    const std::vector<BaseWindow*> all = openWindows();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        // A window that holds back swallows the press. One without a back button on show passes it
        // to the window below, so a plain dialog over a window with a button gets that lower
        // button clicked. The host hears of the press when no window takes it.
        if ((*it)->holdsBack()) return;
        GObject* button = (*it)->backButton();
        if (!button || !button->shownOnStage()) continue;
        if (GRoot* stage = button->root()) stage->performClick(*button);
        return;
    }
    sdk().onBackPressed();
}

BaseWindow* UIManager::topWindow(const std::string& itemName) const {
    const std::vector<BaseWindow*> all = openWindows();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if ((*it)->configVO()->resName == itemName) return *it;
    }
    return nullptr;
}

}  // namespace acre
