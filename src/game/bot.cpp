#include "game/bot.h"

#include "ui/game_revive_ui.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <numbers>
#include <set>

#include "board/algorithm.h"
#include "board/bubble.h"
#include "board/bubble_codes.h"
#include "engine/input/input.h"
#include "game/game_ui.h"
#include "game/guide_line.h"

namespace {

/// A touch on the aim line lies this far from the launcher, or farther so that it is at
/// least kBandClearance above it (the band around the launcher never aims).
constexpr float kTouchReach = 200;
constexpr float kBandClearance = 70;
/// Ticks to wait for an injected touch to launch the shot before taking it as refused.
constexpr int kWaitTicks = 3;

// Scores: a bubble off the board is worth kPerBubble, one of row 0 (classic) kRowZero more.
// Without a pop a shot is worth building groups: kPerNeighbour for each bubble of its
// colour beside it, less kRowZeroBlock in classic mode when it fills a row-0 cell.
constexpr float kPerBubble = 10;
constexpr float kRowZero = 8;
constexpr float kPerNeighbour = 2;
constexpr float kRowZeroBlock = 3;
constexpr float kDepth = 0.05f;
constexpr float kMiss = -1000;

using Cell = LevelObserver::Cell;

ge::Pt2 point(Cell c) {
    return {static_cast<float>(c.first), static_cast<float>(c.second)};
}

std::vector<Cell> ringOne(Cell c) {
    std::vector<Cell> out;
    for (const ge::Pt2& p : Algorithm::GetRoundPosVt(point(c))) out.push_back(GameUI::cellAt(p));
    return out;
}

Bot::Cells boardCells(const GameUI& ui) {
    Bot::Cells cells;
    for (const auto& [c, bubble] : ui.m_bubble_map) cells.emplace(c, bubble->m_type);
    return cells;
}

}  // namespace

// ---- the prediction -----------------------------------------------------------------

std::vector<ge::Pt2> Bot::fan() {
    std::vector<ge::Pt2> out;
    out.reserve(kFan);
    for (int i = 0; i < kFan; ++i) {
        const float deg = kMinAngle + (kMaxAngle - kMinAngle) * static_cast<float>(i) / (kFan - 1);
        const float rad = deg * std::numbers::pi_v<float> / 180.0f;
        out.push_back({std::cos(rad), std::sin(rad)});
    }
    return out;
}

std::vector<Bot::Cell> Bot::matchGroup(const Cells& board, Cell landing, int type) {
    std::vector<Cell> group{landing};
    if (!isColourCode(type) && type != RAINBOW) return group;
    std::set<Cell> seen{landing};
    std::deque<std::pair<Cell, int>> frontier{{landing, type}};
    while (!frontier.empty()) {
        auto [from, fromType] = frontier.front();
        frontier.pop_front();
        const bool rainbow = fromType == RAINBOW;
        for (const Cell& n : ringOne(from)) {
            auto it = board.find(n);
            if (it == board.end() || seen.count(n) != 0) continue;
            const int t = it->second;
            if (t == ROOF) continue;
            if (rainbow ? t > LAVA : t != fromType) continue;
            seen.insert(n);
            group.push_back(n);
            frontier.push_back({n, t});
        }
    }
    return group;
}

std::vector<Bot::Cell> Bot::hanging(const Cells& board) {
    std::set<Cell> reached;
    std::deque<Cell> frontier;
    for (const auto& [c, t] : board) {
        if (isAnchorCode(t)) {
            reached.insert(c);
            frontier.push_back(c);
        }
    }
    while (!frontier.empty()) {
        const Cell c = frontier.front();
        frontier.pop_front();
        for (const Cell& n : ringOne(c)) {
            if (board.count(n) != 0 && reached.insert(n).second) frontier.push_back(n);
        }
    }
    std::vector<Cell> out;
    for (const auto& [c, t] : board)
        if (reached.count(c) == 0) out.push_back(c);
    return out;
}

Bot::Outcome Bot::evaluate(const Cells& board, Cell landing, int type, bool classic) {
    Outcome o;
    o.lands = true;
    o.landing = landing;
    Cells after = board;
    after[landing] = type;
    for (const Cell& n : ringOne(landing)) {
        auto it = board.find(n);
        if (it != board.end() && it->second == type) ++o.sameNeighbours;
    }
    const std::vector<Cell> group = matchGroup(after, landing, type);
    if (group.size() > 2 || (type == RAINBOW && group.size() > 1)) {
        o.popped = static_cast<int>(group.size());
        for (const Cell& c : group) {
            if (c.second == 0 && c != landing) ++o.rowZero;
            after.erase(c);
        }
        for (const Cell& c : hanging(after)) {
            ++o.dropped;
            if (c.second == 0) ++o.rowZero;
        }
        o.score = kPerBubble * static_cast<float>(o.popped + o.dropped) +
                  (classic ? kRowZero * static_cast<float>(o.rowZero) : 0);
        return o;
    }
    o.score = kPerNeighbour * static_cast<float>(o.sameNeighbours) - kDepth * static_cast<float>(landing.second);
    if (classic && landing.second == 0) o.score -= kRowZeroBlock;
    return o;
}

Bot::Outcome Bot::predict(GameUI& ui, ge::Pt2 direction) {
    Outcome miss;
    miss.score = kMiss;
    if (ui.m_shoot_vt.empty() || !ui.m_bubble_layer) return miss;
    const int type = ui.m_shoot_vt.front()->m_type;
    const bool wheel = ui.m_levelData.mode == MODE_WHEEL;

    // The guide as the level draws it for this aim.
    const GameUI::BubbleList& candidates = wheel ? ui.m_all_vt : ui.m_side_vt;
    GuideInput in;
    in.start = ui.launcherPoint();
    in.direction = direction;
    in.width = ui.m_width;
    in.height = ui.m_height;
    in.hitDistance = ui.m_hit_distance;
    in.wheel = wheel;
    in.shootColour = type;
    for (const auto& bubble : candidates) in.candidates.push_back(bubble->position());
    const ge::Pt2 layerPos = ui.m_bubble_layer->position();
    const float angle = ui.m_bubble_layer->rotation();
    if (wheel) {
        in.toCandidateFrame = [layerPos, angle](ge::Pt2 p) { return Algorithm::GetPosFromAngle(p - layerPos, angle); };
    } else {
        in.toCandidateFrame = [layerPos](ge::Pt2 p) { return p - layerPos; };
    }
    const GuidePath path = traceGuide(in);
    if (path.hit < 0) return miss;
    const Bubble& touched = *candidates[static_cast<std::size_t>(path.hit)];
    const Cell touchedCell = GameUI::cellOf(touched);

    // The shot comes in along the direction after its wall bounces and settles on the
    // free cell beside the end bubble nearest to where it meets it.
    ge::Pt2 d = direction;
    if (!wheel && path.bounces % 2 == 1) d.x = -d.x;
    ge::Pt2 meet = touched.position() - d * ui.m_hit_distance;
    // A wheel turns the board: the meeting point goes into its frame.
    ge::Pt2 contact, velocity;
    if (wheel) {
        std::vector<ge::Pt2> bounces;
        for (const auto& b : path.bounceList) bounces.push_back(b.at);
        if (!wheelContact(ui, in.start, direction, bounces, touched, contact, velocity)) return miss;
        meet = in.toCandidateFrame(contact - velocity * 40.0f);
    }
    const Cells board = boardCells(ui);
    bool found = false;
    Cell landing;
    float best = std::numeric_limits<float>::max();
    for (const Cell& n : ringOne(touchedCell)) {
        if (board.count(n) != 0) continue;
        const float dist = (Algorithm::Enter_pos_Back_pos(point(n)) - meet).length();
        if (dist < best) {
            best = dist;
            landing = n;
            found = true;
        }
    }
    if (!found) return miss;

    const bool classic = ui.m_levelData.mode == MODE_CLASSIC;
    if (type == MAGIC) {
        // The magic bubble clears the touched bubble's row (row 0 below the ceiling).
        const int row = touchedCell.second < 0 && !wheel ? 0 : touchedCell.second;
        Outcome o;
        o.lands = true;
        o.landing = landing;
        Cells after = board;
        for (auto it = after.begin(); it != after.end();) {
            if (it->first.second == row && it->second != HUB && it->second != ROOF) {
                ++o.popped;
                if (row == 0) ++o.rowZero;
                it = after.erase(it);
            } else {
                ++it;
            }
        }
        for (const Cell& c : hanging(after)) {
            ++o.dropped;
            if (c.second == 0) ++o.rowZero;
        }
        o.score = kPerBubble * static_cast<float>(o.popped + o.dropped) +
                  (classic ? kRowZero * static_cast<float>(o.rowZero) : 0);
        return o;
    }
    if (!classic) {
        if (!wheel) {
            contact = ui.toLocal(ui.m_bubble_layer->toWorld(touched.position())) - d * ui.m_hit_distance;
            velocity = d;
        }
        return evaluateMode(ui, board, touchedCell, landing, type, contact, velocity);
    }
    return evaluate(board, landing, type, classic);
}

Bot::Choice Bot::choose(GameUI& ui) {
    const std::vector<Choice> ranked = rank(ui);
    return ranked.empty() ? Choice{} : ranked.front();
}

std::vector<Bot::Choice> Bot::rank(GameUI& ui) {
    // The bubbles a shot can touch, as the touch that fires it will find them.
    if (ui.m_levelData.mode != MODE_WHEEL) ui.Check_Side_Vt();
    std::vector<Choice> out;
    for (const ge::Pt2& d : fan()) out.push_back({d, predict(ui, d)});
    std::stable_sort(out.begin(), out.end(),
                     [](const Choice& a, const Choice& b) { return a.outcome.score > b.outcome.score; });
    return out;
}

// ---- playing ------------------------------------------------------------------------

namespace {
GameReviveUI* findOffer(ge::Element* e) {
    for (const auto& c : e->children()) {
        if (auto* offer = dynamic_cast<GameReviveUI*>(c.get()); offer && !offer->isClosed()) return offer;
        if (GameReviveUI* deeper = findOffer(c.get())) return deeper;
    }
    return nullptr;
}
}  // namespace

void Bot::beforeTick(GameUI& ui) {
    if (m_finished) return;
    if (m_decline) {
        m_decline = false;
        // Decline as a player would, through the offer's own exit, so the window closes;
        // without a window on screen, decline on the level directly.
        if (GameReviveUI* offer = findOffer(&ui)) {
            offer->onTouchExitBtn();
        } else {
            ui.cancle_revive(Algorithm::GetBubbleNum(ui.m_collect_vt, false));
        }
        return;
    }
    if (m_waiting) {
        if (++m_wait_ticks < kWaitTicks) return;
        // The touch launched nothing: the next try takes the next best direction.
        m_waiting = false;
        ++m_refused;
    }
    if (!ui.acceptsShot()) return;

    const std::vector<Choice> ranked = rank(ui);
    const ge::Pt2 d = ranked[static_cast<std::size_t>(m_refused) % ranked.size()].direction;
    const ge::Pt2 from = ui.launcherPoint();
    float reach = std::max(kTouchReach, kBandClearance / d.y);
    ge::Pt2 finger = from + d * reach;
    while (ui.onSwapPicture(finger) && reach < 4 * kTouchReach) {
        reach += kTouchReach / 2;
        finger = from + d * reach;
    }
    const ge::Pt2 at = ui.toWorld(finger);
    ge::Input::get().injectTouch(0, ge::TouchPhase::began, at);
    ge::Input::get().injectTouch(0, ge::TouchPhase::ended, at);
    m_waiting = true;
    m_wait_ticks = 0;
}

void Bot::onLaunch(GameUI& ui, int type, ge::Pt2 aim) {
    (void)ui;
    (void)type;
    (void)aim;
    ++m_fired;
    m_waiting = false;
    m_refused = 0;
}

void Bot::onResultDecided(GameUI& ui, bool won) {
    (void)ui;
    if (!won) m_decline = true;
}

void Bot::onResult(GameUI& ui, bool won) {
    m_finished = true;
    m_won = won;
    m_score = ui.m_score;
    m_stars = ui.m_star_num;
}
