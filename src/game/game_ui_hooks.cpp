// GameUI: the steps of the turn loop that the modes, the bats and two windows own. Each
// hands the call to the class that holds that part's state (src/game/modes/, src/ui/).

#include "game/game_ui.h"
#include "game/modes/bat_bubbles.h"
#include "game/modes/bat_control.h"
#include "game/modes/boss_mode.h"
#include "game/modes/gear_rule.h"
#include "game/modes/rescue_mode.h"
#include "game/modes/wheel_mode.h"
#include "ui/dialogs/pause_ui.h"
#include "ui/rewards/online_ui.h"

// ---- wheel mode and gears (src/game/modes/wheel_mode.*, gear_rule.*) ----------------
void GameUI::init_ghost() {
    m_wheel->init_ghost();
}
void GameUI::ghostHit() {
    m_wheel->ghostHit();
}
void GameUI::Mouse_rotary(bool turn) {
    m_gears->Mouse_rotary(turn);
}
void GameUI::Check_hitWall() {
    m_wheel->Check_hitWall();
}
void GameUI::Check_hitWalls() {
    m_wheel->Check_hitWalls();
}
void GameUI::Check_Ghost_is_gameover() {
    m_wheel->Check_Ghost_is_gameover();
}
void GameUI::ghostFlyAway() {
    m_wheel->show_ghostFly();
}

// ---- boss mode (src/game/modes/boss_mode.*) -----------------------------------------
void GameUI::init_Boss() {
    m_bossMode->init_Boss();
}
void GameUI::bossEntry() {
    m_bossMode->add_boss();
}
int GameUI::bossPartsLeft() const {
    return m_bossMode ? m_bossMode->left() : 0;
}

// ---- rescue mode (src/game/modes/rescue_mode.*) -------------------------------------
void GameUI::init_animal() {
    m_rescue->init_animal();
}
void GameUI::check_animal_drop() {
    m_rescue->check_animal_drop();
}
int GameUI::animalsLeft() const {
    return m_rescue ? m_rescue->left() : 0;
}

// ---- bats (src/game/modes/bat_control.*, bat_bubbles.*) -----------------------------
void GameUI::releaseBat() {
    init_bat({0, 0});
}
void GameUI::addBatToPool() {
    if (m_batControl) m_batControl->init_bat_pool();
}
void GameUI::Check_Flying_bat() {
    m_batBubbles->Check_Flying_bat();
}
void GameUI::sendBats() {
    m_batBubbles->sendBats();
}
void GameUI::clearBatPool() {
    if (m_batControl) m_batControl->clear_bat_pool();
}

// ---- windows ----------------------------------------------------------------------
void GameUI::openPauseUI() {  // one pause window at a time
    if (!childByName(PauseUI::kName)) addChild(PauseUI::create(), PauseUI::kZOrder);
}
void GameUI::openOnlineUI() {  // the online reward window in its in-game form
    OnLineUI* window = OnLineUI::create();
    window->setGame();
    addChild(window, OnLineUI::kZOrder);
}
