#pragma once
// A classic level in play built from an inline board, on the fixed clock, and a shot
// fired straight up from below the board at a chosen column.
//
// Level header: classic, 10 shots, two colours, target 11 (out of reach while row 0
// holds a bubble), row offset 0: odd rows are shifted half a cell to the right. A board
// line is "type,col,row,attach".

#include <gtest/gtest.h>

#include "level_test_base.h"

#include <cstdlib>
#include <set>
#include <string>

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

class MatchLevelTest : public LevelTestBase {
  protected:
    using Cell = GameUI::Cell;
    using Cells = std::set<Cell>;



    /// Builds the level from `board` lines and runs it until play and the opening scroll
    /// are over.
    void load(const std::string& board) {
        if (ui) {
            ui->removeFromParent();
            ui.reset();
            h.tick();
        }
        DataManager::getInstance()->setm_propslist(LevelCsvParser::getInstance()->parserCsvText(
            "description\n0,10,2,11,1000,2000,3000,0,0\ntype,col,row,attach\n" + board));
        ui = GameUI::create();
        h.stage()->addChild(ui);
        GameUI* level = ui.get();
        ASSERT_TRUE(ge::App::get().runUntil([level] { return level->m_playing; }, 1200));
        h.seconds(1.5);  // the view scroll of the start
        srand48(11);
    }

    Bubble* at(int col, int row) const {
        auto it = ui->m_bubble_map.find({col, row});
        return it == ui->m_bubble_map.end() ? nullptr : it->second.get();
    }

    Cells boardCells() const {
        Cells out;
        for (const auto& [cell, bubble] : ui->m_bubble_map) out.insert(cell);
        return out;
    }

    static bool played(int tag) { return AudioManager::GetInstance()->handleOf(tag) != AudioManager::kNoHandle; }

    /// Cell size D.
    float d() const { return ui->m_width / 11; }

    /// The pixel point of a cell in the bubble layer.
    static ge::Pt2 px(Cell c) {
        return Algorithm::Enter_pos_Back_pos({static_cast<float>(c.first), static_cast<float>(c.second)});
    }

    /// Launches the front bubble as `type` straight up from below the board at x =
    /// `layerX` (bubble-layer space; from `layerY`), as a touch would: the exposed list is refreshed
    /// first. Returns the shot; the shot is in flight.
    ge::Shared<Bubble> launchUp(int type, float layerX, float layerY = -600) {
        ui->check_Drops();
        ui->Check_Side_Vt();
        ge::Shared<Bubble> shot = ui->m_shoot_vt.front();
        if (shot->m_type != type) shot->change_type(type);
        ui->m_shoot_color = type;
        shot->stopAllActions();
        const ge::Element* parent = shot->parent() != nullptr ? shot->parent() : ui.get();
        const ge::Pt2 world = ui->m_bubble_layer->toWorld({layerX, layerY});
        shot->setPosition(parent->toLocal(world));
        shot->setScale(shot->m_base_scale);
        shot->scheduleUpdate();
        shot->shoot({0, 1});
        ui->m_shooting = true;
        return shot;
    }

    /// Launches and runs the frames until the shot is resolved (the after-shot sequence
    /// runs in that frame).
    ge::Shared<Bubble> fireUp(int type, float layerX) {
        ge::Shared<Bubble> shot = launchUp(type, layerX);
        for (int frame = 0; frame < 120 && ui->m_shooting; ++frame) h.tick();
        EXPECT_FALSE(ui->m_shooting) << "the shot was resolved";
        return shot;
    }

};
