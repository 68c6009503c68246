// GameUI: lava, the zombie virus and the three-eyed monsters.
//
// Lava and zombies change the board right after a shot; the monsters act once per
// ordinary shot, after the drops. All three queue their removals through m_erasr_vt with
// the bubble itself, so a cell taken over by another bubble in between is left alone.

#include <cstdlib>

#include "audio/audio_manager.h"
#include "board/algorithm.h"
#include "board/bubble.h"
#include "engine/motion/action.h"
#include "game/game_ui.h"

namespace {

/// A lava shot converts at most this many bubbles (m_lava_flag runs 1, 2, 3).
constexpr int kLavaFlagEnd = 4;
/// Spread steps after which the lava stops and drops.
constexpr int kLavaSteps = 2;
constexpr double kLavaDropAfterSpread = 0.9;
constexpr double kLavaDropAlone = 0.2;
/// A zombie group of this size explodes.
constexpr std::size_t kZombieBlast = 5;
constexpr int kZombieStaySound = 45;
/// Each third counted shot a monster fires, adding this many bubbles.
constexpr int kEyeShots = 3;
constexpr int kEyeBubbles = 3;

GameUI::Cell toCell(ge::Pt2 p) {
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

ge::Pt2 toPoint(GameUI::Cell c) {
    return {static_cast<float>(c.first), static_cast<float>(c.second)};
}

}  // namespace

// ---- lava ---------------------------------------------------------------------------

void GameUI::check_lavapop() {
    if (!m_lava_ball) return;
    ++m_lava_times;
    m_lava_ball->m_can_pop = false;

    auto queueLava = [this] {
        for (const ge::Shared<Bubble>& b : m_lava_vt) m_erasr_vt.push_back({toCell(b->get_m_pos()), b});
    };

    for (ge::Pt2 n : Algorithm::GetRoundPosVt(m_lava_ball->get_m_pos())) {
        if (m_lava_flag >= kLavaFlagEnd) break;
        auto it = m_bubble_map.find(toCell(n));
        if (it == m_bubble_map.end() || !it->second) continue;
        ge::Shared<Bubble> b = it->second;
        if (Algorithm::Check_is_item(b->m_type)) continue;

        b->delete_cloud();
        b->setRotation(m_bubble_layer ? -m_bubble_layer->rotation() : 0.0f);
        b->Deley_change_type(LAVA, static_cast<float>(m_lava_flag) * 0.1f);
        m_lava_vt.push_back(b);
        ++m_lava_flag;
        m_lava_ball = b;
        queueLava();
        if (m_lava_times > kLavaSteps) {
            runAction(ge::sequence({ge::delay(kLavaDropAfterSpread), ge::call([this] { deley_drop_lava(); })}));
        } else {
            check_lavapop();
        }
        return;
    }

    queueLava();
    runAction(ge::sequence({ge::delay(kLavaDropAlone), ge::call([this] { deley_drop_lava(); })}));
}

void GameUI::deley_drop_lava() {
    for (auto it = m_lava_vt.rbegin(); it != m_lava_vt.rend(); ++it) {
        if (!*it) continue;
        sendRoofStar(**it);
        m_fall_vt.push_back(*it);
    }
    m_lava_vt.clear();
}

// ---- zombies ------------------------------------------------------------------------

void GameUI::virusShot() {
    ge::Shared<Bubble> shot = m_shoot_ball;
    if (!shot || shot->m_life <= 0 || !m_bubble_layer || shot->parent() != m_bubble_layer.get()) return;
    if (!shot->m_infected || shot->m_type == LAVA) return;
    shot->change_to_Zombie();
    m_check_vt = {shot};
    m_same_vt = {shot};
    Check_Zombie();
}

void GameUI::Check_Zombie() {
    // The passes run as a loop: each pass expands the frontier left by the one before.
    while (!m_check_vt.empty()) {
        BubbleList next;
        for (auto f = m_check_vt.rbegin(); f != m_check_vt.rend(); ++f) {
            Bubble* from = f->get();
            if (from == nullptr) continue;
            from->m_checked = true;
            m_pop_vt.push_back(*f);
            for (ge::Pt2 n : Algorithm::GetRoundPosVt(from->get_m_pos())) {
                auto it = m_bubble_map.find(toCell(n));
                if (it == m_bubble_map.end() || !it->second) continue;
                Bubble* z = it->second.get();
                if (z->m_type != ZOMBIE || z->m_checked || z->m_can_pop) continue;
                z->m_can_pop = true;
                next.push_back(it->second);
                m_same_vt.push_back(it->second);
            }
        }
        m_check_vt = std::move(next);
    }

    if (m_same_vt.size() < kZombieBlast) {
        AudioManager::GetInstance()->playSoundByTag(kZombieStaySound);
    } else {
        for (auto it = m_same_vt.rbegin(); it != m_same_vt.rend(); ++it) {
            ge::Shared<Bubble> z = *it;
            if (!z) continue;
            z->m_infected = false;
            sendRoofStar(*z);
            z->die();
            m_erasr_vt.push_back({toCell(z->get_m_pos()), z});
        }
    }

    m_drop_vt.clear();
    for (const ge::Shared<Bubble>& b : m_pop_vt) {
        if (!b) continue;
        b->m_checked = false;
        b->m_can_pop = false;
    }
}

// ---- three-eyed monsters ------------------------------------------------------------

void GameUI::initThreeEyeAwake() {
    for (const ge::Shared<Bubble>& eye : m_threeEye_vt) {
        if (!eye) continue;
        eye->m_active =
            m_levelData.mode == MODE_WHEEL || Algorithm::Check_is_can_see_bubble(eye->get_m_pos(), m_see_row);
    }
}

void GameUI::updateThreeEyeVisible() {
    // Only ever puts a monster to sleep: one that left the visible rows stays asleep.
    for (const ge::Shared<Bubble>& eye : m_threeEye_vt)
        if (eye && !Algorithm::Check_is_can_see_bubble(eye->get_m_pos(), m_see_row)) eye->m_active = false;
}

void GameUI::Check_ThreeEye() {
    // 1. A monster is gone once the board no longer holds this very bubble at its cell
    //    (another bubble may have taken the cell) or it lost its life.
    for (std::size_t i = m_threeEye_vt.size(); i-- > 0;) {
        const ge::Shared<Bubble>& eye = m_threeEye_vt[i];
        bool gone = !eye || eye->m_life <= 0;
        if (!gone) {
            auto it = m_bubble_map.find(toCell(eye->get_m_pos()));
            gone = it == m_bubble_map.end() || it->second.get() != eye.get();
        }
        if (gone) m_threeEye_vt.erase(m_threeEye_vt.begin() + static_cast<std::ptrdiff_t>(i));
    }
    updateThreeEyeVisible();

    // 2. Each awake monster counts the shot; the third one fires.
    int fired = 0;
    for (const ge::Shared<Bubble>& eye : m_threeEye_vt) {
        if (!eye->m_active) continue;
        ++eye->m_eye_count;
        eye->Three_eye_effect();
        if (eye->m_eye_count >= kEyeShots) {
            eye->m_eye_count = 0;
            ++fired;
        }
    }

    // 3. The bubbles owed go around the visible hanging bubbles.
    m_addGame_count = kEyeBubbles * fired;
    if (fired > 0) Add_Game_ball(m_batPos_vt);
}

void GameUI::Add_Game_ball(std::vector<Cell> cells) {
    // Pass after pass: first around the given cells, then around the cells just filled.
    // A pass that fills nothing ends the adding (and forgets what is still owed), so a
    // board without room never loops.
    while (m_addGame_count > 0) {
        std::vector<Cell> filled;
        for (Cell c : cells) {
            for (ge::Pt2 n : Algorithm::GetRoundPosVt(toPoint(c))) {
                if (m_addGame_count <= 0) return;
                const Cell key = toCell(n);
                if (m_bubble_map.count(key) != 0 || Algorithm::Check_is_outWorld(n) || m_check_besideTarget(n))
                    continue;
                --m_addGame_count;
                const int colour = m_color_vt.empty()
                                       ? 0
                                       : m_color_vt[static_cast<std::size_t>(
                                             lrand48() % static_cast<long>(m_color_vt.size()))];
                ge::Shared<Bubble> b = Bubble::create(BallData(colour, ATTACH_NONE, key.first, key.second));
                b->setVisible(false);
                if (m_bubble_layer) m_bubble_layer->addChild(b);
                b->Deley_show();
                m_bubble_map[key] = b;
                notifyAdded(key);
                m_all_vt.push_back(b);
                m_side_vt.push_back(b);
                filled.push_back(key);
            }
        }
        if (filled.empty()) {
            m_addGame_count = 0;
            return;
        }
        cells = std::move(filled);
    }
}
