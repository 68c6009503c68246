#pragma once
// A level screen in play, built from an inline level text on the fixed clock.

#include <gtest/gtest.h>

#include "level_test_base.h"

#include <cstdlib>
#include <string>

#include "board/bubble.h"
#include "data/csv_parser.h"
#include "engine/app/app.h"
#include "engine/store/key_store.h"
#include "engine/testkit/harness.h"
#include "game/game_ui.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"
#include "progress/ud_manager.h"

class AimLevelTest : public LevelTestBase {
  protected:
    /// A classic level of ten shots and two colours: red at (5, 0), blue at (6, 0); its
    /// target (11 free cells of row 0) is out of reach of these tests.
    static constexpr const char* kLevel =
        "description\n0,10,2,11,1000,2000,3000,0,0\ntype,col,row,attach\n2,5,0,0\n0,6,0,0\n";

    void SetUp() override {
        LevelTestBase::SetUp();
        DataManager* dm = DataManager::getInstance();
        dm->setm_propslist(LevelCsvParser::getInstance()->parserCsvText(kLevel));
        ui = GameUI::create();
        h.stage()->addChild(ui);
        // Opening done (scroll and cut-scene): the turn loop runs.
        ge::App::get().runUntil([this] { return ui->m_playing; }, 600);
        srand48(11);
        ASSERT_TRUE(ui->m_playing);
        ASSERT_TRUE(ui->m_touch_on);
        ASSERT_EQ(ui->m_shoot_vt.size(), 10u);
    }


    Bubble* front() const { return ui->m_shoot_vt.front(); }
    ge::Pt2 launcher() const { return ui->launcherPoint(); }

    /// Press at `at`, let a tick dispatch it, release there, tick again.
    void press(ge::Pt2 at, int id = 0) {
        h.touchDown(at, id);
        h.tick();
        h.touchUp(at, id);
        h.tick();
    }

};
