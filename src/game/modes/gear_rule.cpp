#include "game/modes/gear_rule.h"

#include <algorithm>
#include <array>

#include "audio/audio_manager.h"
#include "board/algorithm.h"
#include "board/bubble.h"
#include "engine/motion/action.h"
#include "engine/rig/rig.h"
#include "game/game_ui.h"

namespace {

constexpr int kGearSound = 49;
/// Degrees and seconds of one step of a gear's outer ring.
constexpr float kStepDegrees = 60.0f;
constexpr double kStepSeconds = 0.25;

ge::Pt2 point(GearRule::Cell c) {
    return {static_cast<float>(c.first), static_cast<float>(c.second)};
}

}  // namespace

GearRule::GearRule(GameUI& ui) : m_ui(ui) {}

std::vector<GearRule::Cell> GearRule::ring(Cell centre) {
    std::vector<Cell> out;
    for (const ge::Pt2& p : Algorithm::GetRoundPosALLVt(point(centre)))
        out.push_back(GameUI::cellAt(p));
    std::reverse(out.begin(), out.end());
    return out;
}

bool GearRule::onBoard(const Bubble& gear) const {
    if (gear.m_life <= 0) return false;
    auto it = m_ui.m_bubble_map.find(GameUI::cellOf(gear));
    return it != m_ui.m_bubble_map.end() && it->second.get() == &gear;
}

void GearRule::Mouse_rotary(bool turn) {
    removeLostGears();
    if (!turn || m_ui.m_gear_vt.empty()) return;

    bool anyActive = false;
    for (const ge::Shared<Bubble>& gear : m_ui.m_gear_vt) {
        gear->m_active = Algorithm::Check_is_can_see(gear->get_m_pos(), m_ui.m_see_row);
        anyActive = anyActive || gear->m_active;
    }
    if (anyActive) AudioManager::GetInstance()->playSoundByTag(kGearSound);

    // A gear that dies under another gear's push cannot happen (gears are big), but the
    // list is copied so that a rule reached from a move never shifts it under us.
    const GameUI::BubbleList gears = m_ui.m_gear_vt;
    for (const ge::Shared<Bubble>& gear : gears) {
        if (gear->childByName("chulun_waiq") == nullptr) continue;
        turnGear(gear);
    }
    m_ui.check_Drops();
}

void GearRule::removeLostGears() {
    GameUI::BubbleList& gears = m_ui.m_gear_vt;
    // 1. Gears the board no longer holds leave the list; their cells are remembered.
    std::vector<Cell> lost;
    for (std::size_t i = gears.size(); i-- > 0;) {
        if (gears[i] && onBoard(*gears[i])) continue;
        if (gears[i]) lost.push_back(GameUI::cellOf(*gears[i]));
        gears.erase(gears.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (lost.empty()) return;

    // 2. A gear beside a lost one is doomed; 3. so is a gear touching a doomed one, in one
    //    pass in list order.
    std::vector<bool> doomed(gears.size(), false);
    for (const Cell& c : lost) {
        for (std::size_t g = 0; g < gears.size(); ++g)
            if (Algorithm::Check_is_round(point(c), gears[g]->get_m_pos())) doomed[g] = true;
    }
    for (std::size_t i = 0; i < gears.size(); ++i) {
        for (std::size_t j = i + 1; j < gears.size(); ++j) {
            if (!Algorithm::Check_is_round(gears[i]->get_m_pos(), gears[j]->get_m_pos())) continue;
            if (doomed[i] || doomed[j]) doomed[i] = doomed[j] = true;
        }
    }

    // 4. The doomed gears die and leave the board, the last first.
    for (std::size_t i = gears.size(); i-- > 0;) {
        if (!doomed[i]) continue;
        ge::Shared<Bubble> gear = gears[i];
        gear->die();
        auto it = m_ui.m_bubble_map.find(GameUI::cellOf(*gear));
        if (it != m_ui.m_bubble_map.end() && it->second == gear) m_ui.EraseBubble(it);
        gears.erase(gears.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void GearRule::turnGear(const ge::Shared<Bubble>& gear) {
    if (auto* outer = gear->childByName("chulun_waiq")) {
        outer->runAction(ge::rotateTo(kStepSeconds, gear->m_gear_angle + kStepDegrees));
        gear->m_gear_angle += kStepDegrees;
    }
    if (auto* wheel = gear->childByNameAs<ge::Rig>("chilun")) {
        wheel->setMovementHandler(
            [](ge::Rig* rig, ge::MovementEvent kind, const std::string& movement) {
                if (kind == ge::MovementEvent::complete && movement == "shouji") rig->playIndex(1);
            });
        wheel->playIndex(0, ge::RigLoop::once);
    }

    auto& board = m_ui.m_bubble_map;
    const bool wheelMode = m_ui.m_levelData.mode == MODE_WHEEL;
    const std::vector<Cell> r = ring(GameUI::cellOf(*gear));
    constexpr std::size_t n = 6;
    if (r.size() != n) return;

    std::array<ge::Shared<Bubble>, n> at{};
    std::array<bool, n> movable{};
    for (std::size_t k = 0; k < n; ++k) {
        auto it = board.find(r[k]);
        if (it == board.end()) continue;
        at[k] = it->second;
        movable[k] = !Algorithm::Check_is_big_ball(it->second->m_type);
    }
    auto isRoof = [&](std::size_t k) { return at[k] && at[k]->m_type == ROOF; };

    // Which bubbles move: a full ring of movable bubbles turns as a whole; otherwise walk
    // backwards from a cell that does not move, so that each cell's successor is decided
    // before it.
    std::array<bool, n> moves{};
    const auto blocked = std::find(movable.begin(), movable.end(), false);
    if (blocked == movable.end()) {
        moves.fill(true);
    } else {
        const std::size_t start = static_cast<std::size_t>(blocked - movable.begin());
        for (std::size_t step = 1; step < n; ++step) {
            const std::size_t k = (start + n - step) % n;
            const std::size_t next = (k + 1) % n;
            if (!movable[k]) continue;
            bool free = false;
            if (isRoof(next)) {
                free = true;
            } else if (!wheelMode && Algorithm::Check_is_outWorld(point(r[next]))) {
                free = false;  // outside the grid: nothing can stand there
            } else if (!at[next]) {
                free = true;
            } else {
                free = moves[next];
            }
            moves[k] = free;
        }
    }

    // Every mover leaves its cell first; then each takes the next one, or falls when the
    // next one is the ceiling's (the roof keeps its cell).
    for (std::size_t k = 0; k < n; ++k) {
        if (!moves[k]) continue;
        const ge::Shared<Bubble>& b = at[k];
        if (b->m_landed) b->stopAllActions();  // the shot's landing spring
        auto it = board.find(r[k]);
        if (it == board.end() || it->second != b) continue;
        if (isRoof((k + 1) % n)) {
            m_ui.notifyDropped(*b);
            m_ui.EraseBubble(it);
        } else {
            board.erase(it);  // it is back at once, one cell on (notifyMoved below)
        }
    }
    for (std::size_t k = 0; k < n; ++k) {
        if (!moves[k]) continue;
        const ge::Shared<Bubble>& b = at[k];
        if (isRoof((k + 1) % n)) {
            m_ui.dropBall(b);
            if (b->m_attach != ATTACH_BAT) b->m_life = 0;
            continue;
        }
        const Cell from = r[k];
        const Cell to = r[(k + 1) % n];
        b->just_setPos(point(to), true);
        b->m_landed = false;
        board[to] = b;
        m_ui.notifyMoved(from, to);
    }
}
