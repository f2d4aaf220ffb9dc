// One frame of the UI toolkit (timers, tweens, transitions, then drawing) for a scene of about
// 300 objects: the sample screen, pictures and texts, a list showing 20 rows and two running
// transitions, drawn into a canvas that only counts calls.
#include <benchmark/benchmark.h>

#include <string>

#include "HeadlessRenderer.h"
#include "engine/Scheduler.h"
#include "engine/SdlCanvas.h"
#include "platform/Service.h"
#include "ui/GImage.h"
#include "ui/GList.h"
#include "ui/GRoot.h"
#include "ui/GTextField.h"
#include "ui/Transition.h"
#include "ui/TweenManager.h"
#include "ui/UIPackage.h"

namespace acre {
namespace {

class CountingCanvas : public Canvas {
  public:
    SizeF designSize() const override { return {640, 1136}; }
    void drawImage(const std::string&, const DrawBox&, float) override { ++calls; }
    std::optional<SizeF> imageSize(const std::string&) override { return SizeF{64, 64}; }
    void fillRect(const DrawBox&, Color, float) override { ++calls; }
    void drawText(const std::string&, const TextStyle&, const DrawBox&, float) override { ++calls; }
    SizeF measureText(const std::string& s, const TextStyle& st, float) override {
        return {s.size() * st.size * 0.5f, st.size};
    }
    void pushClip(const DrawBox&) override { ++calls; }
    void popClip() override {}
    std::string captureBlurred(float) override { return {}; }
    long calls = 0;
};

// The sample screen with a list of 20 visible rows, then pictures and texts up to 300 objects,
// and two looping transitions.
void buildScene(GRoot& root) {
    auto& screen =
        static_cast<GComponent&>(root.addChild(UIPackage::createObject("Sample", "Main")));
    auto* list = screen.getChild<GList>("n7");
    list->setSize(400, 20 * 90 - 10);  // 20 rows of 80 with gaps of 10 in view
    list->setItemRenderer([](int i, GObject& item) {
        static_cast<GComponent&>(item).getChild<GTextField>("n1")->setText(
            "第" + std::to_string(i) + "行");
    });
    list->setNumItems(50);

    auto& field = root.addChild<GComponent>();
    field.setName("field");
    field.setSize(640, 1136);
    const std::string coin = UIPackage::getItemByURL("ui://Sample/coin")->file;
    while (GObject::liveCount() < 300) {
        const int i = static_cast<int>(GObject::liveCount());
        const int column = i % 8, row = i / 8;
        const float x = static_cast<float>(column) * 80, y = static_cast<float>(row) * 30;
        if (i % 3 == 0) {
            auto& t = field.addChild<GTextField>();
            t.setText("金币 " + std::to_string(i));
            t.setPosition(x, y);
            t.setSize(80, 30);
        } else {
            auto& p = field.addChild<GImage>();
            p.setImage(coin);
            p.setPosition(x, y);
            p.setSize(80, 60);
            p.setAlpha(0.8f);
        }
    }
    field.getChildAt(0)->setName("a");
    Transition::Item sway;
    sway.target = "a";
    sway.duration = 1;
    sway.to = {300.f, 300.f};
    field.addTransition(std::make_unique<Transition>(field, "sway", std::vector{sway}))
        .play({}, -1);
    screen.getTransition("t0")->play({}, -1);
}

void BM_UiFrame(benchmark::State& state) {
    UIPackage::addPackage(std::string(ACRE_SOURCE_DIR) + "/tests/ui/packages/Sample");
    {
        GRoot root({640, 1136});
        buildScene(root);
        CountingCanvas canvas;
        for (auto _ : state) {
            Service<Scheduler>::get().update(1.0 / 60);
            root.update(1.0 / 60);
            root.draw(canvas);
        }
        state.counters["objects"] = static_cast<double>(GObject::liveCount());
        state.counters["drawCallsPerFrame"] =
            static_cast<double>(canvas.calls) / static_cast<double>(state.iterations());
    }
    UIPackage::removeAllPackages();
    Service<TweenManager>::reset();
}

// The same frame drawn for real: headless at 640 x 1136 through the renderer SDL gives
// (OpenGL on llvmpipe here), finished with a present.
void BM_UiFrameRendered(benchmark::State& state) {
    UIPackage::addPackage(std::string(ACRE_SOURCE_DIR) + "/tests/ui/packages/Sample");
    {
        auto renderer = bench::headlessRenderer(state);
        if (!renderer) return;
        SdlCanvas canvas(*renderer);
        {
            GRoot root(renderer->designSize());
            buildScene(root);
            for (auto _ : state) {
                Service<Scheduler>::get().update(1.0 / 60);
                root.update(1.0 / 60);
                canvas.beginFrame();
                root.draw(canvas);
                canvas.endFrame();
                renderer->present();
            }
            state.SetLabel(renderer->name());
        }
        GObject::destroyRemoved();
    }
    UIPackage::removeAllPackages();
    Service<TweenManager>::reset();
}
BENCHMARK(BM_UiFrameRendered)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace acre
