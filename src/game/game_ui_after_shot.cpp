// GameUI: the after-shot sequence, run once when a shot has settled.
//
// The order matters: removals and drops come before the wheel turns, the monsters act on
// the settled board, the queue colours follow the board, and the target check sees the
// board after everything above has fallen.

#include "board/algorithm.h"
#include "board/bubble.h"
#include "engine/motion/action.h"
#include "game/game_ui.h"

namespace {
/// The settled shot starts this many flight steps beyond its cell and springs back.
constexpr float kLandingOvershoot = 24.0f;
constexpr double kLandingSpring = 0.22;
}  // namespace

void GameUI::Check_After_shoot() {
    if (!m_shot_landing || m_shooting) return;
    const bool wheel = m_levelData.mode == MODE_WHEEL;
    const bool fireShot = m_shoot_type == FIREBALL;
    const bool itemShot = Algorithm::Check_is_shoot_item(m_shoot_type);
    ge::Shared<Bubble> shot = m_shoot_ball;

    // 1. Turn loop; wheel: the centre ghost flinches.
    m_idle_time = 0;
    if (wheel) {
        trace("ghostHit");
        ghostHit();
    }

    // 2. Turn loop: the shot is done.
    m_collision_done = false;
    m_first_shot = true;
    m_shot_landing = false;
    if (itemShot) m_special_shot = true;

    // 3. Special bubbles: an infected shot turns into a virus; the shot springs onto its cell.
    if (shot && shot->parent() == m_bubble_layer.get()) {
        if (shot->m_infected && shot->m_type != LAVA) {
            trace("virusShot");
            virusShot();
        }
        ge::Pt2 cell = shot->get_m_pos();
        ge::Pt2 at = shot->just_setPos(cell, false);
        shot->setPosition(at.x + kLandingOvershoot * shot->m_velocity.x,
                          at.y + kLandingOvershoot * shot->m_velocity.y);
        shot->runAction(ge::moveTo(kLandingSpring, at));
    }

    // 4. Board rules: removals and drops, twice over.
    for (int pass = 0; pass < 2; ++pass) {
        trace("Check_m_erasr_vt");
        Check_m_erasr_vt();
        trace("check_Drops");
        check_Drops();
    }

    // 5. Gears, in every mode that has them: lost gears take their neighbours along,
    //    the rest turn (not after the fire ball or a booster bubble).
    if (!m_gear_vt.empty()) {
        trace("Mouse_rotary");
        Mouse_rotary(!(fireShot || m_special_shot));
    }

    // 6. Board rules and rescue animals: the end-of-shot removals.
    if (shot) shot->stop_shoot();
    End_shoot_check();

    // 7. Special bubbles: the three-eyed monsters still on the board act.
    std::erase_if(m_threeEye_vt, [this](const ge::Shared<Bubble>& eye) {
        ge::Pt2 p = eye->get_m_pos();
        auto it = m_bubble_map.find({static_cast<int>(p.x), static_cast<int>(p.y)});
        return eye->m_life <= 0 || it == m_bubble_map.end() || it->second.get() != eye.get();
    });
    if (!m_threeEye_vt.empty() && !fireShot && !m_special_shot) {
        trace("Check_ThreeEye");
        Check_ThreeEye();
    }
    m_special_shot = false;

    // 8. Bats: bubbles thrown to the bats go to their targets.
    if (!m_target_done && !m_batBall_vt.empty()) {
        trace("check_Drops");
        check_Drops();
        trace("sendBats");
        sendBats();
    }

    // 9. Special bubbles, then the queue: colours follow the board.
    trace("change_DiscolorType");
    change_DiscolorType();
    trace("update_shoot_color");
    update_shoot_color(true);

    // 10. Pre-level items: the butterfly elf.
    if (m_pre_butterfly && !m_target_done) {
        trace("butterflyAfterShot");
        butterflyAfterShot();
    }

    // 11. Score: the combo grows or breaks.
    if (m_popped || itemShot) {
        trace("comb");
        comb();
    } else {
        trace("comb_false");
        comb_false();
    }

    // 12. Turn loop: between shots.
    m_shoot_type = -1;

    // 13. Board view: scrolls once the pops are over.
    trace("check_poplayer_later");
    runAction(ge::sequence({ge::delay(m_after_delay), ge::call([this] { check_poplayer(); })}));
    m_after_delay = 0;

    // 14. Special bubbles: monsters off screen stop counting.
    trace("updateThreeEyeVisible");
    updateThreeEyeVisible();

    // 15. Target.
    if (!wheel) {
        trace("check_target");
        check_target();
    }
}

void GameUI::End_shoot_check() {
    for (int pass = 0; pass < 2; ++pass) {
        trace("Check_m_erasr_vt");
        Check_m_erasr_vt();
        if (m_erased) {
            trace("check_Drops");
            check_Drops();
        }
    }
    trace("check_animal_drop");
    check_animal_drop();
    trace("Check_m_erasr_vt");
    Check_m_erasr_vt();
    trace("check_Drops");
    check_Drops();
}
