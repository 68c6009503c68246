// Board rules: sending bubbles off the board, the hang search, the erase queue and the
// row operations.
//
// Removal from the board map is deferred: the rules queue (cell, bubble) requests in
// m_erasr_vt and Check_m_erasr_vt removes an entry only while the map still holds that
// very bubble there, so a cell that another bubble took in the meantime is left alone.
//
// The hang search walks from the anchors (m_top_vt: the ceiling row, hubs and boss cells)
// through ring-one neighbours; every other bubble that it does not reach no longer hangs
// and falls. Anchors themselves never fall.

#include <cstdlib>
#include <utility>

#include "audio/audio_manager.h"
#include "board/algorithm.h"
#include "board/bubble.h"
#include "game/game_ui.h"
#include "game/modes/bat_bubbles.h"
#include "game/modes/bat_control.h"
#include "game/modes/boss_mode.h"
#include "game/modes/rescue_mode.h"
#include "game/modes/wheel_mode.h"

namespace {

GameUI::Cell toCell(ge::Pt2 p) {
    return GameUI::cellAt(p);
}

}  // namespace

// ---- dropping one bubble ------------------------------------------------------------

void GameUI::dropBall(const ge::Shared<Bubble>& b) {
    if (!b) return;
    b->delete_cloud();
    if (b->m_attach == ATTACH_BAT && !m_target_done) {
        m_batBall_vt.push_back(b);
        return;
    }
    switch (b->m_type) {
        case BOSS:
            if (!b->m_done) dropboss(b);
            break;
        case LIGHTNING:
            b->die();
            b->m_life = 0;
            Deley_Light_or_magic(cellOf(*b).second, false);
            break;
        case ANIMAL:
            // A caged animal's cell stays on the board until its animal is freed; then
            // it falls like any other bubble.
            if (isAnimalFreed(*b)) {
                m_fall_vt.push_back(b);
            } else {
                m_animalPop_vt.push_back(b);
            }
            break;
        case BLACK_HOLE:
            b->die();
            break;
        case BOMB:
            AudioManager::GetInstance()->playSoundByTag(58, false);
            b->die();
            pop_round(b);
            break;
        default:
            m_fall_vt.push_back(b);
            break;
    }
}

void GameUI::drop_round(const ge::Shared<Bubble>& boss) {
    if (!boss || m_shoot_type == MAGIC || m_shoot_type == RAINBOW) return;
    for (const ge::Pt2& cell : Algorithm::GetRoundPosVt(boss->get_m_pos())) {
        auto it = m_bubble_map.find(toCell(cell));
        if (it == m_bubble_map.end()) continue;
        ge::Shared<Bubble> n = it->second;
        if (n->m_type == BOSS) continue;
        if (n->m_attach == ATTACH_BAT) {
            n->die();
        } else {
            dropBall(n);
            n->m_life = 0;
        }
        queueErase(n);
    }
}

// ---- the hang search ----------------------------------------------------------------

void GameUI::check_Drops() {
    m_drop_vt = m_top_vt;
    m_all_vt.clear();
    m_batPos_vt.clear();
    check_drop();
}

void GameUI::check_drop() {
    // One pass per frontier; the passes loop here rather than calling themselves.
    while (!m_drop_vt.empty()) {
        BubbleList next;
        for (const ge::Shared<Bubble>& a : m_drop_vt) {
            a->m_reached = true;
            int empty = 0;
            for (const ge::Pt2& cell : Algorithm::GetRoundPosVt(a->get_m_pos())) {
                auto it = m_bubble_map.find(toCell(cell));
                if (it == m_bubble_map.end()) {
                    ++empty;
                    continue;
                }
                Bubble& n = *it->second;
                if (!n.m_reached && !n.m_queued) {
                    n.m_queued = true;
                    next.push_back(it->second);
                }
            }
            if (empty <= 5) {
                m_all_vt.push_back(a);
                if (a->m_type != HUB && Algorithm::Check_is_can_see_bubble(a->get_m_pos(), m_see_row))
                    m_batPos_vt.push_back(cellOf(*a));
            }
        }
        for (std::size_t i = 1; i < m_batPos_vt.size(); ++i) {
            const std::size_t j = static_cast<std::size_t>(lrand48()) % (i + 1);
            std::swap(m_batPos_vt[i], m_batPos_vt[j]);
        }
        m_drop_vt = std::move(next);
    }

    // Every bubble not reached falls (bubbles already dying are left to their deaths).
    BubbleList loose;
    for (auto it = m_bubble_map.begin(); it != m_bubble_map.end();) {
        const Bubble& b = *it->second;
        if (!b.m_queued && b.m_type != ROOF && b.m_type != BOSS && b.m_type != HUB && b.m_life != 0) {
            loose.push_back(it->second);
            notifyDropped(*it->second);
            it = EraseBubble(it);
        } else {
            ++it;
        }
    }
    for (const ge::Shared<Bubble>& b : loose) {
        dropBall(b);
        if (b->m_attach != ATTACH_BAT) b->m_life = 0;
    }
    for (auto& [cell, bubble] : m_bubble_map) {
        bubble->m_queued = false;
        bubble->m_reached = false;
    }
}

// ---- the erase queue ----------------------------------------------------------------

std::map<GameUI::Cell, ge::Shared<Bubble>>::iterator GameUI::EraseBubble(
    std::map<Cell, ge::Shared<Bubble>>::iterator entry) {
    notifyRemoved(entry->first, *entry->second);
    return m_bubble_map.erase(entry);
}

void GameUI::Check_m_erasr_vt() {
    if (m_erasr_vt.empty()) return;
    m_popped = true;
    m_erased = true;
    // Steps below may queue more; those wait for the next pass.
    std::vector<EraseRequest> queue;
    queue.swap(m_erasr_vt);
    for (const EraseRequest& request : queue) {
        // A gear may have moved the bubble on since it was queued: the request follows it.
        Cell cell = request.cell;
        auto it = m_bubble_map.find(cell);
        if ((it == m_bubble_map.end() || it->second != request.bubble) && request.bubble) {
            cell = cellOf(*request.bubble);
            it = m_bubble_map.find(cell);
        }
        if (it == m_bubble_map.end() || it->second != request.bubble) continue;
        ge::Shared<Bubble> b = it->second;
        if (b->childByName("Dragon") != nullptr) {
            b->removeChildByName("Dragon");
            BatBall_FlyAway(b->position());
            m_bat_map.erase(cell);
        }
        clearRound_cloud(cell);
        it = m_bubble_map.find(cell);
        if (it != m_bubble_map.end() && it->second == b) EraseBubble(it);
    }
}

// ---- row operations -----------------------------------------------------------------

void GameUI::dropOneFloor(int row) {
    LightingDie_effect();
    Lighting_effect(row);
    BubbleList inRow;
    for (auto& [cell, bubble] : m_bubble_map)
        if (cell.second == row) inRow.push_back(bubble);
    for (const ge::Shared<Bubble>& b : inRow) {
        queueErase(b);
        if (m_levelData.mode == MODE_CLASSIC && row == 0) sendRoofStar(*b);
        b->m_life = 0;
        dropBall(b);
    }
    End_shoot_check();
    if (!m_target_done && !m_batBall_vt.empty()) {
        check_Drops();
        sendBats();
    }
    check_poplayer();
}

// ---- steps of the modes and bats ---------------------------------------------------

void GameUI::init_bat(ge::Pt2 from) {
    if (m_batControl) m_batControl->init_bat(from);
}
void GameUI::BatBall_FlyAway(ge::Pt2 position) {
    m_batBubbles->BatBall_FlyAway(position);
}
void GameUI::hit_boss(const ge::Shared<Bubble>& cell) {
    m_bossMode->hit_boss(cell);
}
void GameUI::dropboss(const ge::Shared<Bubble>& cell) {
    m_bossMode->dropboss(cell);
}
void GameUI::Animal_move(const BubbleList& cells) {
    m_rescue->Animal_move(cells);
}
bool GameUI::isAnimalFreed(const Bubble& cell) {
    return m_rescue->isFreed(cell);
}
void GameUI::ghost_rotary(float angle, ge::Pt2 hit) {
    m_wheel->ghost_rotary(angle, hit);
}
