// Opening and closing a popup of the game's own packages through the window manager: the
// item is made and bound, placed, added to its layer with the modal layer moved beneath it,
// entered into the stage, then closed at once and destroyed in one frame of the toolkit. Packages
// are loaded and counted before the loop, as they are after a popup's first opening.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/Scheduler.h"
#include "framework/ModalWait.h"
#include "framework/ModuleConfig.h"
#include "framework/manager/UIManager.h"
#include "framework/view/BaseWindow.h"
#include "framework/view/GameScene.h"
#include "platform/Log.h"
#include "platform/Service.h"
#include "ui/GRoot.h"
#include "ui/UIPackage.h"

namespace acre {
namespace {

void BM_OpenCloseWindow(benchmark::State& state) {
    Log::setLevel(LogLevel::Error);  // the screens' classes are not registered here
    const std::filesystem::path res = std::filesystem::path(ACRE_SOURCE_DIR) / "res";
    UIPackage::setResolver([res](const std::string& rel) -> std::optional<std::filesystem::path> {
        if (std::filesystem::exists(res / rel)) return res / rel;
        return std::nullopt;
    });
    GRoot root(SizeF{640, 1136});
    ModalWait::get().setRoot(&root);
    UIManager::get().createScene(root);
    ConfigVO* popup = ModuleConfig::get().entry("Common", "Tanchuang");
    UIManager& ui = UIManager::get();
    ui.openWinView(popup);
    for (int i = 0; i < 3; ++i) {
        Service<Scheduler>::get().update(1.0 / 60);
        root.update(1.0 / 60);
    }
    if (BaseWindow* w = ui.getWinView(popup)) w->close(true);
    for (auto _ : state) {
        ui.openWinView(popup);
        BaseWindow* w = ui.getWinView(popup);
        if (!w) {
            state.SkipWithError("the popup did not open");
            break;
        }
        w->close(true);
        // A frame: the modal layer is re-placed and the closed popup destroyed.
        Service<Scheduler>::get().update(1.0 / 60);
        root.update(1.0 / 60);
    }
    Service<UIManager>::reset();
    UIPackage::removeAllPackages();
}
BENCHMARK(BM_OpenCloseWindow);

}  // namespace
}  // namespace acre
