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
#include "ui/lead_layer.h"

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
    return GameUI::scene(level, o.magic, o.addTen, o.lava, o.butterfly);
}

const char* ShotDriver::refusal(GameUI& ui, ge::Pt2 direction) {
    // The touch would begin and end at `finger`: the level aims only from outside the
    // band around the launcher's height, and a touch below it fires the mirrored way up.
    const ge::Pt2 finger = ui.launcherPoint() + direction * kTouchDistance;
    if (direction.y < 0) return "below the launcher (the level would fire the mirrored way up)";
    if (!ui.outsideLauncherBand(finger)) return "too flat (the touch would fall in the band around the launcher)";
    if (ui.onSwapPicture(finger)) return "on the swap picture (the touch would swap the queue)";
    return nullptr;
}

void ShotDriver::beforeTick() {
    ge::Stage* stage = ge::App::get().runningStage();
    auto* ui = stage ? stage->childByTagAs<GameUI>(GameUI::kTag) : nullptr;
    if (!ui) return;
    // A tutorial is answered as a player would: a cover without a hole goes with one tap
    // (which fires nothing), one with a hole with a tap in the hole, whose shot goes
    // through it before the listed ones.
    if (ui->m_guide_on) {
        if (!tutorialTapped_) {
            ge::Pt2 centre = ui->toWorld({ui->m_width * 0.5f, ui->m_height * 0.5f});
            ge::Input::get().injectTouch(0, ge::TouchPhase::began, centre);
            ge::Input::get().injectTouch(0, ge::TouchPhase::ended, centre);
            tutorialTapped_ = true;
            std::printf("hexbrew: tutorial tapped away\n");
        }
        return;
    }
    bool accepts = ui->acceptsShot();
    LeadLayer* lead = LeadLayer::on(ui);
    if (lead && lead->hasHole()) {
        if (accepts && !tutorialTapped_) {
            ge::Pt2 hole = lead->holeCentre();
            ge::Input::get().injectTouch(0, ge::TouchPhase::began, hole);
            ge::Input::get().injectTouch(0, ge::TouchPhase::ended, hole);
            tutorialTapped_ = true;
            std::printf("hexbrew: tutorial shot aimed through its hole\n");
        }
        return;
    }
    if (waitingForShot_) {
        // The last touch has not been taken up yet (or the shot is still flying).
        if (accepts) return;
        waitingForShot_ = false;
        return;
    }
    if (!accepts) return;
    // Aims the level would not fire as given are reported and skipped, all of those in
    // a row at once, so that the next good one goes in this frame.
    while (!done()) {
        auto [dx, dy] = shots_[next_++];
        float len = aimLength(dx, dy);  // normal and positive: parseShots refused the rest
        const ge::Pt2 direction{dx / len, dy / len};
        if (const char* why = refusal(*ui, direction)) {
            ++refused_;
            std::fprintf(stderr, "hexbrew: aim %zu (%g, %g) refused: %s\n", next_, static_cast<double>(dx),
                         static_cast<double>(dy), why);
            continue;
        }
        ge::Pt2 at = ui->toWorld(ui->launcherPoint() + direction * kTouchDistance);
        ge::Input::get().injectTouch(0, ge::TouchPhase::began, at);
        ge::Input::get().injectTouch(0, ge::TouchPhase::ended, at);
        ++fired_;
        waitingForShot_ = true;
        std::printf("hexbrew: shot %zu aimed (%g, %g)\n", fired_, static_cast<double>(dx), static_cast<double>(dy));
        return;
    }
}

bool LevelWatch::open(const Options& o, std::string& error) {
    if (!o.trace.empty()) {
        file_.open(o.trace, std::ios::out | std::ios::trunc);
        if (!file_) {
            error = "cannot write the trace file \"" + o.trace + "\"";
            return false;
        }
        recorder_ = std::make_unique<TraceRecorder>(file_, o.seed);
    }
    if (o.bot) bot_ = std::make_unique<Bot>(o.botRevive);
    return true;
}

void LevelWatch::beforeTick() {
    ge::Stage* stage = ge::App::get().runningStage();
    auto* ui = stage ? stage->childByTagAs<GameUI>(GameUI::kTag) : nullptr;
    std::uint64_t serial = ui ? ui->serial() : 0;
    if (serial != watched_) {
        // A new level screen (or none): the observers follow it. The old one is gone
        // with its stage, so there is nothing to detach from.
        watched_ = serial;
        if (ui && recorder_) ui->addObserver(recorder_.get());
        if (ui && bot_) ui->addObserver(bot_.get());
    }
    if (!ui) return;
    score_ = ui->m_score;
    stars_ = ui->m_star_num;
    if (bot_) bot_->beforeTick(*ui);
}

void LevelWatch::finish() {
    ge::Stage* stage = ge::App::get().runningStage();
    auto* ui = stage ? stage->childByTagAs<GameUI>(GameUI::kTag) : nullptr;
    if (ui && recorder_ && ui->serial() == watched_) recorder_->onRunEnd(*ui);
}

std::string LevelWatch::report(long level) const {
    const char* outcome = !bot_ || !bot_->finished() ? "unfinished" : bot_->won() ? "won" : "lost";
    char line[160];
    std::snprintf(line, sizeof line, "level %ld %s score %d stars %d shots %d", level, outcome,
                  done() ? bot_->score() : score_, done() ? bot_->stars() : stars_,
                  bot_ ? bot_->shotsFired() : 0);
    return line;
}
