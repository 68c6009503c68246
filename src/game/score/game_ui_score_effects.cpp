// GameUI: the effect pools and the group effect of a popped group.
//
// The pools hold their items as counted handles for the whole level. An item is free
// while it has no parent: every effect drawn from a pool ends by leaving its parent, so
// once the warm-up has filled the pools a long combo makes no new nodes. When all items
// of a pool are out, a new one is made and appended (warmed-up pools only grow).

#include <algorithm>
#include <cstdio>

#include "board/algorithm.h"
#include "engine/graph/emitter.h"
#include "engine/graph/labels.h"
#include "engine/graph/picture.h"
#include "engine/motion/action.h"
#include "game/game_ui.h"

namespace {
constexpr int kGroupEffectZ = 22;
constexpr float kGroupEffectScale = 0.5f;
constexpr float kGroupScoreScale = 1.5f;
/// The sparkles start this long after the numbers.
constexpr double kSparkleDelay = 0.594;
/// Time the sparkle burst needs after its scale steps (a finite burst under 1 s).
constexpr double kSparkleLife = 1.0;
/// The largest scale Algorithm::comb_effect gives the numbers on their way.
constexpr float kGroupPeakScale = 2.4f;

template <class Item>
Item* firstFree(const std::vector<ge::Shared<Item>>& pool) {
    auto it = std::find_if(pool.begin(), pool.end(),
                           [](const ge::Shared<Item>& item) { return item && !item->parent(); });
    return it == pool.end() ? nullptr : it->get();
}
}  // namespace

ge::FontLabel* GameUI::freePoolLabel(int pool) {
    std::vector<ge::Shared<ge::FontLabel>>* list = pool == 0   ? &m_dropScore_vt
                                                   : pool == 1 ? &m_ClearScore_vt
                                                   : pool == 2 ? &m_YellowClearScore_vt
                                                               : nullptr;
    if (!list) return nullptr;
    if (ge::FontLabel* label = firstFree(*list)) return label;
    const std::size_t before = list->size();
    addPoolItem(pool);
    return list->size() > before ? list->back().get() : nullptr;
}

ge::Rig* GameUI::freePoolSplash() {
    if (ge::Rig* splash = firstFree(m_water_bw_vt)) return splash;
    const std::size_t before = m_water_bw_vt.size();
    addPoolItem(4);
    return m_water_bw_vt.size() > before ? m_water_bw_vt.back().get() : nullptr;
}

ge::Element* GameUI::Comb_effect(int count, int points) {
    char text[16];
    ge::Element* node = ge::Element::create();
    node->setName("doud_node");
    node->setScale(kGroupEffectScale);

    // The numbers: the group size beside the combo frame, the total beside the score frame.
    ge::Element* numbers = ge::Element::create();
    std::snprintf(text, sizeof text, "%d", count);
    ge::FontLabel* size = ge::FontLabel::create("CombEffect/lj_comb.fnt", text);
    size->setName("comb_str");
    size->setPosition(-60, 0);
    numbers->addChild(size);
    ge::Picture* comboFrame = ge::Picture::fromName("lj_lianxiao.png");
    comboFrame->setPosition(60, 0);
    numbers->addChild(comboFrame);
    ge::Picture* scoreFrame = ge::Picture::fromName("lj_score.png");
    scoreFrame->setName("lx_score");
    scoreFrame->setPosition(-60, -70);
    numbers->addChild(scoreFrame);
    std::snprintf(text, sizeof text, "%d", points);
    ge::FontLabel* total = ge::FontLabel::create("CombEffect/lj_score.fnt", text);
    total->setScale(kGroupScoreScale);
    total->setPosition(60, -70);
    numbers->addChild(total);
    node->addChild(numbers);
    numbers->runAction(ge::sequence({Algorithm::comb_effect(), ge::removeSelf()}));

    ge::Emitter* sparkles = ge::Emitter::create("CombEffect/UI_jiafen_za_01.plist");
    node->addChild(sparkles);
    sparkles->runAction(ge::sequence({ge::delay(kSparkleDelay), Algorithm::comb_lizi_effect()}));

    // The container goes once the sparkles are over, so that no empty node stays behind.
    // (The measuring copy is released with the frame's pool.)
    const double life = kSparkleDelay + Algorithm::comb_lizi_effect()->duration() + kSparkleLife;
    node->runAction(ge::sequence({ge::delay(life), ge::removeSelf()}));

    ge::Pt2 at = m_pop_pos;
    if (m_bubble_layer) at = {at.x + m_bubble_layer->x(), at.y + m_bubble_layer->y()};
    // A group popped beside a wall shows its numbers inside the walls, even at their
    // largest, rather than cut by the screen's edge.
    float left = 0, right = 0;
    for (const auto& part : numbers->children()) {
        const ge::Rect box = part->boundingBox();
        left = std::min(left, box.x);
        right = std::max(right, box.x + box.w);
    }
    const float grow = kGroupEffectScale * kGroupPeakScale;
    const float lo = -left * grow, hi = m_width - right * grow;
    if (lo <= hi) at.x = std::clamp(at.x, lo, hi);
    node->setPosition(at);
    addChild(node, kGroupEffectZ);
    return node;
}
