// The frames of a level played by the bot, timed one by one on the thread's own clock
// (what the machine's other work takes from it is not counted): game logic, physics and
// the screens it builds (the bot's own choice of aim, made before each frame, is not
// timed).
// The worst frame is the figure that matters: it includes the frame that decides the
// level and the one that builds its result screen.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>

#include "app/app_manager.h"
#include "app/load_pipeline.h"
#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/store/key_store.h"
#include "engine/testkit/harness.h"
#include "game/bot/bot.h"
#include "game/game_ui.h"
#include "progress/data_manager.h"
#include "ui/game_win_ui.h"

namespace {

/// Microseconds of CPU this thread has used.
double threadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

void BM_LevelFrames(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    ge::setLogLevel(ge::LogLevel::error);
    ge::Harness harness({HEXBREW_ASSET_DIR, HEXBREW_GENERATED_ASSET_DIR});
    ge::KeyStore::installShared(ge::KeyStore::inMemory());
    ge::App& app = ge::App::get();
    app.setFrameSize({622, 1280});
    app.setDesignResolution({720, 1280}, ge::FitPolicy::fixedHeight);
    AppManager::getInstance()->appStart();
    LoadPipeline::get().loadAllNow();

    double worst = 0, total = 0, decidingWorst = 0;
    long frames = 0, runs = 0;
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
        // The level's last frames (its result decided, the bonus run, the result screen)
        // are watched on their own.
        bool decided = false;
        for (long ran = 0; ran < 50000 && !bot.finished(); ++ran) {
            bot.beforeTick(*ui);
            const double t0 = threadMicros();
            app.tick();
            const double us = threadMicros() - t0;
            worst = std::max(worst, us);
            total += us;
            ++frames;
            decided = decided || ui->m_target_done || ui->m_gameOver_shown;
            if (decided) decidingWorst = std::max(decidingWorst, us);
        }
        ++runs;
        ui->removeObserver(&bot);
        // Until the result screen is built and has run a little.
        for (int i = 0; i < 120; ++i) {
            const double t0 = threadMicros();
            app.tick();
            const double us = threadMicros() - t0;
            worst = std::max(worst, us);
            decidingWorst = std::max(decidingWorst, us);
        }
        app.reset();
    }
    state.counters["worst_frame_us"] = worst;
    state.counters["worst_end_frame_us"] = decidingWorst;
    state.counters["mean_frame_us"] = frames ? total / static_cast<double>(frames) : 0;
    state.counters["frames_per_level"] = runs ? static_cast<double>(frames) / static_cast<double>(runs) : 0;

    GameUI::setRandomSeed(-1);
    AppManager::getInstance()->appEnd();
    AppManager::deleteInstance();
    ge::KeyStore::installShared(nullptr);
}

// The win screen alone: made, put on the stage and run for its first frame, as the level
// does at the win hand-over.
void BM_WinScreenBuild(benchmark::State& state) {
    ge::setLogLevel(ge::LogLevel::error);
    ge::Harness harness({HEXBREW_ASSET_DIR, HEXBREW_GENERATED_ASSET_DIR});
    ge::KeyStore::installShared(ge::KeyStore::inMemory());
    ge::App& app = ge::App::get();
    app.setFrameSize({622, 1280});
    app.setDesignResolution({720, 1280}, ge::FitPolicy::fixedHeight);
    AppManager::getInstance()->appStart();
    LoadPipeline::get().loadAllNow();
    DataManager::getInstance()->setCurrLevel(5);
    ge::Stage* stage = harness.stage();
    for (auto _ : state) {
        ge::Shared<GameWinUI> win(GameWinUI::createWin(4200, 3, BubbleNum{}));
        stage->addChild(win);
        app.tick();
        state.PauseTiming();
        win->removeFromParent();
        win.reset();
        app.tick();
        state.ResumeTiming();
    }
    AppManager::getInstance()->appEnd();
    AppManager::deleteInstance();
    ge::KeyStore::installShared(nullptr);
}
BENCHMARK(BM_WinScreenBuild)->Unit(benchmark::kMicrosecond);

}  // namespace

// Early, middle and late levels of the pack; the later ones hold the most special bubbles.
BENCHMARK(BM_LevelFrames)->Arg(20)->Arg(120)->Arg(250)->Unit(benchmark::kMillisecond)->Iterations(3);
