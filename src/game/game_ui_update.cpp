// GameUI: the per-frame update, the effect-pool warm-up and the online-reward countdown.
//
// Every frame, in this order:
//   1. pool warm-up (one item per frame until it is done)
//   2. no queue left: the launcher light "shoot_light" goes
//   3. dimming overlays                                    (special bubbles)
//   4. idle time and the free-time counter
//   5. frames of a held touch                              (aiming)
//   6. online-reward countdown and DataManager::countDown
//   7. pot arrivals; the physics sprites while bodies fall (pots)
//   8. while playing: swap hint (queue), star bar (score), merge of detached bubbles
//      (pots), combo limit (score), throttling counters, falling count (pots), wheel win
//      check (wheel), win end and lose check, flying bats (bats), the in-flight flag,
//      the shot of this frame, flight and collision (aiming), wheel wall check (wheel),
//      the after-shot sequence, and the observers' word that the board is still.

#include "engine/graph/labels.h"
#include "engine/rig/rig.h"
#include "game/game_ui.h"
#include "progress/data_manager.h"

namespace {
/// Frames between two saves of the online-reward timer.
constexpr int kOnlineSaveTicks = 600;
/// The warm-up ends once its step passes this value.
constexpr int kPoolWarmUpLast = 221;
}  // namespace

void GameUI::update(float dt) {
    if (!m_pool_ready) warmUpPools();
    if (m_shoot_vt.empty() && childByName("shoot_light")) removeChildByName("shoot_light");
    trace("updateAllBlack");
    updateAllBlack();

    DataManager* data = DataManager::getInstance();
    m_idle_time += dt;
    data->setFreeTime(data->getFreeTime() + dt);
    if (m_touch_hold) ++m_touch_frames;

    trace("Countdown");
    Countdown(dt);

    trace("check_drop_into");
    check_drop_into();
    if (hasFallingBodies()) {
        trace("updateBoxSprite");
        updateBoxSprite(dt);
    }

    if (!m_playing) return;
    trace("Tishi_change_ball_action");
    Tishi_change_ball_action(dt);
    trace("updateStarBar");
    updateStarBar();
    trace("Unite_Fall_ball");
    Unite_Fall_ball();
    trace("AfterUnite_Fall_ball");
    AfterUnite_Fall_ball();
    trace("limit_comb");
    limit_comb();
    countEffects();
    trace("showFallingCount");
    showFallingCount();
    trace("Check_Ghost_is_gameover");
    Check_Ghost_is_gameover();
    trace("Check_is_gameOver");
    Check_is_gameOver();
    trace("Check_Flying_bat");
    Check_Flying_bat();
    if (m_shooting) m_shot_landing = true;
    if (!m_shoot_vt.empty()) m_shoot_ball = m_shoot_vt.front();
    trace("Check_hit");
    Check_hit();
    trace("Check_hitWall");
    Check_hitWall();
    trace("Check_After_shoot");
    Check_After_shoot();
    // Observers: the shot's effects are over.
    if (m_still_due && boardStill()) notifyBoardStill();
}

void GameUI::countEffects() {
    ++m_wall_sound_ticks;
    for (int& ticks : m_effect_ticks) ++ticks;
}

void GameUI::warmUpPools() {
    int& s = m_pool_step;
    if (s <= 4) {
        addPoolItem(0);
    } else if (s <= 54) {
        addPoolItem(1);
    } else if (s <= 104) {
        addPoolItem(2);
    } else if (s <= 154) {
        s = 154;
    } else if (s <= 159) {
        addPoolItem(4);
    } else if (s <= 164) {
        s = 164;
    } else if (s <= 170) {
        addBatToPool();
    }
    ++s;
    if (s > kPoolWarmUpLast) m_pool_ready = true;
}

void GameUI::addPoolItem(int pool) {
    switch (pool) {
        case 0: {
            ge::FontLabel* label = ge::FontLabel::create("UI/Num/win_label.fnt");
            label->setName("Bat_score");
            label->setAnchor({0.5f, 0});
            label->setScale(0);
            m_dropScore_vt.emplace_back(label);
            break;
        }
        case 1:
        case 2: {
            ge::FontLabel* label = ge::FontLabel::create(pool == 1 ? "UI/Num/win_label.fnt"
                                                                   : "UI/Num/Golden_label.fnt");
            label->setAnchor({0.5f, 0});
            label->setScale(0.5f);
            (pool == 1 ? m_ClearScore_vt : m_YellowClearScore_vt).emplace_back(label);
            break;
        }
        case 4: {
            ge::Rig* splash = ge::Rig::create("guangxiantexiao");
            splash->setName("guangxiantexiao");
            splash->setPosition(0, 0);
            m_water_bw_vt.emplace_back(splash);
            break;
        }
        default:
            // Pools 3, 5, 6 and 7 are never warmed up; their items are made on demand.
            break;
    }
}

void GameUI::Countdown(float dt) {
    DataManager* data = DataManager::getInstance();
    if (data->getItemTime() > 0) {
        if (++m_countdown_ticks >= kOnlineSaveTicks) {
            m_countdown_ticks = 0;
            data->setOnlineTime(data->getItemTime());
        }
        data->setItemTime(data->getItemTime() - dt);
    } else if (!m_target_done && !m_shooting) {
        int index = data->GetRewardItem();
        if (index >= 1 && index <= 4 && !data->getOnLineFlag(index + 1) && !data->getShow_Win()) {
            data->setItemTime(0);
            data->setOnLineFlag(index + 1);
            openOnlineUI();
            m_online_shown = true;
        }
    }
    data->countDown(dt);
}
