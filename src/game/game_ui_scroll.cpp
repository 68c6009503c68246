// GameUI: the board-view scroll. The bubble layer moves so that the deepest occupied row
// sits a fixed distance above the launcher; a short board stays hung under the top.

#include <algorithm>
#include <cmath>

#include "board/bubble.h"
#include "engine/motion/action.h"
#include "game/game_ui.h"

namespace {
/// Speed of the first scroll of a level started with the fire-rain magic.
constexpr float kFireRainScrollSpeed = 650.0f;
/// Extra wait after a long opening scroll.
constexpr float kLongScroll = 0.5f;
constexpr float kLongScrollPause = 0.2f;

int deepestRow(const std::map<GameUI::Cell, ge::Shared<Bubble>>& board) {
    int deepest = -1;
    for (const auto& [cell, bubble] : board) deepest = std::max(deepest, cell.second);
    return deepest;
}
}  // namespace

ge::Pt2 GameUI::poplayerTarget() {
    int r = deepestRow(m_bubble_map);
    float d = m_width / 11.0f;
    float rowY = -(d - 7.0f) * (static_cast<float>(r) + 1.0f);
    float y0 = m_height * 0.90625f - (m_width / 44.0f) * 3.0f;
    float u = d * 7.5f + rowY;
    if (u > 0) u = 0;
    return {(static_cast<float>(m_levelData.colOffset) + 0.5f) * d, y0 - u};
}

float GameUI::poplayerDuration(float speed) {
    if (!m_bubble_layer || speed <= 0) return 0;
    ge::Pt2 target = poplayerTarget();
    return std::fabs(std::fabs(m_bubble_layer->y()) - std::fabs(target.y)) / speed;
}

void GameUI::check_poplayer() {
    if (m_levelData.mode == MODE_WHEEL || !m_bubble_layer) return;
    m_see_row = deepestRow(m_bubble_map);
    float speed = static_cast<float>(m_poplayer_time);
    if (m_pre_sparks && !m_poplayer_done) {
        speed = kFireRainScrollSpeed;
        m_poplayer_done = true;
    }
    float duration = poplayerDuration(speed);
    m_bubble_layer->stopAllActions();
    m_bubble_layer->runAction(ge::moveTo(duration, poplayerTarget()));
}

float GameUI::check_poplayer_times() {
    if (m_levelData.mode == MODE_WHEEL) return 0;
    float speed = static_cast<float>(m_poplayer_time);
    if (m_pre_sparks && !m_poplayer_done) speed = kFireRainScrollSpeed;
    float duration = poplayerDuration(speed);
    return duration > kLongScroll ? duration + kLongScrollPause : duration;
}
