// One engine tick of a scene full of sprites with running actions, headless.

#include <benchmark/benchmark.h>

#include "engine/app/app.h"
#include "engine/app/demo_scene.h"
#include "engine/core/log.h"
#include "engine/core/release_pool.h"
#include "engine/graph/picture.h"
#include "engine/motion/action.h"
#include "engine/render/draw_list.h"

namespace {

void BM_TickSpritesWithActions(benchmark::State& state) {
    ge::setLogLevel(ge::LogLevel::error);
    ge::App& app = ge::App::get();
    app.reset();
    app.runStage(ge::makeDemoStage(static_cast<int>(state.range(0))));
    app.advance(2);
    for (auto _ : state) app.tick();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    app.reset();
}
BENCHMARK(BM_TickSpritesWithActions)->Arg(2000);

// The same scene collected into drawing commands (what every drawn frame does first).
void BM_CollectDrawing(benchmark::State& state) {
    ge::setLogLevel(ge::LogLevel::error);
    ge::App& app = ge::App::get();
    app.reset();
    app.runStage(ge::makeDemoStage(static_cast<int>(state.range(0))));
    app.advance(2);
    ge::DrawList list;
    for (auto _ : state) {
        list.clear();
        ge::collectDrawing(app.runningStage(), list);
        benchmark::DoNotOptimize(list.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    app.reset();
}
BENCHMARK(BM_CollectDrawing)->Arg(2000);

}  // namespace
