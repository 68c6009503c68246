// GameUI: clouds, black holes, the colour-shifting sea-horses and the roof star of a
// row-0 bubble leaving a classic board.
//
// The bubble-side effects (the cloud burst, the hole's hurt animation, the sea-horse's
// colour step) belong to Bubble; these functions only decide who gets them.

#include <algorithm>

#include "audio/audio_manager.h"
#include "board/algorithm.h"
#include "board/bubble.h"
#include "engine/motion/action.h"
#include "game/game_ui.h"

namespace {

/// The swallowed shot shrinks into the hole for this long.
constexpr double kSwallowSeconds = 1.2;
/// Depth of the swallowed shot inside the hole.
constexpr int kSwallowDepth = 10;
/// Sound of a swallow, and again of the swallow that ends the hole.
constexpr int kSwallowSound = 31;

GameUI::Cell toCell(ge::Pt2 p) {
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

}  // namespace

// ---- clouds -------------------------------------------------------------------------

void GameUI::clearRound_cloud(Cell cell) {
    const ge::Pt2 at{static_cast<float>(cell.first), static_cast<float>(cell.second)};
    for (ge::Pt2 n : Algorithm::GetRoundPosVt(at)) {
        auto it = m_bubble_map.find(toCell(n));
        if (it != m_bubble_map.end() && it->second) it->second->delete_cloud();
    }
}

// ---- black holes --------------------------------------------------------------------

bool GameUI::Black_hole_swallow(const ge::Shared<Bubble>& shot, const ge::Shared<Bubble>& hole) {
    if (!shot || !hole || hole->m_type != BLACK_HOLE) return false;
    if (shot->m_type == LAVA || shot->m_type == MAGIC) return false;

    // 1. The shot goes into the hole, drawn at its own size inside the hole's scale.
    m_special_shot = true;
    const float holeScale = hole->m_base_scale > 0 ? hole->m_base_scale : 1.0f;
    shot->m_base_scale = shot->m_base_scale / holeScale;
    shot->setScale(shot->m_base_scale);
    {
        ge::Shared<Bubble> keep = shot;  // re-parenting keeps the node alive
        shot->removeFromParent(false);
        hole->addChild(shot, kSwallowDepth);
    }
    shot->m_life = 0;
    shot->setPosition(0, 0);
    AudioManager::GetInstance()->playSoundByTag(kSwallowSound);

    // 2. It shrinks to nothing while it drifts to the hole's centre, then leaves.
    const ge::Extent own = shot->size();
    shot->runAction(ge::sequence(
        {ge::spawn({ge::scaleBy(kSwallowSeconds, 0), ge::moveTo(kSwallowSeconds, {own.w / 2, own.h / 2})}),
         ge::removeSelf()}));

    // 3. The hole is hurt; a rainbow counts three times.
    const int hurts = shot->m_type == RAINBOW ? 3 : 1;
    for (int i = 0; i < hurts; ++i) hole->swirl_hurt();

    // 4. A hole with no life left dies; otherwise it pulls at the bubbles around it.
    const ge::Pt2 cell = hole->get_m_pos();
    if (hole->m_life == 0) {
        AudioManager::GetInstance()->playSoundByTag(kSwallowSound);
        hole->die();
        m_erasr_vt.push_back({toCell(cell), hole});
    } else {
        Black_hole(cell, hole->position());
    }
    return true;
}

void GameUI::Black_hole(ge::Pt2 cell, ge::Pt2 position) {
    const std::vector<ge::Pt2> rings[3] = {Algorithm::GetRoundPosSecondVt(cell), Algorithm::GetRoundPosVt(cell),
                                           Algorithm::GetRoundPosThirdVt(cell)};
    const int ringOf[3] = {2, 1, 3};
    for (int r = 0; r < 3; ++r) {
        for (ge::Pt2 n : rings[r]) {
            auto it = m_bubble_map.find(toCell(n));
            if (it == m_bubble_map.end() || !it->second || it->second->m_type == BLACK_HOLE) continue;
            Bubble* b = it->second.get();
            b->runAction(Algorithm::xi_beHit(ringOf[r], b->position(), position));
        }
    }
}

// ---- sea-horses ---------------------------------------------------------------------

void GameUI::change_DiscolorType() {
    Check_CanSee_bubble_vt();
    // A copy: a colour step never changes the list, but the list is the board's to own.
    const BubbleList visible = m_CanSee_bubble_vt;
    for (const ge::Shared<Bubble>& b : visible)
        if (b) b->StepDiscolor(m_color_vt);
}

// ---- roof stars ---------------------------------------------------------------------

void GameUI::sendRoofStar(const Bubble& bubble) {
    if (m_levelData.mode != MODE_CLASSIC) return;
    const ge::Pt2 cell = bubble.get_m_pos();
    if (static_cast<int>(cell.y) != 0) return;
    const int col = static_cast<int>(cell.x);
    // The star of the bubble's column; a column without a star sends it from the bubble.
    ge::Pt2 from = bubble.position();
    if (col >= 0 && col < static_cast<int>(m_roofStar_vt.size()) && m_roofStar_vt[static_cast<std::size_t>(col)])
        from = m_roofStar_vt[static_cast<std::size_t>(col)]->position();
    show_topStarFly(from);
}
