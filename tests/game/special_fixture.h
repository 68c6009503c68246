#pragma once
// A classic level in play built from an inline board, on the fixed clock, with the
// recording sound port so that a test can ask which effect tags played.
//
// Level header: classic, 10 shots, two colours, an out-of-reach target, row offset 0
// (odd rows are the shifted ones). A board line is "type,col,row,attach".

#include <gtest/gtest.h>

#include "level_test_base.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "board/algorithm.h"
#include "board/bubble.h"
#include "data/csv_parser.h"
#include "engine/app/app.h"
#include "engine/sound/recording_sound.h"
#include "engine/store/key_store.h"
#include "engine/testkit/harness.h"
#include "game/game_ui.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"
#include "progress/ud_manager.h"

class SpecialLevelTest : public LevelTestBase {
  protected:
    using Cell = GameUI::Cell;



    /// Builds the level from `board` lines and runs the opening until play.
    void load(const std::string& board, const std::string& header = "0,10,2,11,1000,2000,3000,0,0") {
        if (ui) {  // a second level in one test replaces the first
            ui->removeFromParent();
            ui.reset();
            h.tick();
        }
        DataManager::getInstance()->setm_propslist(
            LevelCsvParser::getInstance()->parserCsvText("description\n" + header + "\ntype,col,row,attach\n" + board));
        ui = GameUI::create();
        h.stage()->addChild(ui);
        GameUI* level = ui.get();
        ASSERT_TRUE(ge::App::get().runUntil([level] { return level->m_playing; }, 1200));
        srand48(11);
    }

    Bubble* at(int col, int row) const {
        auto it = ui->m_bubble_map.find({col, row});
        return it == ui->m_bubble_map.end() ? nullptr : it->second.get();
    }
    static bool clouded(const Bubble* b) { return b != nullptr && b->childByName("yun") != nullptr; }

    /// The effect of `tag` played since the set-up.
    static bool played(int tag) { return AudioManager::GetInstance()->handleOf(tag) != AudioManager::kNoHandle; }

    /// The cells queued for removal that still name the bubble on the board.
    std::vector<Cell> queuedCells() const {
        std::vector<Cell> out;
        for (const GameUI::EraseRequest& r : ui->m_erasr_vt) out.push_back(r.cell);
        return out;
    }

    /// A bubble of `type` as a flying shot in the level screen at the layer point of `cell`.
    ge::Shared<Bubble> shotAt(int type, ge::Pt2 cell) {
        ge::Shared<Bubble> shot = Bubble::create(BallData(type, ATTACH_NONE, 0, 0));
        ui->addChild(shot, 3);
        shot->setPosition(Algorithm::Enter_pos_Back_pos_with_this(cell, ui->m_bubble_layer.get()));
        return shot;
    }

    /// A shot of `type` that has settled in `cell`: on the layer, in the board map, marked
    /// to pop, and the shot of this turn.
    ge::Shared<Bubble> landShot(int type, Cell cell) {
        ge::Shared<Bubble> shot = Bubble::create(BallData(type, ATTACH_NONE, cell.first, cell.second));
        ui->m_bubble_layer->addChild(shot);
        ui->m_bubble_map[cell] = shot;
        shot->m_can_pop = true;
        shot->m_landed = true;
        ui->m_shoot_ball = shot;
        return shot;
    }

};
