// Drawing cost on the desktop backend: one 622 x 1280 frame of the smoke scene with 400
// sprites drawn by SDL's software renderer (the screenshot path; a window's accelerated
// renderer is faster), and the same scene stepped headless on the fixed clock.

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/demo_scene.h"
#include "engine/graph/clipping.h"
#include "engine/graph/stage.h"
#include "engine/sdl/offscreen.h"
#include "engine/testkit/harness.h"

namespace {

constexpr int kSprites = 400;

/// A 40 x 40 tile picture in a directory of its own, removed at exit.
class TileDir {
public:
    TileDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "hexbrew-bench-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data())) return;
        path_ = buf.data();
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
        SDL_Rect inner{2, 2, 36, 36};
        SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, 255, 255, 255, 230));
        IMG_SavePNG(s, (path_ + "/tile.png").c_str());
        SDL_FreeSurface(s);
    }
    ~TileDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

const TileDir& tiles() {
    static TileDir dir;
    return dir;
}

/// The desktop's frame and the smoke scene, moved on so that tiles are mid-turn.
struct Scene {
    explicit Scene(bool pictures) : harness({tiles().path()}) {
        ge::App::get().setFrameSize({622, 1280});
        ge::App::get().setDesignResolution({720, 1280}, ge::FitPolicy::fixedHeight);
        ge::App::get().runStage(ge::makeDemoStage(kSprites, pictures ? "tile.png" : ""));
        ge::App::get().advance(40);
    }
    ge::Stage* stage() const { return ge::App::get().runningStage(); }
    ge::Harness harness;
};

void softwareFrame(benchmark::State& state, bool pictures, bool hole) {
    Scene scene(pictures);
    if (hole) {
        // A dimmed screen with a spotlight, drawn through an offscreen layer.
        ge::ClipNode* clip = ge::ClipNode::create();
        clip->setInverted(true);
        clip->setStencilDisc({311, 640}, 120);
        clip->addChild(ge::ColourLayer::create({0, 0, 0, 153}));
        scene.stage()->addChild(clip, 20);
    }
    ge::OffscreenCanvas canvas(622, 1280);
    if (!canvas.ok()) {
        state.SkipWithError(canvas.error().c_str());
        return;
    }
    for (auto _ : state) {
        canvas.drawFrame(scene.stage());
        benchmark::DoNotOptimize(canvas.pixel(311, 640));
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}

void BM_SoftwareFrame400Pictures(benchmark::State& state) { softwareFrame(state, true, false); }
void BM_SoftwareFrame400Patches(benchmark::State& state) { softwareFrame(state, false, false); }
void BM_SoftwareFrame400PicturesUnderAHole(benchmark::State& state) { softwareFrame(state, true, true); }

void BM_HeadlessTick400Pictures(benchmark::State& state) {
    Scene scene(true);
    for (auto _ : state) ge::App::get().tick(ge::App::kTick);
    state.SetItemsProcessed(state.iterations() * kSprites);
}

BENCHMARK(BM_SoftwareFrame400Pictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareFrame400Patches)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareFrame400PicturesUnderAHole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessTick400Pictures)->Unit(benchmark::kMicrosecond);

}  // namespace
