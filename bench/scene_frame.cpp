// One rendered frame of a scene of 300 or 3,000 objects, all on screen (a third of them texts,
// each its own, one of them a count that changes every frame, the rest an alpha-blended
// picture), headless at 640 x 1136: the toolkit's frame (timers, update, draw, present) against
// a bare SDL program drawing the same picture in the same run, one SDL_RenderCopy a text or
// picture from textures made once. Both are timed in the game thread's CPU time (the
// renderer's own threads are not counted), each starting with the renderer idle. Counters:
// ratio (toolkit over bare), toolkitMs and bareMs a frame, the texts rasterised a frame, and
// the atlas's starts again and pages.
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "HeadlessRenderer.h"
#include "engine/Scheduler.h"
#include "engine/SdlCanvas.h"
#include "platform/Log.h"
#include "platform/Service.h"
#include "ui/GImage.h"
#include "ui/GRoot.h"
#include "ui/GTextField.h"
#include "ui/TweenManager.h"
#include "ui/UIPackage.h"

namespace acre {
namespace {

constexpr float kCellW = 80, kCellH = 30;
constexpr int kColumns = 8, kRows = 37;
constexpr float kPictureW = 80, kPictureH = 60, kPictureAlpha = 0.8f;

// The scene's objects in drawing order: a text or a picture at a place.
struct Thing {
    std::string text;  // empty: the picture
    float x = 0, y = 0;
};

// Cells of 80 x 30 over the whole screen; past the last cell the grid starts again a few
// pixels further, so every object is seen.
std::vector<Thing> sceneOf(int objects) {
    std::vector<Thing> things;
    for (int i = 0; i < objects; ++i) {
        const int cell = i % (kColumns * kRows), layer = i / (kColumns * kRows);
        const int column = cell % kColumns, row = cell / kColumns;
        Thing t;
        if (i % 3 == 0) t.text = "金币 " + std::to_string(i);
        t.x = float(column) * kCellW + float(layer) * 3;
        t.y = float(row) * kCellH + float(layer) * 2;
        things.push_back(std::move(t));
    }
    return things;
}

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The count's text in a frame.
std::string countText(int frame) {
    return "第 " + std::to_string(frame) + " 帧";
}

// The bare program: a texture of its own for each text and one for the picture, made once
// (the count's each frame), and a copy for each object.
class BareScene {
  public:
    BareScene(SDL_Renderer* sdl, const std::vector<Thing>& things, const std::string& picture)
        : sdl_(sdl) {
        TTF_Init();
        font_ = TTF_OpenFont(TextCache::findDefaultFont().c_str(), 24);
        TTF_Font* font = font_;
        if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        SDL_RWops* file = SDL_RWFromFile(picture.c_str(), "rb");
        SurfacePtr coin(file ? IMG_LoadSizedSVG_RW(file, int(kPictureW), int(kPictureH)) : nullptr);
        if (file) SDL_RWclose(file);
        if (coin) picture_.reset(SDL_CreateTextureFromSurface(sdl, coin.get()));
        SDL_SetTextureAlphaMod(picture_.get(), Uint8(std::lround(kPictureAlpha * 255)));
        for (const Thing& t : things) {
            Draw d{picture_.get(), {t.x, t.y, kPictureW, kPictureH}};
            if (!t.text.empty()) {
                SurfacePtr s(font ? TTF_RenderUTF8_Blended(font, t.text.c_str(), {0, 0, 0, 255})
                                  : nullptr);
                if (!s) continue;
                texts_.emplace_back(SDL_CreateTextureFromSurface(sdl, s.get()));
                d = {texts_.back().get(), {t.x, t.y, float(s->w), float(s->h)}};
            }
            draws_.push_back(d);
        }
        ok_ = picture_ && font && !draws_.empty() && !things.front().text.empty();
    }
    ~BareScene() {
        texts_.clear();
        count_.reset();
        if (font_) TTF_CloseFont(font_);
        TTF_Quit();
    }
    bool ok() const { return ok_; }
    void draw(int frame) {
        SurfacePtr s(TTF_RenderUTF8_Blended(font_, countText(frame).c_str(), {0, 0, 0, 255}));
        if (s) {
            count_.reset(SDL_CreateTextureFromSurface(sdl_, s.get()));
            draws_.front().texture = count_.get();
            draws_.front().dst.w = float(s->w);
            draws_.front().dst.h = float(s->h);
        }
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
        for (const Draw& d : draws_) SDL_RenderCopyF(sdl_, d.texture, nullptr, &d.dst);
    }

  private:
    struct Draw {
        SDL_Texture* texture;
        SDL_FRect dst;
    };
    SDL_Renderer* sdl_;
    TTF_Font* font_ = nullptr;
    TexturePtr picture_, count_;
    std::vector<TexturePtr> texts_;
    std::vector<Draw> draws_;
    bool ok_ = false;
};

void BM_SceneFrame(benchmark::State& state) {
    Log::setLevel(LogLevel::Warn);
    UIPackage::addPackage(std::string(ACRE_SOURCE_DIR) + "/tests/ui/packages/Sample");
    const std::string coin = UIPackage::getItemByURL("ui://Sample/coin")->file;
    const std::vector<Thing> things = sceneOf(int(state.range(0)));
    {
        auto renderer = bench::headlessRenderer(state);
        if (!renderer) return;
        SdlCanvas canvas(*renderer);
        BareScene bare(renderer->sdl(), things, coin);
        if (!bare.ok()) {
            state.SkipWithError("no font or picture for the bare program");
            return;
        }
        {
            GRoot root(renderer->designSize());
            auto& field = root.addChild<GComponent>();
            field.setSize(640, 1136);
            for (const Thing& t : things) {
                if (t.text.empty()) {
                    auto& p = field.addChild<GImage>();
                    p.setImage(coin);
                    p.setPosition(t.x, t.y);
                    p.setSize(kPictureW, kPictureH);
                    p.setAlpha(kPictureAlpha);
                } else {
                    auto& text = field.addChild<GTextField>();
                    text.setText(t.text);
                    text.setPosition(t.x, t.y);
                    text.setSize(kCellW, kCellH);
                }
            }
            auto& count = *static_cast<GTextField*>(field.getChildAt(0));
            int frame = 0;
            const auto toolkitFrame = [&] {
                count.setText(countText(frame));
                Service<Scheduler>::get().update(1.0 / 60);
                root.update(1.0 / 60);
                canvas.beginFrame();
                root.draw(canvas);
                canvas.endFrame();
                renderer->present();
            };
            const auto bareFrame = [&] {
                bare.draw(frame++);
                renderer->present();
            };
            // Past the first frames, which make every raster and texture.
            for (int i = 0; i < 3; ++i) toolkitFrame(), bareFrame();
            double toolkit = 0, reference = 0;
            const int rasterised = canvas.texts().stats().rasterised;
            const int resets = canvas.atlas().resets();
            // Each frame starts with the renderer idle, so neither waits for the other's pixels.
            const SDL_Rect one{0, 0, 1, 1};
            const auto timed = [&](const auto& drawFrame) {
                benchmark::DoNotOptimize(renderer->readPixels(&one));
                const double start = threadSeconds();
                drawFrame();
                return threadSeconds() - start;
            };
            for (auto _ : state) {
                toolkit += timed(toolkitFrame);
                reference += timed(bareFrame);
            }
            const auto frames = double(state.iterations());
            state.counters["ratio"] = toolkit / reference;
            state.counters["toolkitMs"] = 1000 * toolkit / frames;
            state.counters["bareMs"] = 1000 * reference / frames;
            state.counters["textsMadePerFrame"] =
                double(canvas.texts().stats().rasterised - rasterised) / frames;
            state.counters["atlasResets"] = canvas.atlas().resets() - resets;
            state.counters["atlasPages"] = canvas.atlas().pages();
            state.SetLabel(renderer->name());
        }
        GObject::destroyRemoved();
    }
    UIPackage::removeAllPackages();
    Service<TweenManager>::reset();
}
BENCHMARK(BM_SceneFrame)
    ->Arg(300)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->Repetitions(5)
    ->ComputeStatistics("min", bench::minimum)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace acre
