// A clean game world for the common popups, widgets and order views: manual clock, seeded
// random, in-memory preferences, a temporary writable folder in front of the shipped
// resources, the generated window registry with its overrides, the game's view classes bound,
// a recording host, the real UI packages, a fresh player record and a GameScene in a
// 640 x 1136 root. Windows are opened through the window manager and tapped as a player
// would tap them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Scheduler.h"
#include "framework/ModalWait.h"
#include "framework/ModuleConfig.h"
#include "framework/ModuleConfigSeting.h"
#include "framework/manager/EventManager.h"
#include "framework/manager/SdkManager.h"
#include "framework/manager/UIManager.h"
#include "framework/view/BaseWindow.h"
#include "framework/view/GameScene.h"
#include "framework/view/ViewBinding.h"
#include "model/cfg2profile/Cfg2Profile.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/HostTransport.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Service.h"
#include "platform/SqlitePreferences.h"
#include "support/GameWorld.h"
#include "support/TableFile.h"
#include "support/TempDir.h"
#include "ui/GRoot.h"
#include "ui/GTextField.h"
#include "ui/TweenManager.h"
#include "ui/UIObjectFactory.h"
#include "ui/UIPackage.h"
#include "view/ViewRegistry.h"

namespace acre::test {

// A host that records every call and answers nothing.
class RecordingHost final : public HostTransport {
  public:
    HostReply call(const std::string& method, const nlohmann::json& args) override {
        calls.push_back({method, args});
        return {};
    }
    std::vector<std::pair<std::string, nlohmann::json>> calls;
};

class CommonViewFixture : public ::testing::Test {
  protected:
    static constexpr double kStart = 1767225600.0;  // 2026-01-01 08:00 in Asia/Shanghai

    void SetUp() override {
        clock = &Service<Clock>::install(std::make_unique<ManualClock>(kStart));
        Service<Random>::get().seed(1);
        Service<Preferences>::install(std::make_unique<SqlitePreferences>(":memory:"));
        Service<FileSystem>::install(std::make_unique<FileSystem>((dir / "writable").string()))
            .setSearchPaths({dir.str(), std::string(ACRE_BINARY_DIR) + "/res",
                             std::string(ACRE_SOURCE_DIR) + "/res"});
        host = &Service<HostTransport>::install(std::make_unique<RecordingHost>());
        resetGameWorld();
        ModuleConfigSeting::init(ModuleConfig::get());
        UIPackage::setResolver([](const std::string& rel) -> std::optional<std::filesystem::path> {
            const std::string found = Service<FileSystem>::get().fullPathForFilename(rel);
            if (found.empty()) return std::nullopt;
            return std::filesystem::path(found);
        });
        registerViews();
        game().setShowTips([](const std::string& text) {
            UIManage().openWinView(entry("Common", "Piaozi"), ViewArgs::of(text));
        });
        root = std::make_unique<GRoot>(SizeF{640, 1136});
        ModalWait::get().setRoot(root.get());
        root->setModalWaitURL("ui://Loading/ModalLayer");
    }
    void TearDown() override {
        root.reset();
        resetGameWorld();
        EXPECT_EQ(GObject::liveCount(), 0u);
        UIPackage::setResolver({});
        Service<HostTransport>::reset();
        Service<FileSystem>::reset();
        Service<Preferences>::reset();
        Service<Random>::reset();
        Service<Clock>::reset();
    }

    // Loads the player record of a player past the tutorial, so that no tutorial layer covers
    // the screen, and makes the scene (which opens the main screen).
    void startGame() {
        game().InitGameData("");
        while (game().IsHaveGuide()) game().UpdateCurGuide();
        scene = &UIManage().createScene(*root);
        frames(2);
    }

    // Puts a table of the test's own in front of the shipped one of that name. Call it before
    // the table is first read.
    void writeTable(const std::string& name, const std::vector<TableColumn>& columns,
                    const std::vector<std::pair<TableNumber, std::vector<TableValue>>>& rows) {
        std::string error;
        ASSERT_TRUE(writeTableFile(dir.path(), name, columns, rows, &error)) << error;
    }

    static ConfigVO* entry(const std::string& pkg, const std::string& name) {
        ConfigVO* e = ModuleConfig::get().entry(pkg, name);
        EXPECT_NE(e, nullptr) << pkg << "/" << name;
        return e;
    }
    // Opens the window `name` of `pkg` with `args` and returns it once it is up.
    template <class T = BaseWindow>
    T* open(const std::string& pkg, const std::string& name, ViewArgs args = {}) {
        UIManage().openWinView(entry(pkg, name), std::move(args));
        frame();
        auto* window = dynamic_cast<T*>(UIManage().topWindow(name));
        EXPECT_NE(window, nullptr) << name << " is not open as its class";
        return window;
    }
    bool isOpen(const std::string& name) { return UIManage().topWindow(name) != nullptr; }
    // Item names of the open windows, bottom to top.
    std::vector<std::string> windowNames() {
        std::vector<std::string> names;
        for (BaseWindow* w : UIManage().openWindows())
            names.push_back(w->configVO() ? w->configVO()->resName : w->name());
        return names;
    }

    // The descendant of `from` along a path of child names ("n2", "n7/title").
    static GObject* at(GComponent* from, const std::string& path) {
        GObject* cur = from;
        size_t start = 0;
        while (cur && start <= path.size()) {
            const size_t slash = path.find('/', start);
            auto* comp = dynamic_cast<GComponent*>(cur);
            cur = comp ? comp->findChild(path.substr(start, slash - start)) : nullptr;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        EXPECT_NE(cur, nullptr) << "no " << path;
        return cur;
    }
    static std::string text(GComponent* from, const std::string& path) {
        auto* field = dynamic_cast<GTextField*>(at(from, path));
        return field ? field->text() : "<no text field " + path + ">";
    }
    // Shown with every parent up to the stage.
    static bool visible(GObject* obj) {
        if (!obj || !obj->onStage()) return false;
        for (GObject* o = obj; o; o = o->parent())
            if (!o->shown()) return false;
        return true;
    }
    // A press and a release at the centre of `obj`, as a player's tap, then one frame.
    void tap(GObject* obj) {
        ASSERT_NE(obj, nullptr);
        const PointF c = obj->localToGlobal({obj->width() / 2, obj->height() / 2});
        root->dispatch(PointerEvent{PointerEvent::Type::Down, c.x, c.y});
        root->dispatch(PointerEvent{PointerEvent::Type::Up, c.x, c.y});
        frame();
    }

    void frame(double dt = 1.0 / 60) {
        clock->advance(dt);
        Service<Scheduler>::get().update(dt);
        root->update(dt);
        GObject::destroyRemoved();
    }
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    // Runs frames for `seconds` (closing animations, transitions).
    void run(double seconds) { frames(static_cast<int>(seconds * 60) + 1); }

    static ProfileGame& game() { return Profile::Game(); }

    TempDir dir;
    ManualClock* clock = nullptr;
    RecordingHost* host = nullptr;
    std::unique_ptr<GRoot> root;
    GameScene* scene = nullptr;
};

}  // namespace acre::test
