// GameUI: steps of the falling bubbles owned by other subsystems. The rest of the pots
// is game_ui_pots.cpp.

#include "game/game_ui.h"
#include "game/modes/bat_bubbles.h"

// ---- pots and physics ---------------------------------------------------------------
void GameUI::batHit(ge::Element* bat, ge::Element* bubble, int batHits) {
    (void)bubble;
    m_batBubbles->batHit(bat, batHits);
}
