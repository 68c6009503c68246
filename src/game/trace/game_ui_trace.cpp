// GameUI: the observers' hooks. The rules call these at the points where the board map
// changes and where a shot or the level reaches a milestone; each hands the event on to
// every observer (the trace recorder, the bot).

#include <algorithm>
#include <vector>

#include "board/bubble.h"
#include "board/bubble_codes.h"
#include "game/game_ui.h"
#include "game/trace/trace_recorder.h"

void GameUI::addObserver(LevelObserver* observer) {
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void GameUI::removeObserver(LevelObserver* observer) {
    std::erase(m_observers, observer);
}

void GameUI::notifyPlayStart() {
    for (LevelObserver* o : std::vector(m_observers)) o->onPlayStart(*this);
}

void GameUI::notifyLaunch() {
    // The bonus run fires the queue through the launcher after the target: no shots.
    if (m_target_done || m_shoot_vt.empty()) return;
    m_trace_popped.clear();
    m_trace_dropped.clear();
    const int type = m_shoot_vt.front()->m_type;
    m_still_due = true;
    for (LevelObserver* o : std::vector(m_observers)) o->onLaunch(*this, type, m_touch_pos);
}

void GameUI::notifyTouched(const Bubble& touched) {
    const Cell cell = cellOf(touched);
    for (LevelObserver* o : std::vector(m_observers)) o->onTouched(*this, cell);
}

void GameUI::notifySettled(const Bubble& shot) {
    const Cell cell = cellOf(shot);
    auto it = m_bubble_map.find(cell);
    if (it == m_bubble_map.end() || it->second.get() != &shot) return;  // the cell was taken
    for (LevelObserver* o : std::vector(m_observers)) o->onSettled(*this, cell);
}

void GameUI::notifyPopped(const Bubble& bubble) {
    m_trace_popped.insert(bubble.serial());
}

void GameUI::notifyDropped(const Bubble& bubble) {
    m_trace_dropped.insert(bubble.serial());
}

void GameUI::notifyRemoved(Cell cell, const Bubble& bubble) {
    Removal why = Removal::cleared;
    if (m_trace_dropped.erase(bubble.serial()) != 0) {
        why = Removal::dropped;
    } else if (m_trace_popped.erase(bubble.serial()) != 0) {
        why = Removal::popped;
    }
    if (bubble.m_type == ROOF) return;  // the ceiling is not part of the traced board
    for (LevelObserver* o : std::vector(m_observers)) o->onRemoved(*this, cell, why);
}

void GameUI::notifyAdded(Cell cell) {
    auto it = m_bubble_map.find(cell);
    if (it == m_bubble_map.end() || it->second->m_type == ROOF) return;
    for (LevelObserver* o : std::vector(m_observers)) o->onAdded(*this, cell);
}

void GameUI::notifyMoved(Cell from, Cell to) {
    for (LevelObserver* o : std::vector(m_observers)) o->onMoved(*this, from, to);
}

void GameUI::notifyResultDecided(bool won) {
    for (LevelObserver* o : std::vector(m_observers)) o->onResultDecided(*this, won);
}

void GameUI::notifyResult(bool won) {
    for (LevelObserver* o : std::vector(m_observers)) o->onResult(*this, won);
}

void GameUI::notifyBoardStill() {
    m_still_due = false;
    for (LevelObserver* o : std::vector(m_observers)) o->onBoardStill(*this);
}

bool GameUI::boardStill() {
    if (m_shooting || m_shot_landing || m_adding_ball || m_effect_busy || m_addGame_count > 0) return false;
    if (!m_erasr_vt.empty() || !m_lava_vt.empty() || !m_fall_vt.empty() || m_fall_merge) return false;
    if (!m_batBall_vt.empty() || !m_bat_map.empty() || !m_animalPop_vt.empty() || hasFallingBodies()) return false;
    // Delayed steps of the after-shot sequence (the scroll's start, lava drops, ...) are
    // timed chains on the level screen; the scroll itself and the wheel's turn run on the
    // bubble layer.
    if (runningActionCount() > 0) return false;
    return !m_bubble_layer || m_bubble_layer->runningActionCount() == 0;
}

ge::Pt2 GameUI::settledBoardOffset() {
    if (!m_bubble_layer) return {};
    if (m_levelData.mode == MODE_WHEEL) return m_bubble_layer->position();
    return poplayerTarget();
}
