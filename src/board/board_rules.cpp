// Board rules: contact and settling of a shot, the landing's effects on its neighbours,
// the fire ball's burning, and the search for the bubbles a shot can reach.
//
// A shot is tested once per frame against the board. Outside wheel mode only the exposed
// bubbles (m_side_vt, found by Check_Side_Vt when a touch begins) can be touched; in wheel
// mode every board bubble can. The touched bubble decides the cell the shot settles in;
// from there the match search of board_rules_match.cpp takes over.

#include <cmath>
#include <limits>
#include <numbers>

#include "audio/audio_manager.h"
#include "board/algorithm.h"
#include "board/bubble.h"
#include "engine/motion/action.h"
#include "game/game_ui.h"

namespace {

/// The settling point is this many flight sub-steps back from the contact point.
constexpr float kStepBack = 40;
/// The fire ball's contact distance is this much shorter than a shot's.
constexpr float kFireReach = 0.8f;

void playSound(int tag) {
    AudioManager::GetInstance()->playSoundByTag(tag, false);
}

float distance(ge::Pt2 a, ge::Pt2 b) {
    return (a - b).length();
}

int toInt(float v) {
    // A level file may hold rows up to the int limits, which floats cannot hold exactly;
    // the conversion must never leave the int range.
    if (std::isnan(v)) return 0;
    if (v >= 2147483520.0f) return 2147483520;
    if (v <= -2147483520.0f) return -2147483520;
    return static_cast<int>(v);
}

GameUI::Cell toCell(ge::Pt2 p) {
    return GameUI::cellAt(p);
}

}  // namespace

// ---- helpers ------------------------------------------------------------------------

GameUI::Cell GameUI::cellAt(ge::Pt2 cell) {
    return {toInt(cell.x), toInt(cell.y)};
}

GameUI::Cell GameUI::cellOf(const Bubble& bubble) {
    return cellAt(bubble.get_m_pos());
}

ge::Pt2 GameUI::boardToLayer(const Bubble& bubble) const {
    const ge::Element* parent = bubble.parent() != nullptr ? bubble.parent() : m_bubble_layer.get();
    if (parent == nullptr) return bubble.position();
    return toLocal(parent->toWorld(bubble.position()));
}

void GameUI::queueErase(const ge::Shared<Bubble>& bubble) {
    if (bubble) m_erasr_vt.push_back({cellOf(*bubble), bubble});
}

// ---- contact and settling -----------------------------------------------------------

void GameUI::check_by_side() {
    if (m_shoot_vt.empty() || !m_bubble_layer) return;
    ge::Shared<Bubble> shot = m_shoot_vt.front();
    if (!shot->m_flying) return;
    const bool wheel = m_levelData.mode == MODE_WHEEL;

    // 1. The touched bubble. The shot's point is taken into the bubble layer's frame (it
    //    moves with the view scroll and turns in wheel mode).
    BubbleList candidates;
    if (wheel) {
        for (auto& [cell, bubble] : m_bubble_map) candidates.push_back(bubble);
    } else {
        candidates = m_side_vt;
    }
    const ge::Pt2 p = shot->position();
    const ge::Element* shotParent = shot->parent() != nullptr ? shot->parent() : this;
    const ge::Pt2 local = m_bubble_layer->toLocal(shotParent->toWorld(p));
    const ge::Pt2 back = m_bubble_layer->toLocal(shotParent->toWorld(p - shot->m_velocity * kStepBack));

    // Among the bubbles in reach the nearest one that still has a free neighbour cell
    // (ties: the one met first, from the end of the list); a bubble without a free
    // neighbour cannot take the shot, which then flies on and is tested again next frame.
    ge::Shared<Bubble> touched;
    float best = std::numeric_limits<float>::max();
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        const ge::Shared<Bubble>& c = *it;
        const float d = distance(c->position(), local);
        if (d > m_hit_distance || d >= best) continue;
        bool freeCell = false;
        for (const ge::Pt2& n : Algorithm::GetRoundPosVt(c->get_m_pos())) {
            if (m_bubble_map.count(toCell(n)) == 0) {
                freeCell = true;
                break;
            }
        }
        if (!freeCell) continue;
        best = d;
        touched = c;
    }
    if (!touched) return;
    notifyTouched(*touched);

    // 2. The shot stops.
    m_comb_lock = false;
    shot->stop_shoot();
    shot->m_landed = true;
    if (shot->m_type == LAVA) shot->change_type(LAVA);
    m_land_cell = p;

    // 3. A black hole swallows every shot but lava and magic.
    if (Black_hole_swallow(shot, touched)) return;

    // 4. The touched animal's cage shakes; the wheel turns towards the shot.
    if (touched->m_type == ANIMAL) Animal_move({touched});
    if (wheel) {
        const ge::Pt2 v = shot->m_velocity;
        const ge::Pt2 u = m_bubble_layer->position() - p;
        const float angle = std::atan2(v.x * u.y - v.y * u.x, v.x * u.x + v.y * u.y) * 180.0f /
                            std::numbers::pi_v<float>;
        ghost_rotary(angle, touched->position());
    }

    // 5. and 6. Settle on the free cell nearest to where the shot was a little earlier,
    //    move into the bubble layer and take the cell.
    Straighten_pos(touched, 0, 0, back);
    shot->removeFromParent(false);
    m_bubble_layer->addChild(shot, 1);
    m_bubble_map.emplace(cellOf(*shot), shot);
    notifySettled(*shot);
    m_collision_done = true;

    // 7. The landing shakes and triggers the neighbours.
    check_ball_around();

    // 8. A magic shot clears the touched bubble's row.
    if (shot->m_type == MAGIC) {
        init_bat(m_land_cell);
        int row = cellOf(*touched).second;
        if (!wheel && row < 0) {
            row = 0;
        } else {
            shot->runAction(ge::moveTo(0.04, touched->position()));
        }
        shot->die();
        Deley_Light_or_magic(row, true);
        queueErase(shot);
        return;
    }

    // 9. Any other shot looks for its group (lava spreads instead).
    shot->set_can_pop();
    if (shot->m_type == LAVA) {
        m_lava_ball = shot;
        m_lava_vt = {shot};
    }
    m_pop_vt.clear();
    m_same_vt.clear();
    m_check_vt.clear();
    m_same_vt.push_back(shot);
    m_check_vt.push_back(shot);
    m_shoot_vt.erase(m_shoot_vt.begin());
    m_shooting = false;
    m_lava_times = 0;
    if (m_shoot_type == LAVA) {
        playSound(59);
        m_lava_flag = 1;
        check_lavapop();
        init_bat(m_land_cell);
    } else {
        check_pop();
    }
}

bool GameUI::Straighten_pos(const ge::Shared<Bubble>& touched, float a, float b, ge::Pt2 point) {
    (void)a;
    (void)b;
    if (m_shoot_vt.empty() || !touched) return false;
    ge::Shared<Bubble> shot = m_shoot_vt.front();
    bool found = false;
    ge::Pt2 nearest;
    float best = std::numeric_limits<float>::max();
    for (const ge::Pt2& cell : Algorithm::GetRoundPosVt(touched->get_m_pos())) {
        if (m_bubble_map.count(toCell(cell)) != 0) continue;
        const float d = distance(Algorithm::Enter_pos_Back_pos(cell), point);
        if (d < best) {
            best = d;
            nearest = cell;
            found = true;
        }
    }
    if (!found) return false;
    const ge::Pt2 whole{static_cast<float>(toCell(nearest).first),
                        static_cast<float>(toCell(nearest).second)};
    shot->setpos(whole);
    m_pop_pos = Algorithm::Enter_pos_Back_pos(whole);
    return true;
}

// ---- landing effects ----------------------------------------------------------------

int GameUI::check_ball_around() {
    if (m_shoot_vt.empty()) return 0;
    ge::Shared<Bubble> shot = m_shoot_vt.front();
    const ge::Pt2 c = shot->get_m_pos();
    const bool itemShot = Algorithm::Check_is_shoot_item(m_shoot_type);

    const std::vector<ge::Pt2> ringTwo = Algorithm::GetRoundPosSecondVt(c);
    for (std::size_t i = 0; i < ringTwo.size(); ++i) {
        auto it = m_bubble_map.find(toCell(ringTwo[i]));
        if (it != m_bubble_map.end()) it->second->runAction(Algorithm::se_beHit(static_cast<int>(i)));
    }

    bool bossHit = false;
    const std::vector<ge::Pt2> ringOne = Algorithm::GetRoundPosVt(c);
    for (std::size_t i = 0; i < ringOne.size(); ++i) {
        auto it = m_bubble_map.find(toCell(ringOne[i]));
        if (it == m_bubble_map.end()) continue;
        ge::Shared<Bubble> n = it->second;
        n->delete_cloud();
        n->runAction(Algorithm::beHit(static_cast<int>(i)));
        n->hit_by_shoot();
        switch (n->m_type) {
            case LIGHTNING:
                if (n->m_life <= 0) break;
                if (!itemShot) {
                    init_bat(m_land_cell);
                    m_popped = true;
                }
                n->die();
                n->m_life = 0;
                Deley_Light_or_magic(cellOf(*n).second, false);
                break;
            case BOSS:
                if (!bossHit) {
                    bossHit = true;
                    hit_boss(n);
                }
                break;
            case BOMB:
                if (n->m_life <= 0) break;
                if (!itemShot) {
                    init_bat(m_land_cell);
                    m_popped = true;
                }
                n->m_life = 0;
                dropBall(n);
                queueErase(n);
                if (shot->m_type != LAVA) {
                    // The explosion may have taken the shot already. A dead shot must
                    // not stay on its cell: it is queued like the bomb.
                    if (shot->m_life > 0) shot->die();
                    queueErase(shot);
                }
                break;
            case ADD_THREE:
                if (n->m_life <= 0) break;
                if (!itemShot) {
                    init_bat(m_land_cell);
                    m_popped = true;
                }
                add_ball(3, boardToLayer(*n));
                n->die();
                queueErase(n);
                break;
            case ZOMBIE:
                shot->m_infected = true;
                break;
            default:
                break;
        }
    }
    return 0;
}

// ---- the fire ball ------------------------------------------------------------------

void GameUI::check_normal() {
    if (m_shoot_vt.empty()) return;
    ge::Shared<Bubble> shot = m_shoot_vt.front();
    if (shot->m_type != FIREBALL || !m_bubble_layer) {
        m_land_cell = shot->position();
        return;
    }
    if (m_normal_shot != shot) {
        m_normal_shot = shot;
        m_normal_done = false;
    }

    const ge::Element* shotParent = shot->parent() != nullptr ? shot->parent() : this;
    const ge::Pt2 local = m_bubble_layer->toLocal(shotParent->toWorld(shot->position()));
    // The list is taken when the flight starts. A bubble already burnt stays in it but
    // is gone: taking it again would spend the frame on it, and a bubble beside it that
    // came into reach in the same frame would never burn.
    const BubbleList candidates = m_CanSee_bubble_vt;
    ge::Shared<Bubble> b;
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        if ((*it)->m_burning) continue;
        if (distance((*it)->position(), local) <= m_hit_distance - kFireReach) {
            b = *it;
            break;
        }
    }
    m_land_cell = shot->position();
    if (!b) return;

    switch (b->m_type) {
        case BOSS:
            // A boss cell is an anchor: it is struck once per shot and never burnt.
            if (b->m_life > 0) {
                if (!m_normal_done) {
                    m_normal_done = true;
                    hit_boss(b);
                }
                b->m_life = 0;
            }
            return;
        case ROOF:
        case HUB:
            shot->m_life = 0;
            return;
        case ANIMAL:
            // The animal's cell stays until its animal is freed.
            if (b->m_life > 0) {
                b->m_life = 0;
                b->m_burning = true;
                dropBall(b);
            }
            return;
        case LIGHTNING:
            if (b->m_life > 0) {
                b->m_life = 0;
                b->m_burning = true;
                dropBall(b);
            }
            break;
        case BOMB:
            if (b->m_life > 0) {
                b->m_life = 0;
                b->m_burning = true;
                dropBall(b);
            }
            break;
        case ADD_THREE:
            if (b->m_life > 0) {
                b->m_life = 0;
                b->m_burning = true;
                add_ball(3, boardToLayer(*b));
            }
            break;
        default:
            break;
    }

    m_drop_vt.push_back(b);
    if (m_levelData.mode == MODE_CLASSIC && b->m_life > 0 && cellOf(*b).second == 0) sendRoofStar(*b);
    b->m_burning = true;
    b->die();
    queueErase(b);
}

// ---- exposed bubbles ----------------------------------------------------------------

void GameUI::Check_Side_Vt() {
    // The search floods the open space below the board; the wheel has no such space.
    if (m_levelData.mode == MODE_WHEEL) return;
    const int r = m_see_row < 2147483520 ? m_see_row + 1 : 2147483520;
    m_round_map.clear();
    std::vector<Cell> seeds;
    for (int col = 0; col < Algorithm::rowLength(r); ++col) {
        m_round_map[{col, r}] = true;
        seeds.push_back({col, r});
    }
    m_link_map.clear();
    Check_round_enpty(check_first_layer(seeds));

    m_side_vt.clear();
    for (auto& [cell, bubble] : m_link_map) {
        bubble->m_side_mark = true;
        m_side_vt.push_back(bubble);
    }
}

namespace {

/// One layer of the exposure search: empty cells not yet met join `next`; bubbles met
/// for the first time are collected.
void exposureLayer(GameUI& ui, const std::vector<GameUI::Cell>& cells, bool firstLayer,
                   std::vector<GameUI::Cell>& next) {
    const int bottom = ui.m_see_row < 2147483520 ? ui.m_see_row + 1 : 2147483520;
    for (const GameUI::Cell& cell : cells) {
        const ge::Pt2 at{static_cast<float>(cell.first), static_cast<float>(cell.second)};
        const std::vector<ge::Pt2> around =
            firstLayer ? Algorithm::GetRoundPosSideVt(at) : Algorithm::GetRoundPosVt(at);
        for (const ge::Pt2& p : around) {
            const GameUI::Cell c = toCell(p);
            auto it = ui.m_bubble_map.find(c);
            if (it != ui.m_bubble_map.end()) {
                Bubble& bubble = *it->second;
                if (bubble.m_side_mark) {
                    bubble.m_side_mark = false;
                    ui.m_link_map.emplace(c, it->second);
                }
                continue;
            }
            // The open space ends at the seed row below and at the ceiling above; cells
            // beyond them are never part of it (the flood would not end).
            if (c.second > bottom || c.second < -1) continue;
            if (ui.m_round_map.count(c) != 0) continue;
            ui.m_round_map[c] = true;
            next.push_back(c);
        }
    }
}

}  // namespace

std::vector<GameUI::Cell> GameUI::check_first_layer(const std::vector<Cell>& cells) {
    std::vector<Cell> next;
    exposureLayer(*this, cells, true, next);
    return next;
}

void GameUI::Check_round_enpty(std::vector<Cell> cells) {
    while (!cells.empty()) {
        std::vector<Cell> next;
        exposureLayer(*this, cells, false, next);
        cells = std::move(next);
    }
}
