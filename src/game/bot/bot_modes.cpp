// The bot's view of the goals of the save, wheel and hit levels.
//
// The prediction follows the rules in the order a landing runs them: the boss beside the
// landing is struck first (and with it, unless the shot is a rainbow or magic bubble, the
// bubbles around its cells), then the shot's group pops, then what no anchor holds falls.
// A caged animal whose cage loses a cell is freed and its whole cage falls, which may let
// more fall. On a wheel the shot's push turns the board; the turn is followed in small
// steps and every bubble it carries out of the play box is taken off, with what hung on
// it alone.
//
// Scores: every bubble off the board is worth kPerBubble; a defeated boss, a freed animal
// and the wheel's last bubble are worth much more, so that the bot goes for the goal;
// bubbles that hold a caged animal up count extra, so that it digs towards the cages.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "board/algorithm.h"
#include "board/bubble.h"
#include "board/bubble_codes.h"
#include "game/bot/bot.h"
#include "game/bot/bot_cells.h"
#include "game/game_ui.h"
#include "game/modes/boss_mode.h"
#include "game/modes/rescue_mode.h"
#include "game/modes/wheel_mode.h"

namespace {

using Cell = LevelObserver::Cell;

constexpr float kPerBubble = 10;
constexpr float kBossDefeat = 400;
/// A strike on the coloured boss with another colour changes its shield's colour: worth
/// it when neither bubble of the launcher has the shield's colour (the launcher offers
/// only colours the board still holds, so the shield may wait for one that never comes).
constexpr float kBossReroll = 15;
constexpr float kAnimalFreed = 400;
constexpr float kWheelWon = 2000;
/// Bubbles above a caged animal (the ones holding it up) count this much extra.
constexpr float kSupport = 6;
/// Without anything off the board: bubbles of its colour beside it, a little for the
/// wheel's turn (it brings bubbles nearer the walls), less for depth.
constexpr float kPerNeighbour = 2;
constexpr float kPerDegree = 0.05f;
constexpr float kDepth = 0.05f;
/// Steps the wheel's turn is followed in.
constexpr int kTurnSteps = 12;

using bot_cells::point;
using bot_cells::ringOne;

/// Cells of each group (boss or animal) still in play.
template <class Groups>
std::vector<std::vector<Cell>> cellsOf(const Groups& groups) {
    std::vector<std::vector<Cell>> out;
    for (const auto& g : groups) {
        std::vector<Cell> cells;
        for (const auto& b : g->cells) cells.push_back(GameUI::cellOf(*b));
        out.push_back(std::move(cells));
    }
    return out;
}

float signedAngle(ge::Pt2 v, ge::Pt2 u) {
    return std::atan2(v.x * u.y - v.y * u.x, v.x * u.x + v.y * u.y) * 180.0f /
           std::numbers::pi_v<float>;
}

}  // namespace

bool Bot::wheelContact(GameUI& ui, ge::Pt2 start, ge::Pt2 direction,
                       const std::vector<ge::Pt2>& bounces, const Bubble& touched, ge::Pt2& contact,
                       ge::Pt2& velocity) {
    if (!ui.m_bubble_layer) return false;
    const float ceiling = ui.m_height * 0.90625f - ui.m_width / 22;
    ge::Pt2 dir = direction;
    if (dir.y < 0) dir = dir * -1.0f;
    for (const ge::Pt2& b : bounces) {
        if (b.y >= ceiling - 1) return false;
        dir.x = -dir.x;
    }
    const ge::Pt2 from = bounces.empty() ? start : bounces.back();
    const ge::Pt2 t = ui.toLocal(ui.m_bubble_layer->toWorld(touched.position()));
    // The first point of the last stretch within the contact distance of the bubble.
    const ge::Pt2 w = from - t;
    const float b = w.x * dir.x + w.y * dir.y;
    const float disc = b * b - (w.x * w.x + w.y * w.y) + ui.m_hit_distance * ui.m_hit_distance;
    contact = disc >= 0 ? from + dir * (-b - std::sqrt(disc)) : t - dir * ui.m_hit_distance;
    velocity = dir;
    return true;
}

Bot::Outcome Bot::evaluateMode(GameUI& ui, const Cells& board, Cell touched, Cell landing, int type,
                               ge::Pt2 contact, ge::Pt2 velocity) {
    Outcome o;
    o.lands = true;
    o.landing = landing;
    const int mode = ui.m_levelData.mode;
    Cells after = board;
    after[landing] = type;
    for (const Cell& n : ringOne(landing)) {
        auto it = board.find(n);
        if (it != board.end() && it->second == type) ++o.sameNeighbours;
    }
    std::set<Cell> gone;
    auto take = [&](const Cell& c) {
        auto it = after.find(c);
        if (it == after.end() || it->second == ROOF) return;
        after.erase(it);
        gone.insert(c);
    };

    // 1. The first boss cell beside the landing is struck.
    if (mode == MODE_HIT && ui.m_bossMode) {
        const auto& bosses = ui.m_bossMode->bosses();
        const std::vector<std::vector<Cell>> cells = cellsOf(bosses);
        for (const Cell& n : ringOne(landing)) {
            auto it = board.find(n);
            if (it == board.end() || it->second != BOSS) continue;
            for (std::size_t i = 0; i < bosses.size(); ++i) {
                if (std::find(cells[i].begin(), cells[i].end(), n) == cells[i].end()) continue;
                const int colour = bosses[i]->colour;
                if (colour >= 0 && type != colour && type != RAINBOW && type != FIREBALL) {
                    const auto& queue = ui.m_shoot_vt;
                    const bool offered = std::any_of(queue.begin(), queue.begin() + std::min<std::size_t>(2, queue.size()),
                                                     [colour](const auto& b) { return b->m_type == colour; });
                    if (!offered) o.bossStruck = true;
                }
                if (colour < 0 || (type != colour && type != RAINBOW && type != FIREBALL)) break;
                ++o.bossesDefeated;
                for (const Cell& c : cells[i]) {
                    after.erase(c);
                    gone.insert(c);
                }
                if (type != RAINBOW && type != MAGIC) {
                    for (const Cell& c : cells[i]) {
                        for (const Cell& m : ringOne(c)) {
                            auto at = after.find(m);
                            if (at != after.end() && at->second != BOSS) take(m);
                        }
                    }
                }
                break;
            }
            break;
        }
    }

    // 2. The shot's group pops.
    if (after.count(landing) != 0) {
        const std::vector<Cell> group = matchGroup(after, landing, type);
        if (group.size() > 2 || (type == RAINBOW && group.size() > 1)) {
            o.popped = static_cast<int>(group.size());
            for (const Cell& c : group) take(c);
        }
    }

    // 3. What hangs from nothing falls; a cage losing a cell lets its whole animal go.
    std::vector<std::vector<Cell>> animals;
    std::vector<bool> freed;
    if (mode == MODE_SAVE && ui.m_rescue) {
        animals = cellsOf(ui.m_rescue->animals());
        freed.assign(animals.size(), false);
    }
    auto settle = [&] {
        for (bool more = true; more;) {
            more = false;
            for (const Cell& c : hanging(after)) take(c);
            for (std::size_t i = 0; i < animals.size(); ++i) {
                if (freed[i]) continue;
                const bool lost =
                    std::any_of(animals[i].begin(), animals[i].end(),
                                [&gone](const Cell& c) { return gone.count(c) != 0; });
                if (!lost) continue;
                freed[i] = true;
                ++o.animalsFreed;
                for (const Cell& c : animals[i]) take(c);
                more = true;
            }
        }
    };
    settle();

    // 4. A wheel turns by the push; what the turn carries out of the box goes.
    const bool wheel = mode == MODE_WHEEL && ui.m_wheel && ui.m_wheel->active();
    if (wheel) {
        ge::Element& layer = *ui.m_bubble_layer;
        const ge::Pt2 hit = Algorithm::Enter_pos_Back_pos(point(touched));
        o.turn = ui.m_wheel->turnFor(signedAngle(velocity, layer.position() - contact), hit);
        for (int step = 1; step <= kTurnSteps && o.turn != 0; ++step) {
            const float r = layer.rotation() + o.turn * static_cast<float>(step) / kTurnSteps;
            std::vector<Cell> out;
            for (const auto& [c, t] : after) {
                if (t == HUB) continue;
                const ge::Pt2 at =
                    Algorithm::GetPosFromBackAngle(Algorithm::Enter_pos_Back_pos(point(c)), r);
                if (ui.m_wheel->outOfBox(at + layer.position())) out.push_back(c);
            }
            for (const Cell& c : out) {
                take(c);
                ++o.wallKills;
            }
        }
        settle();
    }

    o.dropped = static_cast<int>(gone.size()) - o.popped;
    float support = 0;
    if (!animals.empty()) {
        const float d = ui.m_width / 11;
        for (std::size_t i = 0; i < animals.size(); ++i) {
            if (freed[i] || animals[i].empty()) continue;
            int top = animals[i].front().second;
            float left = 1e9f, right = -1e9f;
            for (const Cell& c : animals[i]) {
                top = std::min(top, c.second);
                const float x = Algorithm::Enter_pos_Back_pos(point(c)).x;
                left = std::min(left, x);
                right = std::max(right, x);
            }
            for (const Cell& c : gone) {
                const float x = Algorithm::Enter_pos_Back_pos(point(c)).x;
                if (c.second < top && x >= left - d && x <= right + d) support += kSupport;
            }
        }
    }

    // Popping only its own bubbles, with nothing else gone, gains nothing.
    const bool wasted = o.bossesDefeated == 0 && o.animalsFreed == 0 && o.wallKills == 0 && support == 0 &&
                        onlyOwn(gone, landing, ownCells());
    const int off = wasted ? 0 : static_cast<int>(gone.size());
    const float reroll = o.bossStruck ? kBossReroll : 0;
    if (off == 0) {
        o.score = kPerNeighbour * static_cast<float>(o.sameNeighbours) -
                  kDepth * static_cast<float>(landing.second) + kPerDegree * std::fabs(o.turn) + reroll;
        return o;
    }
    o.score = kPerBubble * static_cast<float>(off) +
              kBossDefeat * static_cast<float>(o.bossesDefeated) +
              kAnimalFreed * static_cast<float>(o.animalsFreed) + support + reroll;
    if (wheel && after.size() < 2) o.score += kWheelWon;
    return o;
}
