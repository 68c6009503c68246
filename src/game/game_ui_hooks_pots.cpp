// GameUI: steps of the turn loop that do nothing yet; the comment at each names
// what fills it.

#include "game/game_ui.h"

// ---- pots and physics ---------------------------------------------------------------
void GameUI::initPots() {}              // filled in with the physics world and pots (init_world, init_pat)
void GameUI::check_drop_into() {}       // filled in with the pot arrivals
void GameUI::updateBoxSprite(float dt) { // filled in with the physics step
    (void)dt;
}
bool GameUI::hasFallingBodies() {       // filled in with the physics world's body list
    return false;
}
void GameUI::Unite_Fall_ball() {}       // filled in with the merge of detached bubbles
void GameUI::AfterUnite_Fall_ball() {}  // filled in with the merge of detached bubbles
void GameUI::showFallingCount() {}      // filled in with the pot panel's counter
void GameUI::stopPotShake() {}          // filled in with the pots' hot phase

