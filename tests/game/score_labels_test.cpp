// Floating score labels and the effect pools: placement by the label's size, the pool by
// the combo, reuse of free items and growth of an empty pool; the group effect.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/graph/labels.h"
#include "engine/rig/rig.h"
#include "game/score/game_top_ui.h"
#include "score_level_fixture.h"

namespace {

// Covers the floating score labels, the splash rigs and the group effect, with the pools they are
// drawn from. An item is free while it has no parent: showing it gives it one, and the end of its
// flight takes it away, so the pool needs no separate bookkeeping. Some tests call warmUp() first
// because they compare pool sizes; the others must work however far the pools have been filled.
class ScoreLabels : public ScoreLevelTest {
  protected:
    // Ticks at most 400 frames. A failed ASSERT in a helper leaves only the helper, so the calling
    // test would still go on.
    void warmUp() {
        for (int i = 0; i < 400 && !ui->m_pool_ready; ++i) h.tick();
        ASSERT_TRUE(ui->m_pool_ready);
    }
    /// Takes every item of a pool out (gives each a parent).
    template <class Pool>
    void occupy(Pool& pool) {
        for (auto& item : pool) {
            // Items already on the layer are left there; adding them to the stage as well would
            // give them a second parent.
            if (!item->parent()) h.stage()->addChild(item.get());
        }
    }
};

TEST_F(ScoreLabels, WarmUpFillsThePools) {
    warmUp();
    EXPECT_EQ(ui->m_dropScore_vt.size(), 5u);
    EXPECT_EQ(ui->m_ClearScore_vt.size(), 50u);
    EXPECT_EQ(ui->m_YellowClearScore_vt.size(), 50u);
    EXPECT_EQ(ui->m_water_bw_vt.size(), 5u);
    EXPECT_TRUE(ui->m_simple_die_vt.empty());
    EXPECT_TRUE(ui->m_lianji_vt.empty());
}

TEST_F(ScoreLabels, LabelSitsBesideThePointByItsOwnSize) {
    const ge::Pt2 p{200, 600};
    ui->show_add_score(0, p, 45, 0.2f, false);
    ge::FontLabel* label = nullptr;
    for (auto& item : ui->m_ClearScore_vt) {
        if (item->parent() == ui.get()) label = item.get();
    }
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "45");
    EXPECT_EQ(label->localZ(), 20);
    const ge::Extent size = label->size();
    ASSERT_GT(size.w, 0);  // the font is there, so the offset is not vacuous
    ASSERT_GT(size.h, 0);
    // The offset is 720 / 22 = 32.73, so for the point (200, 600) the label stands at x = 232.73 -
    // w / 2 and y = 567.27 + h / 2.
    const float d = 720.0f / 22.0f;
    EXPECT_FLOAT_EQ(label->x(), p.x + d - size.w / 2);
    EXPECT_FLOAT_EQ(label->y(), p.y - d + size.h / 2);
    // The points count at once; the label waits for its delay before it shows.
    EXPECT_EQ(ui->m_score, 45);
    EXPECT_FALSE(label->isVisible());
    // Just past the label's delay of 0.2 seconds.
    h.seconds(0.25);
    EXPECT_TRUE(label->isVisible());
}

TEST_F(ScoreLabels, ScaleAndPoolFollowPointsAndCombo) {
    struct Case {
        int points;
        int combo;
        float scale;
        bool gold;
    };
    // The cases sit on both sides of each limit: 55 points give scale 0.5 and 56 give 0.6; a combo
    // of 3 still uses the white pool and 4 the gold one.
    const Case cases[] = {
        {55, 0, 0.5f, false}, {56, 0, 0.6f, false}, {15, 3, 0.5f, false}, {105, 4, 0.6f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points * 100 + c.combo);
        ui->m_comb_num = c.combo;
        ui->show_add_score(0, {100, 500}, c.points, 0, false);
        ge::FontLabel* label = nullptr;
        auto& pool = c.gold ? ui->m_YellowClearScore_vt : ui->m_ClearScore_vt;
        auto& other = c.gold ? ui->m_ClearScore_vt : ui->m_YellowClearScore_vt;
        for (auto& item : pool) {
            // The text identifies the label, which works because each case has different points.
            if (item->parent() && item->text() == std::to_string(c.points)) label = item.get();
        }
        ASSERT_NE(label, nullptr);
        EXPECT_FLOAT_EQ(label->scale(), c.scale);
        for (auto& item : other) EXPECT_NE(item->text(), std::to_string(c.points));
        // Frees the label at once instead of waiting for its flight, so no earlier label is left
        // on the layer for the next case.
        label->removeFromParent();
    }
}

TEST_F(ScoreLabels, LabelFliesToTheScoreAndReturnsToItsPool) {
    warmUp();
    ui->show_add_score(0, {100, 300}, 25, 0, false);
    // Holds the label itself, so its final position can be read after it has left the layer.
    ge::Shared<ge::FontLabel> label;
    for (auto& item : ui->m_ClearScore_vt) {
        if (item->parent()) label = item;
    }
    ASSERT_TRUE(label);
    ge::Pt2 score = ui->toLocal(ui->topBar()->getScorePosition());
    bool shown = false;
    // Ends when the label loses its parent, with 300 frames as the limit if it never does.
    for (int i = 0; i < 300 && label->parent(); ++i) {
        h.tick();
        shown = shown || label->isVisible();
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(label->parent(), nullptr);
    EXPECT_NEAR(label->x(), score.x, 0.5f);
    EXPECT_NEAR(label->y(), score.y, 0.5f);
    // The next label takes a free one: the pool does not grow.
    ui->show_add_score(0, {100, 300}, 25, 0, false);
    EXPECT_EQ(ui->m_ClearScore_vt.size(), 50u);
}

TEST_F(ScoreLabels, PoolsReuseFreeItemsAndGrowWhenNoneIsFree) {
    warmUp();
    // A free item is handed out again and again until somebody takes it.
    ge::FontLabel* first = ui->freePoolLabel(0);
    EXPECT_EQ(first, ui->m_dropScore_vt.front().get());
    // Asking does not reserve anything: without a parent the same label is returned again.
    EXPECT_EQ(ui->freePoolLabel(0), first);

    occupy(ui->m_dropScore_vt);
    // With all five taken, the call appends a sixth, still without a parent and at scale 0, and
    // returns it.
    ge::FontLabel* grown = ui->freePoolLabel(0);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(ui->m_dropScore_vt.size(), 6u);
    EXPECT_EQ(grown, ui->m_dropScore_vt.back().get());
    EXPECT_EQ(grown->parent(), nullptr);
    EXPECT_EQ(grown->name(), "Bat_score");
    EXPECT_EQ(grown->fontFile(), "UI/Num/win_label.fnt");
    EXPECT_FLOAT_EQ(grown->scale(), 0);

    occupy(ui->m_water_bw_vt);
    ge::Rig* splash = ui->freePoolSplash();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(ui->m_water_bw_vt.size(), 6u);
    EXPECT_EQ(splash->name(), "guangxiantexiao");
    ui->m_water_bw_vt[2]->removeFromParent();
    // The search finds the gap in the middle of the pool, so it does not grow past six.
    EXPECT_EQ(ui->freePoolSplash(), ui->m_water_bw_vt[2].get());

    // The two label pools share a type and fit in one list; the splash pool holds rigs and needs
    // its own loop.
    for (auto& pool : {&ui->m_dropScore_vt, &ui->m_ClearScore_vt}) {
        for (auto& item : *pool) item->removeFromParent();
    }
    for (auto& item : ui->m_water_bw_vt) item->removeFromParent();
}

TEST_F(ScoreLabels, EmptyPoolMakesItsFirstItem) {
    // Before the warm-up reached them the pools are empty.
    ui->m_dropScore_vt.clear();
    ui->m_YellowClearScore_vt.clear();
    ASSERT_NE(ui->freePoolLabel(0), nullptr);
    EXPECT_EQ(ui->m_dropScore_vt.size(), 1u);
    ASSERT_NE(ui->freePoolLabel(2), nullptr);
    EXPECT_EQ(ui->m_YellowClearScore_vt.back()->fontFile(), "UI/Num/Golden_label.fnt");
    // These indices have no label pool, and the call answers null instead of creating one.
    for (int pool : {-1, 3, 4, 8}) EXPECT_EQ(ui->freePoolLabel(pool), nullptr);
}

TEST_F(ScoreLabels, GroupEffectShowsCountAndTotalThenLeaves) {
    ui->m_pop_pos = {300, 100};
    ge::Shared<ge::Element> node = ui->Comb_effect(3, 45);
    ASSERT_EQ(node->parent(), ui.get());
    EXPECT_EQ(node->name(), "doud_node");
    EXPECT_EQ(node->localZ(), 22);
    EXPECT_FLOAT_EQ(node->scale(), 0.5f);
    const ge::Pt2 layer = ui->m_bubble_layer->position();
    // m_pop_pos is in the bubble layer's space, so the layer's position is added to place the node
    // in the level layer.
    EXPECT_FLOAT_EQ(node->x(), 300 + layer.x);
    EXPECT_FLOAT_EQ(node->y(), 100 + layer.y);
    auto* count = dynamic_cast<ge::FontLabel*>(node->findDeep("comb_str"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), "3");
    EXPECT_NE(node->findDeep("lx_score"), nullptr);
    h.seconds(3);
    EXPECT_EQ(node->parent(), nullptr);
}

TEST_F(ScoreLabels, GroupEffectStaysInsideTheWalls) {
    // A group popped at the edge columns: its numbers, even at their largest, stay on the
    // screen; one in the middle stands where it popped.
    const ge::Pt2 layer = ui->m_bubble_layer->position();
    // The third value cancels the layer's offset, so that group stands at 360, the middle of the
    // 720 wide screen; the others lie at or near the walls.
    for (float x : {0.0f, 20.0f, 360.0f - layer.x, 700.0f, 720.0f}) {
        SCOPED_TRACE(x);
        ui->m_pop_pos = {x, 100};
        ge::Shared<ge::Element> node = ui->Comb_effect(11, 1450);
        ge::Element* numbers = node->findDeep("comb_str")->parent();
        // Set directly, so the widest moment is measured without running the animation.
        numbers->setScale(2.4f);  // the numbers' largest step
        const ge::Rect box = numbers->worldBoundingBox();
        float left = box.x, right = box.x + box.w;
        // The container's own box need not cover its children, so the extent is widened by each
        // part's box.
        for (const auto& part : numbers->children()) {
            const ge::Rect b = part->worldBoundingBox();
            left = std::min(left, b.x);
            right = std::max(right, b.x + b.w);
        }
        EXPECT_GE(left, -0.01f);
        EXPECT_LE(right, ui->m_width + 0.01f);
        if (x == 360.0f - layer.x) {
            EXPECT_FLOAT_EQ(node->x(), 360);
        }
        node->removeFromParent();
    }
}

}  // namespace
