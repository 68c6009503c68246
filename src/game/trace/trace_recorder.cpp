/*
 * Turns the level's events into JSON records, gathering what one shot does before writing it out.
 * `onLaunch` opens a shot in `m_shot`, the event handlers in between add cells and counts to it,
 * and `flush` writes it with the board as it stands then and closes it. A shot ends at the first
 * of these: the board coming to rest, the result being decided or handed over, the next launch, or
 * the end of the run. Events that arrive while no shot is open leave no entry of their own. After
 * the result record `m_finished` keeps further shots from opening.
 */
#include "game/trace/trace_recorder.h"

#include <ostream>

#include "board/bubble.h"
#include "board/bubble_codes.h"
#include "engine/app/app.h"
#include "game/game_ui.h"
#include "game/modes/boss_mode.h"
#include "game/modes/rescue_mode.h"
#include "game/modes/wheel_mode.h"
#include "progress/data_manager.h"

using json = nlohmann::ordered_json;

namespace {

// Starts from an explicit array so that an empty list is written as [] and not as null.
json cells(const std::vector<LevelObserver::Cell>& list) {
    json out = json::array();
    for (const auto& c : list) out.push_back(TraceRecorder::cell(c));
    return out;
}

json point(ge::Pt2 p) {
    return json::array({p.x, p.y});
}

// Null marks a step the shot never reached: `notifySettled`, for one, reports nothing when another
// bubble holds the cell.
json optionalCell(const std::optional<LevelObserver::Cell>& c) {
    return c ? TraceRecorder::cell(*c) : json(nullptr);
}

bool isBoosterCode(int type) {
    return type == RAINBOW || type == FIREBALL || type == MAGIC;
}

/// The magic the level began with: 0 none, 1 oracle, 2 fire rain, 3 aim.
int magicOf(const GameUI& ui) {
    // The order of the tests decides when more than one flag is set: `m_pre_three` wins over
    // `m_pre_sparks`, and that over `m_pre_aim`.
    return ui.m_pre_three ? 1 : ui.m_pre_sparks ? 2 : ui.m_pre_aim ? 3 : 0;
}

/// The pre-level items the level began with, by item type: 3 five extra bubbles, 4 lava,
/// 5 butterfly elf (an unlock show's gift included).
json itemsOf(const GameUI& ui) {
    // The flags are independent, so several codes can appear, in ascending order: `m_pre_addten`
    // with `m_pre_butterfly` gives [3, 5].
    json items = json::array();
    if (ui.m_pre_addten) items.push_back(3);
    if (ui.m_pre_lava) items.push_back(4);
    if (ui.m_pre_butterfly) items.push_back(5);
    return items;
}

/// Lists of cells, one list per group of bubbles.
template <class Groups>
json groups(const Groups& list) {
    json out = json::array();
    for (const auto& g : list) {
        // A group without cells still adds an empty list, so positions in the result match those
        // in `list`.
        json cellsOf = json::array();
        for (const auto& b : g->cells) cellsOf.push_back(TraceRecorder::cell(GameUI::cellOf(*b)));
        out.push_back(cellsOf);
    }
    return out;
}

}  // namespace

TraceRecorder::TraceRecorder(std::ostream& out, std::optional<long> seed) : m_out(out), m_seed(seed) {}

bool TraceRecorder::good() const {
    return static_cast<bool>(m_out);
}

json TraceRecorder::boardOf(const GameUI& ui) {
    json board = json::array();
    for (const auto& [c, bubble] : ui.m_bubble_map) {
        // `notifyRemoved` and `notifyAdded` leave the ceiling out too, so the snapshots and the
        // cell events describe the same board.
        if (bubble->m_type == ROOF) continue;
        board.push_back(json::array({c.first, c.second, bubble->m_type, bubble->m_attach}));
    }
    return board;
}

void TraceRecorder::write(const json& record) {
    // `dump()` without an indent keeps the record on one line, and the flush hands it on at once,
    // so earlier records are not left in the stream's buffer if the run breaks off.
    m_out << record.dump() << '\n';
    m_out.flush();
}

void TraceRecorder::onPlayStart(GameUI& ui) {
    // A repeated start would write a second start record and move the tick that `onResult` counts
    // its frames from.
    if (m_started) return;
    m_started = true;
    m_start_tick = ge::App::get().ticks();
    json queue = json::array();
    for (const auto& b : ui.m_shoot_vt) queue.push_back(b->m_type);
    const NormalData& d = ui.m_levelData;
    write({{"record", "start"},
           {"level", ui.m_level},
           {"mode", d.mode},
           {"seed", m_seed ? json(*m_seed) : json(nullptr)},
           {"colours", d.colours},
           {"target", d.target},
           {"shots", ui.m_shoot_vt.size()},
           {"star1", d.star1},
           {"star2", d.star2},
           {"star3", d.star3},
           {"bubbleposPY", DataManager::getInstance()->getbubbleposPY()},
           {"board", boardOf(ui)},
           {"queue", queue},
           {"width", ui.m_width},
           {"height", ui.m_height},
           {"launcher", point(ui.launcherPoint())},
           {"bosses", ui.m_bossMode ? groups(ui.m_bossMode->bosses()) : json::array()},
           {"animals", ui.m_rescue ? groups(ui.m_rescue->animals()) : json::array()},
           {"magic", magicOf(ui)},
           {"items", itemsOf(ui)}});
}

void TraceRecorder::onLaunch(GameUI& ui, int type, ge::Pt2 aim) {
    if (m_finished) return;
    // Must come before `m_shot` is replaced, or a shot whose board never came to rest would be
    // lost. Its `shots_left` then still counts the bubble now being launched.
    flush(ui);
    Shot s;
    s.number = ++m_shots;
    s.type = type;
    s.aim = aim;
    m_shot = std::move(s);
}

void TraceRecorder::onTouched(GameUI& ui, Cell c) {
    (void)ui;
    if (m_shot) m_shot->touched = c;
}

void TraceRecorder::onSettled(GameUI& ui, Cell c) {
    (void)ui;
    if (m_shot) m_shot->settled = c;
}

void TraceRecorder::onRemoved(GameUI& ui, Cell c, Removal why) {
    (void)ui;
    // A removal between shots is not listed, but it shows in the next shot's board.
    if (!m_shot) return;
    switch (why) {
        case Removal::popped: m_shot->popped.push_back(c); break;
        case Removal::cleared: m_shot->cleared.push_back(c); break;
        case Removal::dropped: m_shot->dropped.push_back(c); break;
    }
}

void TraceRecorder::onAdded(GameUI& ui, Cell c) {
    (void)ui;
    if (m_shot) m_shot->added.push_back(c);
}

void TraceRecorder::onMoved(GameUI& ui, Cell from, Cell to) {
    (void)ui;
    if (m_shot) m_shot->moved.emplace_back(from, to);
}

void TraceRecorder::onBossHit(GameUI& ui, Cell anchor, bool defeated) {
    (void)ui;
    // A defeat goes into `bossesDefeated` only, so the two lists never share one event.
    if (m_shot) (defeated ? m_shot->bossesDefeated : m_shot->bossHits).push_back(anchor);
}

void TraceRecorder::onAnimalFreed(GameUI& ui, Cell anchor) {
    (void)ui;
    if (m_shot) m_shot->animalsFreed.push_back(anchor);
}

void TraceRecorder::onBatReleased(GameUI& ui) {
    (void)ui;
    if (m_shot) ++m_shot->batsReleased;
}

void TraceRecorder::onBatHit(GameUI& ui, int points) {
    (void)ui;
    (void)points;
    if (m_shot) ++m_shot->batsHit;
}

void TraceRecorder::onResultDecided(GameUI& ui, bool won) {
    (void)won;
    // A lost level may still be revived: the next launch opens the next shot.
    flush(ui);
}

void TraceRecorder::onResult(GameUI& ui, bool won) {
    if (m_finished) return;
    // The open shot goes out first, so the result stays the last record.
    flush(ui);
    m_finished = true;
    write({{"record", "result"},
           {"won", won},
           {"score", ui.m_score},
           {"stars", ui.m_star_num},
           {"shots_fired", m_shots},
           {"frames", ge::App::get().ticks() - m_start_tick}});
}

void TraceRecorder::onBoardStill(GameUI& ui) {
    if (!m_finished) flush(ui);
}

void TraceRecorder::onRunEnd(GameUI& ui) {
    // Writes no result record and leaves `m_finished` unset, so a trace without a result is one
    // that stopped early.
    if (!m_finished) flush(ui);
}

void TraceRecorder::flush(GameUI& ui) {
    // Makes repeated calls harmless: whichever end comes first writes the shot, and the later ones
    // find nothing open.
    if (!m_shot) return;
    const Shot& s = *m_shot;
    json moved = json::array();
    for (const auto& [from, to] : s.moved) moved.push_back(json::array({cell(from), cell(to)}));
    // Score, combo and board are the values at this moment, not changes made by the shot.
    // `booster` counts from RAINBOW, so a RAINBOW shot gives 0 and an ordinary bubble null.
    write({{"record", "shot"},
           {"shot", s.number},
           {"bubble", s.type},
           {"aim", json::array({s.aim.x, s.aim.y})},
           {"touched", optionalCell(s.touched)},
           {"settled", optionalCell(s.settled)},
           {"popped", cells(s.popped)},
           {"cleared", cells(s.cleared)},
           {"dropped", cells(s.dropped)},
           {"added", cells(s.added)},
           {"moved", moved},
           {"score", ui.m_score},
           {"combo", ui.m_comb_num},
           {"shots_left", ui.m_shoot_vt.size()},
           {"board", boardOf(ui)},
           {"offset", point(ui.settledBoardOffset())},
           {"wheel", ui.m_wheel && ui.m_wheel->active() ? json(ui.m_wheel->angle()) : json(nullptr)},
           {"boss_hits", cells(s.bossHits)},
           {"bosses_defeated", cells(s.bossesDefeated)},
           {"animals_freed", cells(s.animalsFreed)},
           {"bats_released", s.batsReleased},
           {"bats_hit", s.batsHit},
           {"booster", isBoosterCode(s.type) ? json(s.type - RAINBOW) : json(nullptr)}});
    // Stays last because `s` refers into `m_shot`.
    m_shot.reset();
}
