// GameUI: steps of the turn loop that do nothing yet; the comment at each names
// what fills it.

#include "game/game_ui.h"

// ---- board rules: settle, match, pop and drop ---------------------------------------
void GameUI::Check_m_erasr_vt() {}      // filled in with the match, pop and drop rules
void GameUI::check_Drops() {}           // filled in with the match, pop and drop rules
void GameUI::Check_Side_Vt() {}         // filled in with the exposure search
void GameUI::dropOneFloor(int row) {    // filled in with the match, pop and drop rules
    (void)row;
}

void GameUI::check_by_side() {
    // Board rules: contact, settling and the match.
}

void GameUI::check_normal() {
    // Board rules: the fire ball's burning. Until then only the contact point is kept.
    if (!m_shoot_vt.empty()) m_land_cell = m_shoot_vt.front()->position();
}
