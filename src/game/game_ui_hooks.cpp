// GameUI: steps of the turn loop owned by other subsystems of the level, not built yet.
//
// Each is called from its place in the loop already and does nothing so far; the comment
// names what fills it. A step that hands over to the next step of a chain (cut-scenes,
// unlock shows, the gathering show) hands over at once until it is filled.

#include "game/game_ui.h"
#include "ui/dialogs/pause_ui.h"
#include "ui/rewards/online_ui.h"

// ---- wheel mode ---------------------------------------------------------------------
void GameUI::init_ghost() {}            // filled in with the wheel and its ghost
void GameUI::ghostHit() {}              // filled in with the wheel ghost ("shouji")
void GameUI::Mouse_rotary(bool dropAfter) { // filled in with the wheel turn
    (void)dropAfter;
}
void GameUI::Check_hitWall() {}         // filled in with the wheel wall check
void GameUI::Check_hitWalls() {}        // filled in with the wheel wall check
void GameUI::Check_Ghost_is_gameover() {} // filled in with the wheel win
void GameUI::ghostFlyAway() {}          // filled in with the wheel win

// ---- boss mode ----------------------------------------------------------------------
void GameUI::init_Boss() {}             // filled in with the bosses
void GameUI::bossEntry() {}             // filled in with the bosses

// ---- rescue mode --------------------------------------------------------------------
void GameUI::init_animal() {}           // filled in with the caged animals
void GameUI::check_animal_drop() {}     // filled in with the caged animals

// ---- bats ---------------------------------------------------------------------------
void GameUI::releaseBat() {}            // filled in with the bats
void GameUI::addBatToPool() {}          // filled in with the bats' pool
void GameUI::Check_Flying_bat() {}      // filled in with the bats
void GameUI::sendBats() {}              // filled in with the bats
void GameUI::clearBatPool() {}          // filled in with the bats' pool

// ---- boosters -----------------------------------------------------------------------
void GameUI::init_Item_ui() {}          // filled in with the booster bar
void GameUI::back_use_item_ball() {}    // filled in with the booster bar
void GameUI::Check_has_guide() {        // filled in with the booster unlock shows
    Ready_game();
}

// ---- pre-level items and magics -----------------------------------------------------
void GameUI::use_lave() {}              // filled in with the lava item
bool GameUI::use_Sparksrain() {         // filled in with the fire-rain magic
    return false;
}
bool GameUI::use_addtenball() {         // filled in with the five extra bubbles
    return false;
}
void GameUI::Cohesion_ball() {          // filled in with the gathering, oracle and aim shows
    startGameBefore();
}
void GameUI::Start_ButterflyElf() {}    // filled in with the butterfly elf
void GameUI::butterflyAfterShot() {}    // filled in with the butterfly elf
void GameUI::add_ball(int count, ge::Pt2 from) { // filled in with the added bubbles
    (void)count;
    (void)from;
}

// ---- shooter panel ------------------------------------------------------------------
void GameUI::shootPanelDone() {}        // filled in with the shooter panel's done flag

// ---- tutorial and windows -----------------------------------------------------------
void GameUI::tutorialCheck() {}         // filled in with the tutorial
void GameUI::openPauseUI() {            // one pause window at a time
    if (!childByName(PauseUI::kName)) addChild(PauseUI::create(), PauseUI::kZOrder);
}
void GameUI::openOnlineUI() {           // the online reward window in its in-game form
    OnLineUI* window = OnLineUI::create();
    window->setGame();
    addChild(window, OnLineUI::kZOrder);
}
