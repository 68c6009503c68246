// GameUI: aiming (the touch hook and the guide), the launch, the per-frame collision hook
// and the loss of a shot.
//
// A touch that begins above 28.125 % of the screen height aims while the finger is at or
// above the launcher + 50; one that begins lower aims while it is at or below the
// launcher - 50 (that aim points down, and the shot flies the mirrored way up). The band
// of +-50 around the launcher and the swap picture never aim. A release fires only when
// exactly one touch began since the last reset, so two fingers never fire.

#include <cmath>
#include <cstdlib>

#include "audio/audio_manager.h"
#include "board/algorithm.h"
#include "board/bubble.h"
#include "engine/motion/action.h"
#include "game/game_ui.h"
#include "game/shooter/guide_line.h"
#include "progress/data_manager.h"

namespace {

constexpr float kAimBand = 50;            // pixels above and below the launcher that never aim
constexpr float kTouchRefusal = 0.1f;     // seconds after a settled shot
constexpr int kWallSoundFrames = 30;

void playSound(int tag) {
    AudioManager::GetInstance()->playSoundByTag(tag, false);
}

}  // namespace

// ---- bands --------------------------------------------------------------------------

ge::Pt2 GameUI::launcherPoint() const {
    return slotPosition(0);
}

bool GameUI::outsideLauncherBand(ge::Pt2 finger) const {
    const float ly = launcherPoint().y;
    return finger.y >= ly + kAimBand || finger.y <= ly - kAimBand;
}

bool GameUI::inAimBand(ge::Pt2 finger) const {
    if (onSwapPicture(finger)) return false;
    const float ly = launcherPoint().y;
    return m_touch_high ? finger.y >= ly + kAimBand : finger.y <= ly - kAimBand;
}

bool GameUI::onSwapPicture(ge::Pt2 finger) const {
    ge::Element* swap = shootWidget("Image_change");
    return swap && swap->worldBoundingBox().contains(toWorld(finger));
}

// ---- touch --------------------------------------------------------------------------

bool GameUI::acceptsShot() {
    // The booster test that opens the purchase window is asked here without opening it.
    const bool affordable =
        m_shoot_vt.empty() || Algorithm::check_noMoneyUseItem(m_shoot_vt.front()->m_type);
    return !m_guide_on && m_idle_time >= kTouchRefusal && !m_shooting && affordable &&
           !m_adding_ball && m_touch_on && !m_shoot_vt.empty();
}

bool GameUI::onTouchBegan(const ge::Touch& touch) {
    const ge::Pt2 finger = toLocal(touch.location);
    if (m_guide_on) {
        m_guide_on = false;
        return false;
    }
    ++m_touch_count;
    if (m_idle_time < kTouchRefusal) {
        m_touch_count = 0;
        return false;
    }
    if (m_shooting) return false;
    if (!check_noMoneyUseItem()) {
        m_touch_count = 0;
        return false;
    }
    if (m_online_shown) m_online_shown = false;
    if (m_adding_ball || !m_touch_on || m_shoot_vt.empty()) {
        m_touch_count = 0;
        return false;
    }
    m_touch_high = finger.y > m_height * 0.28125f;
    if (outsideLauncherBand(finger) && !onSwapPicture(finger)) {
        m_shoot_color = m_shoot_vt.front()->m_type;
        m_touch_pos = (finger - launcherPoint()).normalized();
        shoot_lizi(m_touch_pos);
        check_Drops();
        if (m_levelData.mode != MODE_WHEEL) Check_Side_Vt();
        auxiliaryLine(finger);
        m_touch_hold = true;
        return true;
    }
    m_guideLine->delete_line();
    m_touch_hold = false;
    m_touch_count = 0;
    return false;
}

void GameUI::onTouchMoved(const ge::Touch& touch) {
    const ge::Pt2 finger = toLocal(touch.location);
    if (inAimBand(finger) && !m_shooting) {
        // The particles turn with the aim of the previous phase (they lag one move).
        shoot_lizi(m_touch_pos);
        m_touch_pos = (finger - launcherPoint()).normalized();
        auxiliaryLine(finger);
        return;
    }
    m_shoot_lizi->setVisible(false);
    if (m_guideLine->isLineShown()) {
        clear_row_light(m_guide_row);
        m_guide_row = -100;
    }
    m_guideLine->delete_line();
    m_touch_hold = false;
}

void GameUI::onTouchEnded(const ge::Touch& touch) {
    const ge::Pt2 finger = toLocal(touch.location);
    m_shoot_lizi->setVisible(false);
    DataManager::getInstance()->setLinemove(0);
    m_guideLine->delete_line();
    m_touch_hold = false;

    if (m_online_shown) {
        m_online_shown = false;
        clear_row_light(m_guide_row);
    } else if (m_target_done) {
        clear_row_light(m_guide_row);
    } else if (inAimBand(finger) && !m_shooting) {
        clear_row_light(m_guide_row);
        m_item_loaded = false;
        if (m_touch_count == 1) shootBubble();
        m_popped = false;
    }
    m_touch_count = 0;
}

// ---- launcher particles and guide ---------------------------------------------------

void GameUI::shoot_lizi(ge::Pt2 direction) {
    float angle = 180 - ge::radToDeg(std::atan2(direction.y, direction.x)) - 60 - 30;
    if (!m_touch_high) angle += 180;
    m_shoot_lizi->setRotation(angle);
    m_shoot_lizi->setVisible(true);
}

void GameUI::auxiliaryLine(ge::Pt2 point) {
    m_guideLine->initLine(this, point);
}

void GameUI::clear_row_light(int row) {
    for (auto& [cell, bubble] : m_bubble_map) {
        if (cell.second == row && bubble->m_type != HUB) bubble->clear_magic_light();
    }
}

void GameUI::set_row_light(int row) {
    for (auto& [cell, bubble] : m_bubble_map) {
        if (cell.second == row && bubble->m_type != HUB) bubble->magic_light();
    }
}

// ---- launch -------------------------------------------------------------------------

void GameUI::shootBubble() {
    m_boss_hit = false;
    m_idle_hint_time = 0;
    if (!m_target_done && !m_shoot_vt.empty()) {
        playSound(Algorithm::Check_is_shoot_item(m_shoot_vt.front()->m_type) ? 40 : 1);
        if (m_witch) m_witch->play("xiuxian");
    }
    notifyLaunch();
    if (!m_shoot_vt.empty()) {
        m_halo_type = -1;
        spendShotItem();
        Bubble* shot = m_shoot_vt.front();
        shot->stopAllActions();
        shot->setPosition(launcherPoint());
        shot->setScale(shot->m_base_scale);
        shot->scheduleUpdate();
        shot->shoot(m_touch_pos);
        m_shooting = true;
    }
    advance_shoot_queue();
}

// ---- flight -------------------------------------------------------------------------

void GameUI::Check_hit() {
    if (m_shooting && !m_shoot_vt.empty()) {
        const int type = m_shoot_vt.front()->m_type;
        if (m_flight_start) {
            if (type == FIREBALL) Check_CanSee_bubble_vt();
            m_flight_start = false;
        }
        if (!m_target_done || type == FIREBALL || type == LAVA) check_collision();
    }
    if (!m_shooting) m_flight_start = true;
}

void GameUI::check_collision() {
    if (m_shoot_vt.empty()) return;
    ge::Shared<Bubble> shot = m_shoot_vt.front();
    m_shoot_type = shot->m_type;

    // A shot that left the top of the screen without touching anything ends as one
    // that reached the bottom does; nothing could stop it any more.
    const float radius = m_width / 11 * 0.5f;
    if (shot->m_flying && shot->m_life > 0 && shot->y() - radius > m_height) {
        shot->m_life = 0;
        shot->stop_shoot();
        shot->die();
    }

    Shoot_ball_die();
    // A shot that has just left the queue is not resolved any more this frame (the
    // front of the queue is now the next, waiting bubble).
    if (m_shoot_vt.empty() || m_shoot_vt.front() != shot) return;

    // Every shot but the fire ball is resolved by the contact test, whether or not the
    // guide ended on a bubble: otherwise a shot aimed past every bubble would fly on.
    if (m_shoot_type != FIREBALL) {
        check_by_side();
    } else {
        check_normal();
    }
}

void GameUI::Shoot_ball_die() {
    if (m_shoot_vt.empty()) return;
    ge::Shared<Bubble> front = m_shoot_vt.front();
    if (front->m_life > 0) return;
    m_comb_lock = false;
    if (front->m_type == FIREBALL) {
        playSound(41);
        releaseBat();
    }
    m_shoot_vt.erase(m_shoot_vt.begin());
    m_shooting = false;
}

void GameUI::play_wall_sound(int kind) {
    if (m_wall_sound_ticks < kWallSoundFrames) return;
    m_wall_sound_ticks = 0;
    if (kind == 1) {
        playSound(5);
    } else {
        playSound(2 + static_cast<int>(lrand48() % 3));
    }
}

// ---- what a shot can see ------------------------------------------------------------
//
// The bubbles on the rows in view, gathered as a fire ball leaves the launcher (and by
// the rules that act on what is visible).

void GameUI::Check_CanSee_bubble_vt() {
    m_CanSee_bubble_vt.clear();
    for (auto& [cell, bubble] : m_bubble_map) {
        if (Algorithm::Check_is_can_see(bubble->get_m_pos(), m_see_row)) {
            m_CanSee_bubble_vt.push_back(bubble);
        }
    }
}
