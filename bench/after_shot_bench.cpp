// The after-shot sequence of the level screen on a full board (11 columns, 14 rows):
// erase queue, hang search, exposure search, colour correction, combo and target check.

#include <benchmark/benchmark.h>

#include <string>

#include "app/app_manager.h"
#include "data/csv_parser.h"
#include "engine/app/app.h"
#include "engine/assets/asset_files.h"
#include "engine/core/log.h"
#include "engine/sound/recording_sound.h"
#include "engine/store/key_store.h"
#include "game/game_ui.h"
#include "progress/data_manager.h"

namespace {

// Writes a level as CSV text, starts it on the real level screen and times the check that follows
// a shot, again and again on that one screen. The text passes through the level parser into
// DataManager, which is filled before the scene is made. The loop plays no shot: it sets the
// landing flags by hand and calls the check directly, with a tick between passes kept off the
// clock.
std::string fullBoard() {
    std::string text = "full board,,,,,,,,\n0,60,5,11,1000,2000,3000,0,0\ntype,col,row,attach,,,,,\n";
    for (int row = 0; row < 14; ++row) {
        // Odd rows are one bubble shorter, so 14 rows give 7 * 11 + 7 * 10 = 147 bubble lines.
        int cells = row % 2 ? 10 : 11;
        for (int col = 0; col < cells; ++col)
            text += std::to_string((col / 2 + row) % 5) + "," + std::to_string(col) + "," + std::to_string(row) +
                    ",0,,,,,\n";
    }
    return text;
}

void BM_AfterShotOnAFullBoard(benchmark::State& state) {
    ge::setLogLevel(ge::LogLevel::error);
    ge::App& app = ge::App::get();
    app.reset();
    ge::AssetFiles::get().setSearchPaths({HEXBREW_ASSET_DIR, HEXBREW_GENERATED_ASSET_DIR});
    ge::KeyStore::installShared(ge::KeyStore::inMemory());
    ge::SoundPort::install(std::make_unique<ge::RecordingSound>());
    app.setFrameSize({720, 1280});
    app.setDesignResolution({720, 1280}, ge::FitPolicy::fixedHeight);
    AppManager::getInstance()->appStart();
    GameUI::setRandomSeed(7);
    DataManager::getInstance()->setm_propslist(LevelCsvParser::getInstance()->parserCsvText(fullBoard()));
    ge::Stage* stage = GameUI::scene(30, 0, false, false, false);
    app.runStage(stage);
    auto* ui = dynamic_cast<GameUI*>(stage->childByTag(GameUI::kTag));
    app.runUntil([ui] { return ui->m_playing; }, 2000);
    // Taken before the loop, so the counter shows the board as it started.
    std::size_t bubbles = ui->m_bubble_map.size();
    for (auto _ : state) {
        // Set again on each pass, so the check begins as if a shot had just landed.
        ui->m_shot_landing = true;
        ui->m_shooting = false;
        ui->Check_After_shoot();
        state.PauseTiming();
        app.tick();  // let the queued view scroll and effects run, outside the measure
        state.ResumeTiming();
    }
    state.counters["bubbles"] = static_cast<double>(bubbles);
    app.reset();
    AppManager::getInstance()->appEnd();
    AppManager::deleteInstance();
    ge::SoundPort::install(nullptr);
    ge::KeyStore::installShared(nullptr);
}
BENCHMARK(BM_AfterShotOnAFullBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
