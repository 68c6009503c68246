// GameUI: a step of another subsystem the combo calls; it does nothing yet, and the
// comment names what fills it.

#include "game/game_ui.h"

void GameUI::batsComboBroken() {}  // filled in with the bats (BatControl::comb_false)
