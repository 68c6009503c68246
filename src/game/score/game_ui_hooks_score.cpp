// GameUI: a step of the bats the combo calls (src/game/modes/bat_control.*).

#include "game/game_ui.h"
#include "game/modes/bat_control.h"

void GameUI::batsComboBroken() {
    if (m_batControl) m_batControl->comb_false();
}
