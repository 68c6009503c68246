#pragma once
// A classic level in play for the score tests, built from an inline level text on the fixed
// clock: ten shots, two colours, stars at 1000, 2000 and 3000; its target (11 free cells of
// row 0) is out of reach.

#include <gtest/gtest.h>

#include "level_test_base.h"

#include <cstdlib>

#include "data/csv_parser.h"
#include "engine/app/app.h"
#include "engine/rig/rig_library.h"
#include "engine/store/key_store.h"
#include "engine/testkit/harness.h"
#include "game/game_ui.h"
#include "game/score/game_top_ui.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"
#include "progress/ud_manager.h"

class ScoreLevelTest : public LevelTestBase {
  protected:
    static constexpr const char* kLevel =
        "description\n0,10,2,11,1000,2000,3000,0,0\ntype,col,row,attach\n2,5,0,0\n0,6,0,0\n";

    void SetUp() override {
        LevelTestBase::SetUp();
        DataManager* dm = DataManager::getInstance();
        dm->setm_propslist(LevelCsvParser::getInstance()->parserCsvText(kLevel));
        ui = GameUI::create();
        h.stage()->addChild(ui);
        GameUI* layer = ui.get();
        // The opening (scroll and cut-scene) ends in the turn loop.
        ASSERT_TRUE(ge::App::get().runUntil([layer] { return layer->m_playing; }, 60 * 30));
        srand48(11);
    }


    GameTopUI* bar() const { return ui->topBar(); }

};
