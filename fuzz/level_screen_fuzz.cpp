// Bytes as a level file, played: the level screen is built from them headless, with the
// real asset pack, exactly as the level-start dialog builds it, and runs a few hundred
// frames while shots are aimed at it through the touch path. Whatever the file says, the
// set-up (the board, the queue, the opening scroll and cut-scene) and the turn loop must
// run without a fault under the sanitizers.
//
// Input: byte 0 picks the level number the file plays as, byte 1 the random seed, byte 2
// the first aim angle and byte 3 the turn between two aims; the rest is the file.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "app/app_manager.h"
#include "app/load_pipeline.h"
#include "data/csv_parser.h"
#include "engine/app/app.h"
#include "engine/assets/asset_files.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/store/key_store.h"
#include "game/game_ui.h"
#include "progress/data_manager.h"

namespace {

/// Frames each input runs: the opening takes about two seconds, the rest is play.
constexpr int kFrames = 420;

void setUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    // Every cut a hostile file provokes is logged; the log is not what is tested here.
    ge::setLogLevel(ge::LogLevel::error);
    ge::AssetFiles::get().setSearchPaths({HEXBREW_ASSET_DIR, HEXBREW_GENERATED_ASSET_DIR});
    ge::KeyStore::installShared(ge::KeyStore::inMemory());
    ge::App& app = ge::App::get();
    app.setFrameSize({622, 1280});
    app.setDesignResolution({720, 1280}, ge::FitPolicy::fixedHeight);
    AppManager::getInstance()->appStart();
    LoadPipeline::get().loadAllNow();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    setUpOnce();
    const int level = 1 + data[0] % 40;  // tutorials, shuffled and unshuffled levels
    const long seed = data[1];
    float angle = 15.0f + static_cast<float>(data[2]) * (150.0f / 255.0f);
    const float turn = 7.0f + static_cast<float>(data[3] % 64);
    const std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);

    ge::App& app = ge::App::get();
    DataManager* dm = DataManager::getInstance();
    dm->setm_propslist(LevelCsvParser::getInstance()->parserCsvText(text));
    GameUI::setRandomSeed(seed);
    ge::Stage* stage = GameUI::scene(level, 0, false, false, false);
    app.runStage(stage);
    bool waiting = false;  // a touch is on its way; the next aim waits for the shot
    for (int frame = 0; frame < kFrames; ++frame) {
        ge::Stage* running = app.runningStage();
        auto* ui = running ? running->childByTagAs<GameUI>(GameUI::kTag) : nullptr;
        const bool accepts = ui && ui->acceptsShot();
        if (waiting) {
            waiting = accepts;
        } else if (accepts) {
            waiting = true;
            const float rad = angle * 3.14159265f / 180.0f;
            const ge::Pt2 from = ui->toWorld(ui->launcherPoint());
            const ge::Pt2 at{from.x + 200.0f * std::cos(rad), from.y + 200.0f * std::sin(rad)};
            ge::Input::get().injectTouch(0, ge::TouchPhase::began, at);
            ge::Input::get().injectTouch(0, ge::TouchPhase::ended, at);
            angle = 15.0f + std::fmod(angle - 15.0f + turn, 150.0f);
        }
        app.tick(ge::App::kTick);
    }
    app.reset();
    GameUI::setRandomSeed(-1);
    return 0;
}
