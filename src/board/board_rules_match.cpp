// Board rules: the match search that starts from a settled shot, the pops that finish
// it, and the bomb explosion.
//
// The match search is a breadth-first pass over a frontier (m_check_vt). Every bubble it
// expands is marked m_checked and listed in m_pop_vt, so that the marks can be cleared
// when the search ends. m_same_vt collects the group with the shot first; a bubble can
// be met from two sides within one pass, so each pass removes the repeated entries.
// Popped bubbles are not taken off the board here: their cells go to the erase queue,
// which the after-shot sequence empties before the hang search.

#include <algorithm>

#include "audio/audio_manager.h"
#include "board/algorithm.h"
#include "board/bubble.h"
#include "engine/motion/action.h"
#include "game/game_ui.h"

namespace {

/// The copy of the shot shown where it settled.
constexpr double kShotCopyTime = 0.03;
/// Pop delays grow with the distance from the shot, in cell widths, up to this many.
constexpr float kMaxPopDistance = 80;

void playSound(int tag) {
    AudioManager::GetInstance()->playSoundByTag(tag, false);
}

int popSound(std::size_t n) {
    if (n > 7) return 20;
    if (n >= 5) return 19;
    if (n >= 3) return 18;
    return 17;
}

GameUI::Cell toCell(ge::Pt2 p) {
    return GameUI::cellAt(p);
}

}  // namespace

void GameUI::check_pop() {
    // Each call is one pass; the passes loop here instead of calling themselves, so that a
    // large board cannot run the stack out.
    for (;;) {
        BubbleList next;
        for (auto f = m_check_vt.rbegin(); f != m_check_vt.rend(); ++f) {
            const ge::Shared<Bubble> from = *f;
            from->m_checked = true;
            m_pop_vt.push_back(from);
            // A clouded bubble pops with its group but passes the match on to no one.
            if (from->childByName("yun") != nullptr) continue;
            const bool rainbow = from->m_type == RAINBOW;
            for (const ge::Pt2& cell : Algorithm::GetRoundPosVt(from->get_m_pos())) {
                auto it = m_bubble_map.find(toCell(cell));
                if (it == m_bubble_map.end()) continue;
                const ge::Shared<Bubble>& n = it->second;
                if (n->m_type != from->m_type && !rainbow) continue;
                if (rainbow && n->m_type > LAVA) continue;
                if (n->m_type == ROOF || n->m_checked) continue;
                n->set_can_pop();
                next.push_back(n);
                m_same_vt.push_back(n);
            }
        }
        m_check_vt = std::move(next);

        // Repeated entries: the last one of each bubble stays; rainbow entries all stay.
        for (std::size_t i = m_same_vt.size(); i-- > 0;) {
            Bubble& b = *m_same_vt[i];
            if (!b.m_counted) {
                b.m_counted = true;
            } else if (b.m_type != RAINBOW) {
                m_same_vt.erase(m_same_vt.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        for (const ge::Shared<Bubble>& b : m_same_vt) b->m_counted = false;

        if (m_check_vt.empty()) break;
    }
    finish_pop();
}

void GameUI::finish_pop() {
    const std::size_t n = m_same_vt.size();
    ge::Shared<Bubble> shot = n > 0 ? m_same_vt.front() : ge::Shared<Bubble>();

    // 1. The shot rises above its neighbours; a copy of it shows on its cell for a moment.
    if (shot && m_bubble_layer) {
        shot->setLocalZ(shot->localZ() + 1);
        ge::Shared<Bubble> copy = Bubble::create(BallData(shot->m_type, ATTACH_NONE, 0, 0));
        copy->setPosition(m_pop_pos);
        m_bubble_layer->addChild(copy, shot->localZ());
        copy->runAction(ge::sequence({ge::delay(kShotCopyTime), ge::removeSelf()}));
    }

    // 2. The sound tells the size of the group.
    playSound(popSound(n));

    // 3. and 4. Three or more pop (a rainbow pops whatever the count).
    if (n > 2 || m_shoot_color == RAINBOW) {
        init_bat(m_land_cell);
        const float cellWidth = m_width / 11;
        int total = 0;
        int k = 0;
        for (std::size_t i = n; i-- > 0; ++k) {
            const ge::Shared<Bubble> b = m_same_vt[i];
            if (!Algorithm::Check_is_item(b->m_type)) b->m_infected = false;
            if (m_levelData.mode == MODE_CLASSIC && cellOf(*b).second == 0) sendRoofStar(*b);
            if (b->m_type == ANIMAL) {
                m_animalPop_vt.push_back(b);
                continue;
            }
            float t = cellWidth > 0 ? (m_pop_pos - b->position()).length() / cellWidth : 0;
            t = std::min(t, kMaxPopDistance);
            const float u = 0.8f * t;
            b->m_die_delay = (u + (100 - u) * 0.08f / 100) * 1.5f;
            b->m_pop_num = static_cast<int>(n);
            const ge::Pt2 at = boardToLayer(*b);
            b->Deley_die();
            const float w = 0.08f * b->m_die_delay + 0.1f;
            m_after_delay = std::max(m_after_delay, w + 0.2f + 0.5f);
            const int points = k * 10 + 5;
            show_add_score(0, at, points, w, false);
            total += points;
            notifyPopped(*b);
            queueErase(b);
        }
        // 5. The group's banner.
        if (n > 2) Comb_effect(static_cast<int>(n), total);
    }

    // 7. The search's marks go.
    m_drop_vt.clear();
    for (const ge::Shared<Bubble>& b : m_pop_vt) b->m_checked = false;
}

void GameUI::pop_round(const ge::Shared<Bubble>& bomb) {
    if (!bomb) return;
    const std::vector<ge::Pt2> around = Algorithm::GetRoundPosVt(bomb->get_m_pos());
    // A chained explosion walks the map again; nothing here changes the map itself.
    BubbleList hit;
    for (auto& [cell, bubble] : m_bubble_map) {
        for (const ge::Pt2& c : around) {
            if (toCell(c) == cell) {
                hit.push_back(bubble);
                break;
            }
        }
    }
    int j = 0;
    for (const ge::Shared<Bubble>& e : hit) {
        if (m_levelData.mode == MODE_CLASSIC && cellOf(*e).second == 0) sendRoofStar(*e);
        e->delete_cloud();
        switch (e->m_type) {
            case LAVA:
            case ROOF:
            case HUB:
                continue;
            case BOSS:
            case ANIMAL:
                dropBall(e);
                continue;
            case LIGHTNING:
                if (e->m_life > 0) {
                    e->die();
                    Deley_Light_or_magic(cellOf(*e).second, false);
                    continue;
                }
                break;
            case BOMB:
                if (e->m_life > 0) {
                    dropBall(e);
                    queueErase(e);
                    continue;
                }
                break;
            case ADD_THREE:
                if (e->m_life > 0) {
                    add_ball(3, boardToLayer(*e));
                    e->die();
                    queueErase(e);
                    continue;
                }
                break;
            default:
                break;
        }
        queueErase(e);
        const ge::Pt2 at = boardToLayer(*e);
        e->die();
        e->m_life = 0;
        show_add_score(0, at, (m_comb_num + 1) * 5, static_cast<float>(j) * m_pop_interval, false);
        ++j;
    }
}
