// The bot plays a whole level headless: game frames per second of wall time, with the
// bot's prediction (60 guide traces and board searches per shot) in the loop.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/app_manager.h"
#include "app/load_pipeline.h"
#include "engine/app/app.h"
#include "engine/assets/asset_files.h"
#include "engine/sound/recording_sound.h"
#include "engine/store/key_store.h"
#include "engine/testkit/harness.h"
#include "game/bot/bot.h"
#include "game/game_ui.h"
#include "progress/data_manager.h"

namespace {

// Plays a level through once per benchmark iteration, ticking the app as fast as it will go.
// Start-up and loading happen once, before the loop; each run then sets a seed, reads the level
// into DataManager, builds the scene and attaches a fresh bot as an observer. Frames, shots and
// wins add up over the runs and are divided at the end.
void BM_BotPlaysLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    ge::Harness harness({HEXBREW_ASSET_DIR, HEXBREW_GENERATED_ASSET_DIR});
    ge::KeyStore::installShared(ge::KeyStore::inMemory());
    ge::SoundPort::install(std::make_unique<ge::RecordingSound>());
    ge::App& app = ge::App::get();
    app.setFrameSize({622, 1280});
    app.setDesignResolution({720, 1280}, ge::FitPolicy::fixedHeight);
    AppManager::getInstance()->appStart();
    LoadPipeline::get().loadAllNow();

    long frames = 0, shots = 0, won = 0, runs = 0;
    double seconds = 0;
    for (auto _ : state) {
        GameUI::setRandomSeed(runs + 1);
        DataManager::getInstance()->Readm_propslist(level);
        ge::Stage* stage = GameUI::scene(level, 0, false, false, false);
        app.runStage(stage);
        auto* ui = dynamic_cast<GameUI*>(stage->childByTag(GameUI::kTag));
        if (!ui) {
            state.SkipWithError("the level did not start");
            break;
        }
        Bot bot;
        ui->addObserver(&bot);
        const auto t0 = std::chrono::steady_clock::now();
        long ran = 0;
        // The limit of 50000 frames ends a run whose bot does not finish; its frames still count
        // in the averages.
        for (; ran < 50000 && !bot.finished(); ++ran) {
            bot.beforeTick(*ui);
            app.tick();
        }
        // Only the play loop is in this figure, so frames_per_s leaves out reading the level and
        // building its scene, which the benchmark's own time includes.
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        frames += ran;
        shots += bot.shotsFired();
        won += bot.won() ? 1 : 0;
        ++runs;
        // The bot is a local of this pass, so the screen must let go of it before it goes out of
        // scope.
        ui->removeObserver(&bot);
        app.reset();
    }
    state.counters["frames_per_s"] = benchmark::Counter(seconds > 0 ? static_cast<double>(frames) / seconds : 0);
    state.counters["frames_per_level"] = benchmark::Counter(runs ? static_cast<double>(frames) / runs : 0);
    state.counters["shots_per_level"] = benchmark::Counter(runs ? static_cast<double>(shots) / runs : 0);
    state.counters["won"] = benchmark::Counter(runs ? static_cast<double>(won) / runs : 0);

    GameUI::setRandomSeed(-1);
    AppManager::getInstance()->appEnd();
    AppManager::deleteInstance();
    ge::SoundPort::install(nullptr);
    ge::KeyStore::installShared(nullptr);
}

}  // namespace

BENCHMARK(BM_BotPlaysLevel)->Arg(1)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);
