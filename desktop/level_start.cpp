#include "level_start.h"

#include <cmath>
#include <cstdio>

#include "app/load_pipeline.h"
#include "data/csv_parser.h"
#include "engine/app/app.h"
#include "engine/assets/asset_files.h"
#include "engine/graph/stage.h"
#include "engine/input/input.h"
#include "game/game_ui.h"
#include "options.h"
#include "progress/data_manager.h"

ge::Stage* makeLevelStage(const Options& o, std::string& error) {
    LoadPipeline::get().loadAllNow();
    DataManager* data = DataManager::getInstance();
    int level = static_cast<int>(o.level > 0 ? o.level : o.asLevel);
    if (!o.levelFile.empty()) {
        std::string bytes;
        if (!ge::AssetFiles::readPath(o.levelFile, bytes)) {
            error = "cannot read the level file \"" + o.levelFile + "\"";
            return nullptr;
        }
        data->setm_propslist(LevelCsvParser::getInstance()->parserCsvText(bytes));
    } else {
        data->Readm_propslist(level);
    }
    if (o.seed) GameUI::setRandomSeed(*o.seed);
    return GameUI::scene(level, 0, false, false, false);
}

void ShotDriver::beforeTick() {
    if (done()) return;
    ge::Stage* stage = ge::App::get().runningStage();
    auto* ui = stage ? stage->childByTagAs<GameUI>(GameUI::kTag) : nullptr;
    if (!ui) return;
    bool accepts = ui->acceptsShot();
    if (waitingForShot_) {
        // The last touch has not been taken up yet (or the shot is still flying).
        if (accepts) return;
        waitingForShot_ = false;
        return;
    }
    if (!accepts) return;
    auto [dx, dy] = shots_[next_];
    float len = std::sqrt(dx * dx + dy * dy);
    ge::Pt2 from = ui->toWorld(ui->launcherPoint());
    ge::Pt2 at{from.x + 200.0f * dx / len, from.y + 200.0f * dy / len};
    ge::Input::get().injectTouch(0, ge::TouchPhase::began, at);
    ge::Input::get().injectTouch(0, ge::TouchPhase::ended, at);
    ++next_;
    waitingForShot_ = true;
    std::printf("hexbrew: shot %zu aimed (%g, %g)\n", next_, static_cast<double>(dx), static_cast<double>(dy));
}
