#pragma once
// A level of any mode in play, built from an inline level text on the fixed clock, with
// helpers to fire a shot from a chosen point and to read the board.
//
// A board line is "type,col,row,attach"; the header is the level file's nine numbers.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "../game/level_test_base.h"
#include "board/algorithm.h"
#include "board/bubble.h"
#include "data/csv_parser.h"
#include "engine/app/app.h"
#include "game/game_ui.h"
#include "game/modes/bat_bubbles.h"
#include "game/modes/bat_control.h"
#include "game/modes/boss_mode.h"
#include "game/modes/gear_rule.h"
#include "game/modes/rescue_mode.h"
#include "game/modes/wheel_mode.h"
#include "game/trace/trace_recorder.h"
#include "progress/data_manager.h"

class ModeLevelTest : public LevelTestBase {
  public:
    static std::string line(int type, int col, int row, int attach = 0) {
        return std::to_string(type) + "," + std::to_string(col) + "," + std::to_string(row) + "," +
               std::to_string(attach) + "\n";
    }

  protected:
    using Cell = GameUI::Cell;
    using Cells = std::set<Cell>;

    void TearDown() override {
        LevelTestBase::TearDown();
        GameUI::setRandomSeed(-1);
    }

    /// Builds the level (its random numbers seeded with `seed`) and runs it until play
    /// starts and the opening scroll is over.
    void load(const std::string& header, const std::string& board, long seed = 5) {
        GameUI::setRandomSeed(seed);
        if (ui) {
            ui->removeFromParent();
            ui.reset();
            h.tick();
        }
        DataManager::getInstance()->setm_propslist(LevelCsvParser::getInstance()->parserCsvText(
            "description\n" + header + "\ntype,col,row,attach\n" + board));
        ui = GameUI::create();
        h.stage()->addChild(ui);
        GameUI* level = ui.get();
        ASSERT_TRUE(ge::App::get().runUntil([level] { return level->m_playing; }, 1200));
        h.seconds(1.5);  // the view scroll and the bats of the start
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

    /// Cell size D.
    float d() const { return ui->m_width / 11; }

    /// The pixel point of a cell in the bubble layer.
    static ge::Pt2 px(Cell c) {
        return Algorithm::Enter_pos_Back_pos(
            {static_cast<float>(c.first), static_cast<float>(c.second)});
    }

    /// Where a cell of the (turned) board stands on the screen.
    ge::Pt2 screenOf(Cell c) const { return ui->m_bubble_layer->toWorld(px(c)); }

    /// Launches the front bubble as `type` from `from` (screen) along `direction`, as a
    /// touch would: the lists of bubbles a shot can touch are refreshed first.
    ge::Shared<Bubble> launch(int type, ge::Pt2 from, ge::Pt2 direction) {
        ui->check_Drops();
        ui->Check_Side_Vt();
        ge::Shared<Bubble> shot = ui->m_shoot_vt.front();
        if (shot->m_type != type) shot->change_type(type);
        ui->m_shoot_color = type;
        shot->stopAllActions();
        // A bubble the queue has not shown yet is not on stage: it flies from the level
        // screen itself.
        if (shot->parent() == nullptr) ui->addChild(shot, 3);
        const ge::Element* parent = shot->parent();
        shot->setPosition(parent->toLocal(from));
        shot->setScale(shot->m_base_scale);
        shot->scheduleUpdate();
        shot->shoot(direction.normalized());
        ui->m_shooting = true;
        ui->m_idle_time = 1;
        return shot;
    }

    /// Launches and runs the frames until the shot is resolved (the after-shot sequence
    /// runs in that frame).
    ge::Shared<Bubble> fire(int type, ge::Pt2 from, ge::Pt2 direction) {
        ge::Shared<Bubble> shot = launch(type, from, direction);
        for (int frame = 0; frame < 240 && ui->m_shooting; ++frame) h.tick();
        EXPECT_FALSE(ui->m_shooting) << "the shot was resolved";
        return shot;
    }

    /// Straight up from below the board, at x = `layerX` of the bubble layer (unturned).
    ge::Shared<Bubble> fireUp(int type, float layerX) {
        return fire(type, ui->m_bubble_layer->toWorld({layerX, -600}), {0, 1});
    }
};
