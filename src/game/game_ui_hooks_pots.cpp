// GameUI: steps of the falling bubbles that do nothing yet; the comment at each names
// what fills it. The rest of the pots is game_ui_pots.cpp.

#include "game/game_ui.h"

// ---- pots and physics ---------------------------------------------------------------
void GameUI::batHit(ge::Element* bat, ge::Element* bubble, int batHits) { // filled in with the bats
    (void)bat;
    (void)bubble;
    (void)batHits;
}
