// GameUI: teardown. The layer lets go of every bubble it made (board, queue and every
// working list) only here, so no rule ever meets a freed bubble during the level.

#include "board/bubble.h"
#include "game/game_ui.h"
#include "game/modes/bat_bubbles.h"
#include "game/modes/bat_control.h"
#include "game/modes/boss_mode.h"
#include "game/modes/gear_rule.h"
#include "game/modes/rescue_mode.h"
#include "game/modes/wheel_mode.h"
#include "game/shooter/guide_line.h"
#include "platform/platform_manager.h"

GameUI::~GameUI() {
    if (Bubble::host() == this) Bubble::setHost(nullptr);

    m_dropScore_vt.clear();
    m_ClearScore_vt.clear();
    m_YellowClearScore_vt.clear();
    m_simple_die_vt.clear();
    m_water_bw_vt.clear();
    m_water_flower_vt.clear();
    m_score_lizi.clear();
    m_lianji_vt.clear();
    clearBatPool();
    stopAllActions();
    // The played-levels counter of DataManager (wrapping to 0 above 3) is advanced here
    // once DataManager keeps it.
    unscheduleUpdate();
    if (m_touchHook) removeTouchHook(m_touchHook);
    if (m_keyHook) removeKeyHook(m_keyHook);
    removeAllChildren();

    m_shoot_ball.reset();
    m_guide_ball.reset();
    m_bubble_map.clear();
    m_shoot_vt.clear();
    for (BubbleList* list : {&m_all_vt, &m_side_vt, &m_top_vt, &m_check_vt, &m_same_vt, &m_pop_vt,
                             &m_drop_vt, &m_CanSee_bubble_vt, &m_threeEye_vt, &m_lava_vt,
                             &m_fireRain_vt, &m_gear_vt, &m_animalPop_vt, &m_batBall_vt,
                             &m_fall_vt}) {
        list->clear();
    }
    m_link_map.clear();
    m_bat_map.clear();
    m_erasr_vt.clear();
    unscheduleAll();
}

void GameUI::onExit() {
    // A video still playing (the in-game booster offer) has nobody to answer to.
    PlatformManager::GetInstance()->releaseVideoCallback();
    ge::Layer::onExit();
}
