// GameUI: steps of the turn loop that do nothing yet; the comment at each names
// what fills it.

#include "game/game_ui.h"

// ---- special bubbles ----------------------------------------------------------------
void GameUI::updateAllBlack() {}        // filled in with the dimming overlays of the effects
void GameUI::open_cloud() {}            // filled in with the cloud cover
void GameUI::virusShot() {}             // filled in with the virus spread
void GameUI::Check_ThreeEye() {}        // filled in with the three-eyed monsters
void GameUI::change_DiscolorType() {}   // filled in with the colour-shifting sea-horses
void GameUI::updateThreeEyeVisible() {} // filled in with the three-eyed monsters

