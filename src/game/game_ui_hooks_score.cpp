// GameUI: steps of the turn loop that do nothing yet; the comment at each names
// what fills it.

#include "game/game_ui.h"

// ---- score, combos and stars --------------------------------------------------------
void GameUI::initTopBar() {}            // filled in with the top bar (level number, header)
void GameUI::updateStarBar() {}         // filled in with the star bar
void GameUI::showTargetProgress(int now, int target) { // filled in with the top bar's target label
    (void)now;
    (void)target;
}
void GameUI::topTargetDone() {}         // filled in with the top bar's target-done flag
void GameUI::limit_comb() {}            // filled in with the combo rules
void GameUI::comb() {}                  // filled in with the combo rules
void GameUI::comb_false() {}            // filled in with the combo rules

