// GameUI: steps of the turn loop owned by other subsystems of the level, not built yet.
//
// Each is called from its place in the loop already and does nothing so far; the comment
// names what fills it. A step that hands over to the next step of a chain (cut-scenes,
// unlock shows, the gathering show) hands over at once until it is filled.

#include "game/game_ui.h"

// ---- board rules: settle, match, pop and drop ---------------------------------------
void GameUI::Check_m_erasr_vt() {}      // filled in with the match, pop and drop rules
void GameUI::check_Drops() {}           // filled in with the match, pop and drop rules
void GameUI::Check_Side_Vt() {}         // filled in with the exposure search
void GameUI::dropOneFloor(int row) {    // filled in with the match, pop and drop rules
    (void)row;
}

// ---- special bubbles ----------------------------------------------------------------
void GameUI::updateAllBlack() {}        // filled in with the dimming overlays of the effects
void GameUI::open_cloud() {}            // filled in with the cloud cover
void GameUI::virusShot() {}             // filled in with the virus spread
void GameUI::Check_ThreeEye() {}        // filled in with the three-eyed monsters
void GameUI::change_DiscolorType() {}   // filled in with the colour-shifting sea-horses
void GameUI::updateThreeEyeVisible() {} // filled in with the three-eyed monsters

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

// ---- boosters -----------------------------------------------------------------------
void GameUI::init_Item_ui() {}          // filled in with the booster bar
void GameUI::back_use_item_ball() {}    // filled in with the booster bar
void GameUI::Check_has_guide() {        // filled in with the booster unlock shows
    Ready_game();
}

// ---- cut-scenes and the bonus run ---------------------------------------------------
void GameUI::StartCutscenes() {         // filled in with the opening cut-scene
    StartCutscenesDone();
}
void GameUI::EndCustscenes() {          // filled in with the closing cut-scene
    EndCutscenesDone();
}
void GameUI::shoot_all_balls() {}       // filled in with the bonus run

// ---- pre-level items and magics -----------------------------------------------------
void GameUI::use_lave() {}              // filled in with the lava item
bool GameUI::use_Sparksrain() {         // filled in with the fire-rain magic
    return false;
}
bool GameUI::use_addtenball() {         // filled in with the five extra bubbles
    return false;
}
void GameUI::Cohesion_ball() {          // filled in with the gathering, oracle and aim shows
    startGameBefore();
}
void GameUI::Start_ButterflyElf() {}    // filled in with the butterfly elf
void GameUI::butterflyAfterShot() {}    // filled in with the butterfly elf
void GameUI::add_ball(int count, ge::Pt2 from) { // filled in with the added bubbles
    (void)count;
    (void)from;
}

// ---- shooter panel ------------------------------------------------------------------
void GameUI::shootPanelDone() {}        // filled in with the shooter panel's done flag

// ---- tutorial and windows -----------------------------------------------------------
void GameUI::tutorialCheck() {}         // filled in with the tutorial
void GameUI::openPauseUI() {}           // filled in with the pause window (z-order 130)
void GameUI::openReviveUI(int mode, int now, int target, BubbleNum counts) { // filled in with the revive window (z-order 120)
    (void)mode;
    (void)now;
    (void)target;
    (void)counts;
}
void GameUI::openWinUI(BubbleNum counts) { // filled in with the win window (z-order 120)
    (void)counts;
}
void GameUI::openOverUI(BubbleNum counts) { // filled in with the lose window (z-order 130)
    (void)counts;
}
void GameUI::openOnlineUI() {}          // filled in with the online-reward window (z-order 155)
