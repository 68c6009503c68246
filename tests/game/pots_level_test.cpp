// The level screen's falling bubbles: m_fall_vt into the physics world (five a frame,
// deepest first), the catch into the pots with their scores and counts, the falling
// counter, the hot phase and teardown while bubbles still fall.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "board/algorithm.h"
#include "board/bubble.h"
#include "board/bubble_codes.h"
#include "data/csv_parser.h"
#include "engine/app/app.h"
#include "engine/store/key_store.h"
#include "engine/testkit/harness.h"
#include "engine/ui/layout_root.h"
#include "game/game_ui.h"
#include "game/modes/bat_control.h"
#include "game/pots/game_box2d.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"
#include "progress/ud_manager.h"

namespace {

// Runs a real level layer on the harness clock and follows loose bubbles from the board into the
// pots. Tests fill m_fall_vt through detached() or detachedAt(); each tick then moves waiting
// bubbles into the physics world held by m_box2d, and runUntilCaught() ends once both the list and
// the world are empty of them. The results are read back from m_score, m_collect_vt and the nodes
// on the layer. SetUp has to play the opening through first, and TearDown drops the layer before
// it deletes the managers.
class PotsLevelTest : public ::testing::Test {
  protected:
    /// A classic level of ten shots and three colours with two bubbles in row 0; its
    /// target is out of reach.
    static constexpr const char* kLevel =
        "description\n0,10,3,11,1000,2000,3000,0,0\ntype,col,row,attach\n2,5,0,0\n0,6,0,0\n";

    // The in-memory store is installed before the managers are created, and the level is parsed
    // into DataManager before GameUI::create(). A failed ASSERT here makes gtest skip the test
    // body but still run TearDown.
    void SetUp() override {
        ge::KeyStore::installShared(ge::KeyStore::inMemory());
        UDManager::createInstance();
        DataManager* dm = DataManager::createInstance();
        dm->setCurrLevel(20);  // a level played as written, without a tutorial
        dm->setm_propslist(LevelCsvParser::getInstance()->parserCsvText(kLevel));
        ui = GameUI::create();
        h.stage()->addChild(ui);
        GameUI* layer = ui.get();
        // Allows 1800 frames, thirty seconds at sixty a frame rate, for the opening to finish.
        ASSERT_TRUE(ge::App::get().runUntil([layer] { return layer->m_playing; }, 60 * 30));
        // The view stands still from here on, so that positions can be compared.
        ui->m_bubble_layer->stopAllActions();
        // Seeding after the opening makes the drand48 sequence of each test body start at the same
        // point, however many numbers the opening drew.
        srand48(11);
    }

    // The layer leaves the stage, loses the fixture's reference and gets one more tick while the
    // managers still exist. The null check matters because the teardown test has already released
    // ui itself.
    void TearDown() override {
        if (ui) ui->removeFromParent();
        ui.reset();
        h.tick();
        DataManager::deleteInstance();
        UDManager::deleteInstance();
        PlatformManager::deleteInstance();
    }

    /// A bubble the hang search let go: still in the bubble layer at its cell, no longer
    /// on the board, waiting in m_fall_vt.
    Bubble* detached(int type, int col, int row) {
        Bubble* b = Bubble::create(BallData(type, ATTACH_NONE, col, row));
        ui->m_bubble_layer->addChild(b, 1);
        // Takes column and row, not pixels.
        b->setpos({static_cast<float>(col), static_cast<float>(row)});
        ui->m_fall_vt.emplace_back(b);
        // The pointer is borrowed: the layer and m_fall_vt refer to the bubble, not the caller.
        // Tests that look at a bubble after its catch keep a ge::Shared of their own.
        return b;
    }

    /// A detached bubble placed at `at` in the level layer's space.
    Bubble* detachedAt(int type, ge::Pt2 at) {
        Bubble* b = detached(type, 5, 3);
        // The bubble's parent is the bubble layer, so the point goes from the level layer to world
        // space and down into the parent's space. This replaces the position that cell (5, 3) gave
        // it.
        b->setPosition(ui->m_bubble_layer->toLocal(ui->toWorld(at)));
        return b;
    }

    /// Ticks until nothing waits or falls; false after ten seconds.
    bool runUntilCaught() {
        // Both conditions are needed: the waiting list can be empty while bodies still fall, as it
        // is after the second tick of a batch of eight.
        GameUI* layer = ui.get();
        return ge::App::get().runUntil(
            [layer] { return layer->m_fall_vt.empty() && !layer->hasFallingBodies(); }, 60 * 10);
    }

    // Searches anew on each call and can return null, so tests assert it before they use it.
    ge::Element* panel() const { return ui->m_potBefore->findDeep("Panel_drop_score"); }

    // Declared before ui and therefore destroyed after it, so the engine outlives the last layer
    // handle.
    ge::Harness h{{HEXBREW_ASSET_DIR, HEXBREW_GENERATED_ASSET_DIR}};
    ge::Shared<GameUI> ui;
};

// Compares with a tolerance because the positions have been through transforms and back in floats.
bool near(ge::Pt2 a, ge::Pt2 b) {
    return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f;
}

TEST_F(PotsLevelTest, PotLayersAndWorldStandReady) {
    // The cast gives null both for a missing child and for one of another type, so the asserts
    // below cover both.
    auto* front = dynamic_cast<ge::LayoutRoot*>(ui->m_potBefore->childByName("ContainerBefore"));
    auto* back = dynamic_cast<ge::LayoutRoot*>(ui->m_potAfter->childByName("ContainerAfter"));
    ASSERT_NE(front, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(front->isLoaded());
    EXPECT_TRUE(back->isLoaded());
    // Falling bubbles get z 2 as well, the value of the back pots and below the 4 of the front
    // pots.
    EXPECT_EQ(ui->m_potBefore->localZ(), 4);
    EXPECT_EQ(ui->m_potAfter->localZ(), 2);
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(panel()->isVisible());
    ASSERT_NE(front->findDeep("Panel_drop_score_double"), nullptr);
    EXPECT_FALSE(front->findDeep("Panel_drop_score_double")->isVisible());

    // Pot nodes at the mouths of the level layer; score anchors at H x f + 40.
    const float f[GameBox2d::kPotCount] = {0.12675f, 0.12275f, 0.11975f, 0.12275f, 0.12675f};
    for (int i = 0; i < GameBox2d::kPotCount; ++i) {
        SCOPED_TRACE(i);
        ge::Element* mouth = ui->potMouthNode(i);
        ge::Element* anchor = ui->potScoreNode(i);
        ASSERT_NE(mouth, nullptr);
        ASSERT_NE(anchor, nullptr);
        EXPECT_EQ(mouth->parent(), back);
        // The mouth's position is in the space of the back layout; it is lifted to world space and
        // brought into the level layer, where kPotMouths is defined.
        EXPECT_TRUE(near(ui->toLocal(mouth->parent()->toWorld(mouth->position())),
                         GameBox2d::kPotMouths[i]));
        EXPECT_EQ(anchor->parent(), ui->m_potAfter.get());
        // For pot 0 the height is 1280 x 0.12675 + 40 = 202.24, for the middle pot 1280 x 0.11975
        // + 40 = 193.28.
        EXPECT_TRUE(near(anchor->position(), {GameBox2d::kPotMouths[i].x, 1280 * f[i] + 40}));
    }
    // Valid pots are 0 to 4; an index on either side gives null.
    EXPECT_EQ(ui->potMouthNode(5), nullptr);
    EXPECT_EQ(ui->potScoreNode(-1), nullptr);

    // The pots idle until the hot phase.
    ASSERT_NE(back->findLayout("Layout/Orbhollow_pot_1.json"), nullptr);
    ASSERT_NE(front->findLayout("Layout/Orbhollow_poton_1.json"), nullptr);
    EXPECT_TRUE(back->findLayout("Layout/Orbhollow_pot_1.json")->isAnimationPlaying("daiji_1"));
    EXPECT_TRUE(front->findLayout("Layout/Orbhollow_poton_1.json")->isAnimationPlaying("daiji"));

    ASSERT_NE(ui->m_box2d, nullptr);
    EXPECT_EQ(ui->m_box2d->parent(), ui.get());
    ASSERT_NE(ui->m_box2d->world(), nullptr);
    EXPECT_EQ(ui->m_box2d->world()->GetBodyCount(), 11) << "frame, six pegs, four dividers";
}

TEST_F(PotsLevelTest, WaitingBubblesStartFiveAFrameDeepestFirstAndLandInThePots) {
    // A turned board layer (as in wheel mode): positions go through its whole transform.
    ui->m_bubble_layer->setRotation(20);
    struct Wait {
        int type;
        int row;
    };
    // All rows differ, so the starting order is unambiguous: 9, 8, 7, 6, 5 in the first frame,
    // then 4, 3, 2. By type there are three 0, two 1, two 2 and one ZOMBIE.
    const Wait waits[] = {{0, 3}, {1, 8}, {2, 5}, {0, 2}, {ZOMBIE, 9}, {1, 4}, {0, 7}, {2, 6}};
    std::vector<ge::Shared<Bubble>> bubbles;
    std::vector<ge::Pt2> screen;
    for (const Wait& w : waits) {
        // Rows 2 to 9 map to columns 3 to 9 and then 1, so no two bubbles share a column.
        Bubble* b = detached(w.type, 1 + w.row % 9, w.row);
        // The extra reference keeps each bubble alive after its catch, so that its parent can
        // still be checked at the end.
        bubbles.emplace_back(b);
        screen.push_back(b->parent()->toWorld(b->position()));
    }
    const int scoreBefore = ui->m_score;

    h.tick();
    ASSERT_EQ(ui->m_box2d->fallingCount(), 5u);
    ASSERT_EQ(ui->m_fall_vt.size(), 3u);
    EXPECT_TRUE(ui->m_fall_merge);
    for (std::size_t i = 0; i < bubbles.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << waits[i].row);
        Bubble* b = bubbles[i];
        const bool started = waits[i].row >= 5;  // rows 9, 8, 7, 6 and 5 go first
        // fallingOf() has a record only for a bubble already in the physics world; a waiting one
        // gives null.
        EXPECT_EQ(ui->m_box2d->fallingOf(b) != nullptr, started);
        if (!started) {
            EXPECT_EQ(b->parent(), ui->m_bubble_layer.get());
            continue;
        }
        EXPECT_EQ(b->parent(), ui.get());
        EXPECT_EQ(b->localZ(), 2);
        EXPECT_TRUE(b->isVisible());
        // Changing the parent from the turned bubble layer to the level layer must not move the
        // bubble on the screen. With the layer at 20 degrees, copying the local position or adding
        // an offset would show up here.
        EXPECT_TRUE(near(ui->toWorld(b->position()), screen[i])) << "it starts where it was seen";
    }
    // The virus bubble falls without its effects, as its falling picture.
    EXPECT_EQ(bubbles[4]->childByName("binduqiu"), nullptr);
    EXPECT_EQ(bubbles[4]->pictureName(), "bingdu_diaoluo.png");

    h.tick();
    // The remaining three join the first five, and none has been caught yet.
    EXPECT_EQ(ui->m_box2d->fallingCount(), 8u);
    EXPECT_TRUE(ui->m_fall_vt.empty());
    EXPECT_FALSE(ui->m_fall_merge) << "the drop check ran once the batch had started";

    ASSERT_TRUE(runUntilCaught());
    // The slots are indexed by bubble type, not by pot, which is why the result does not depend on
    // where each bubble lands.
    EXPECT_EQ(ui->m_collect_vt, (std::vector<int>{3, 2, 2, 0, 0})) << "the virus is no colour";
    const BubbleNum counts = Algorithm::GetBubbleNum(ui->m_collect_vt, false);
    EXPECT_EQ(counts.blue, 3);
    EXPECT_EQ(counts.green, 2);
    EXPECT_EQ(counts.red, 2);
    EXPECT_EQ(counts.yellow + counts.violet, 0);
    // Which pot each bubble reaches is left to the physics, so only the range is checked: eight
    // catches, the virus included, at 100 to 1000 points each.
    EXPECT_GE(ui->m_score - scoreBefore, 8 * 100);
    EXPECT_LE(ui->m_score - scoreBefore, 8 * 1000);
    // Gives the caught bubbles time to finish their exit before their parents are checked.
    h.seconds(2);
    for (const auto& b : bubbles) EXPECT_EQ(b->parent(), nullptr) << "every caught bubble left";
    int perched = 0;
    // A perched bat has a body of its own in the same world, and how many perch varies, so they
    // are counted and added to the eleven fixed bodies. Any surplus would be a falling body left
    // behind.
    for (const auto& bat : ui->m_batControl->m_bat_vt) perched += bat->m_has_body ? 1 : 0;
    EXPECT_EQ(ui->m_box2d->world()->GetBodyCount(), 11 + perched) << "the pots and the perched bats";
}

TEST_F(PotsLevelTest, MiddlePotPaysAThousandAndTwiceThatInTheHotPhase) {
    struct Case {
        bool hot;
        int points;
    };
    const std::size_t poolSize = ui->m_dropScore_vt.size();
    ASSERT_EQ(poolSize, 5u) << "pool 0 was warmed up";
    // The normal case has to come first: pat_shake(true) stays in force until stopPotShake() after
    // the loop.
    for (const Case c : {Case{false, 1000}, Case{true, 2000}}) {
        SCOPED_TRACE(c.hot ? "hot" : "normal");
        if (c.hot) {
            ui->pat_shake(true);
            EXPECT_TRUE(ui->m_double_score);
            ASSERT_FALSE(ui->m_comb_tag_vt.empty());
            EXPECT_EQ(ui->m_comb_tag_vt.back(), 0) << "the double-score banner is queued";
        }
        const int scoreBefore = ui->m_score;
        const std::vector<int> countsBefore = ui->m_collect_vt;
        // Starts low so that it drops into the middle pot. The 2 here is the bubble's type, used
        // for m_collect_vt[2]; the 2 given to potScoreNode() and potMouthNode() is the pot.
        detachedAt(2, {300, 170});
        ASSERT_TRUE(runUntilCaught());
        EXPECT_EQ(ui->m_score - scoreBefore, c.points);
        EXPECT_EQ(ui->m_collect_vt[2], countsBefore[2] + 1);
        auto* label = dynamic_cast<ge::FontLabel*>(ui->potScoreNode(2)->childByName("Bat_score"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), std::to_string(c.points));
        bool pooled = false;
        // Compares addresses, which together with the unchanged pool size shows that a pooled
        // label was reused and none was made.
        for (const auto& l : ui->m_dropScore_vt) pooled = pooled || l.get() == label;
        EXPECT_TRUE(pooled) << "the label is one of pool 0";
        EXPECT_EQ(ui->m_dropScore_vt.size(), poolSize);
        EXPECT_NE(ui->potMouthNode(2)->childByName("xiaochushuihua"), nullptr);
        // Without this wait the next round could find the old "Bat_score" label under the same
        // anchor.
        h.seconds(2.5);  // the label floats away and is free again
        EXPECT_EQ(label->parent(), nullptr);
    }
    // The end of the hot phase takes its decorations and the double pay away.
    EXPECT_NE(ui->childByName("kbmsliz"), nullptr);
    ui->stopPotShake();
    EXPECT_FALSE(ui->m_double_score);
    EXPECT_EQ(ui->childByName("kbmsliz"), nullptr);
    EXPECT_EQ(ui->childByName("xiaochu_paopao"), nullptr);
    EXPECT_EQ(ui->childByName("blue_bg"), nullptr);
}

TEST_F(PotsLevelTest, BubbleCaughtWhereItIsDiesWithItsAnimation) {
    struct Case {
        int type;
        bool counted;
    };
    // Both types pay the points, but ANIMAL is no colour and must leave slot 1 as it was.
    for (const Case c : {Case{1, true}, Case{ANIMAL, false}}) {
        SCOPED_TRACE(c.type);
        const int scoreBefore = ui->m_score;
        const std::vector<int> countsBefore = ui->m_collect_vt;
        ge::Shared<Bubble> b = detachedAt(c.type, {360, 700});
        h.tick();
        GameBox2d::FallingBubble* rec = ui->m_box2d->fallingOf(b);
        ASSERT_NE(rec, nullptr);
        // Set by hand instead of waiting for real collisions; the next tick then catches the
        // bubble at height 700, far from a pot.
        rec->contacts = 3;  // touched more than twice
        h.tick();
        EXPECT_FALSE(ui->hasFallingBodies());
        EXPECT_EQ(ui->m_score - scoreBefore, 1000);
        EXPECT_EQ(ui->m_collect_vt[1], countsBefore[1] + (c.counted ? 1 : 0));
        // The life ends in the frame of the catch, while the node may stay up to a second for its
        // animation.
        EXPECT_EQ(b->m_life, 0);
        h.seconds(1);
        EXPECT_EQ(b->parent(), nullptr) << "nothing stays behind on the screen";
    }
}

TEST_F(PotsLevelTest, FallingCounterRisesWhileBubblesFallAndGoesBackAfter) {
    ASSERT_NE(panel(), nullptr);
    const float restY = panel()->position().y;
    EXPECT_FALSE(ui->m_box2d->isPanelRaised());
    detached(0, 4, 6);
    h.tick();
    EXPECT_TRUE(ui->m_box2d->isPanelRaised());
    // Long enough for the panel to arrive, yet the bubble must still be falling; the assert below
    // guards that, or the height would prove nothing.
    h.seconds(0.6);
    ASSERT_TRUE(ui->hasFallingBodies());
    EXPECT_FLOAT_EQ(panel()->position().y, 200);
    ASSERT_TRUE(runUntilCaught());
    // One more frame lets the counter react to the empty world before the flag is read.
    h.tick();
    EXPECT_FALSE(ui->m_box2d->isPanelRaised());
    h.seconds(0.6);
    EXPECT_FLOAT_EQ(panel()->position().y, 100);
    // Ties the two heights together: the panel rests at 100, rises to 200 and returns to where it
    // began.
    EXPECT_FLOAT_EQ(restY, 100);
}

TEST_F(PotsLevelTest, TeardownWithBubblesStillFallingLeaksNothing) {
    std::vector<ge::Weak<Bubble>> made;
    for (int i = 0; i < 8; ++i) made.emplace_back(detached(i % 3, i, 2 + i));
    // Two frames start all eight bubbles (five, then three); the third lets the world run with
    // them in it.
    h.tick(3);
    ASSERT_TRUE(ui->hasFallingBodies());
    ASSERT_GE(ui->m_box2d->fallingCount(), 5u);
    // Weak handles do not keep their objects alive, so an expired one shows that no owner is left,
    // for instance through a cycle between layer, world and bubbles.
    ge::Weak<GameBox2d> world(ui->m_box2d.get());
    ge::Weak<GameUI> layer(ui.get());
    ui->removeFromParent();
    ui.reset();
    h.tick(2);
    EXPECT_TRUE(layer.expired());
    EXPECT_TRUE(world.expired());
    for (const auto& w : made) EXPECT_TRUE(w.expired());
}

}  // namespace
