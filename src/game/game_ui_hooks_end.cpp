// GameUI: steps of the turn loop that do nothing yet; the comment at each names
// what fills it.

#include "game/game_ui.h"

// ---- cut-scenes and the bonus run ---------------------------------------------------
void GameUI::StartCutscenes() {         // filled in with the opening cut-scene
    StartCutscenesDone();
}
void GameUI::EndCustscenes() {          // filled in with the closing cut-scene
    EndCutscenesDone();
}
void GameUI::shoot_all_balls() {}       // filled in with the bonus run

