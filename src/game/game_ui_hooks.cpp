// GameUI: steps of the turn loop owned by other subsystems of the level, not built yet.
//
// Each is called from its place in the loop already and does nothing so far; the comment
// names what fills it. A step that hands over to the next step of a chain (cut-scenes,
// unlock shows, the gathering show) hands over at once until it is filled.

#include "game/game_ui.h"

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

// ---- windows ----------------------------------------------------------------------
void GameUI::openPauseUI() {}           // filled in with the pause window (z-order 130)
void GameUI::openOnlineUI() {}          // filled in with the online-reward window (z-order 155)
