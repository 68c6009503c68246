// Bubble deaths on the fixed clock: the simple death's timing, the "BallDie" burst, the
// chain effect pool, the anchors that never die, and lifetimes inside death chains.

#include "board/bubble_host.h"
#include "board_fixture.h"
#include "engine/rig/rig.h"

namespace {

class DeathTest : public BoardTest {
  protected:
    int children() const { return static_cast<int>(layer->childCount()); }
};

struct PoolHost : BubbleHost {
    std::vector<ge::Shared<ge::Rig>>& lianji_vt() override { return pool; }
    void play_wall_sound(int) override {}
    std::vector<ge::Shared<ge::Rig>> pool;
};

TEST_F(DeathTest, SimpleDeathGrowsHidesBurstsAndLeaves) {
    ge::Shared<Bubble> b = place(RED);
    const float base = b->scaleX();
    b->m_die_delay = 1.0f;  // grows over 0.16 s, then 0.02 s hidden
    b->die();
    EXPECT_EQ(b->m_life, 0);
    harness->tick(10);  // 0.167 s: fully grown and hidden
    EXPECT_NEAR(b->scaleX(), base * 1.3f, 1e-4);
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(b->parent(), layer.get());
    harness->tick(1);  // 0.183 s: gone, the burst in its place
    EXPECT_EQ(b->parent(), nullptr);
    ASSERT_EQ(children(), 1);
    ge::Element* burst = layer->children()[0].get();
    EXPECT_EQ(burst->position(), b->position());
    EXPECT_EQ(burst->localZ(), 3);
    harness->tick(29);
    EXPECT_EQ(children(), 1);
    harness->tick(1);  // 0.5 s after it appeared
    EXPECT_EQ(children(), 0);
}

TEST_F(DeathTest, SimpleDeathTimingFollowsTheDelayFactor) {
    struct Case {
        float delay;
        int ticksToLeave;  // first tick at which 0.08 x + 0.08 + 0.02 s have passed
        float growth;
    };
    const Case cases[] = {{0.0f, 6, 1.0f}, {1.0f, 11, 1.3f}, {2.5f, 18, 1.3f}};
    for (const Case& c : cases) {
        ge::Shared<Bubble> b = place(RED);
        const float base = b->scaleX();
        b->m_die_delay = c.delay;
        b->die();
        EXPECT_EQ(ticksUntil([&] { return b->parent() == nullptr; }), c.ticksToLeave) << c.delay;
        EXPECT_NEAR(b->scaleX(), base * c.growth, 1e-4);
        harness->seconds(1);
    }
}

TEST_F(DeathTest, BigGroupsUseThePooledChainEffect) {
    PoolHost host;
    Bubble::setHost(&host);
    ge::Shared<Bubble> b = place(RED);
    b->m_pop_num = 5;
    b->m_die_delay = 1.0f;
    b->Deley_die();
    EXPECT_TRUE(b->m_big_pop);
    // 0.18 s of the simple death plus 0.08 x before the chain effect.
    EXPECT_EQ(ticksUntil([&] { return b->parent() == nullptr; }), 16);
    ASSERT_EQ(host.pool.size(), 1u);
    ge::Rig* chain = host.pool[0].get();
    EXPECT_EQ(chain->parent(), layer.get());
    EXPECT_EQ(chain->localZ(), 3);
    EXPECT_EQ(children(), 1);  // no "BallDie" burst
    ticksUntil([&] { return chain->parent() == nullptr; });

    // A free pooled rig is taken again, tinted white.
    chain->setColour({10, 20, 30});
    ge::Shared<Bubble> next = place(BLUE);
    next->m_pop_num = 4;
    next->Deley_die();
    ticksUntil([&] { return next->parent() == nullptr; });
    EXPECT_EQ(host.pool.size(), 1u);
    EXPECT_EQ(chain->colour(), ge::colours::white);
}

TEST_F(DeathTest, BigGroupWithoutALevelScreenStillDies) {
    ge::Shared<Bubble> b = place(RED);
    b->m_pop_num = 6;
    b->Deley_die();
    EXPECT_GT(ticksUntil([&] { return b->parent() == nullptr; }), 0);
    harness->seconds(2);
}

TEST_F(DeathTest, RoofAndLonelyBubblesOnlyLoseTheirLife) {
    ge::Shared<Bubble> roof = place(ROOF);
    roof->die();
    EXPECT_EQ(roof->m_life, 0);
    harness->seconds(1);
    EXPECT_EQ(roof->parent(), layer.get());

    ge::Shared<Bubble> alone = Bubble::create(BallData(RED, 0, 0, 0));
    alone->die();
    EXPECT_EQ(alone->m_life, 0);
    EXPECT_EQ(alone->runningActionCount(), 0);

    for (int type : {BOSS, ANIMAL}) {
        ge::Shared<Bubble> cell = place(type);
        cell->die();
        harness->seconds(1);
        EXPECT_EQ(cell->parent(), layer.get()) << type;
    }
}

TEST_F(DeathTest, AnimatedDeathsLeaveAtOnceOrAfterTheirDelays) {
    struct Case {
        int type;
        bool burning;
        int ticksToLeave;  // 0: removed by die() itself
    };
    const Case cases[] = {{RAINBOW, false, 0},   {FIREBALL, false, 0}, {BLACK_HOLE, false, 0},
                          {BOMB, false, 0},      {ADD_THREE, false, 0}, {ZOMBIE, false, 0},
                          {BLACK, true, 0},      {MAGIC, false, 4},     {LIGHTNING, false, 26}};
    for (const Case& c : cases) {
        ge::Shared<Bubble> b = place(c.type);
        b->m_burning = c.burning;
        b->die();
        EXPECT_EQ(ticksUntil([&] { return b->parent() == nullptr; }), c.ticksToLeave) << c.type;
        // The death animations remove themselves.
        harness->seconds(3);
        EXPECT_EQ(children(), 0) << c.type;
    }
}

// The layer holds the only reference: the bubble must survive its own removal inside
// die() and inside the callbacks of its death chain.
TEST_F(DeathTest, RemovingABubbleInsideItsOwnDeathChainIsSafe) {
    for (int type : {RED, RAINBOW, MAGIC, LIGHTNING}) {
        ge::Weak<Bubble> weak;
        {
            ge::Shared<Bubble> b = place(type);
            weak = ge::Weak<Bubble>(b.get());
        }
        harness->tick();  // the release pool lets go: only the layer holds it
        ASSERT_FALSE(weak.expired());
        weak->die();
        harness->seconds(1);
        EXPECT_TRUE(weak.expired()) << type;
        EXPECT_EQ(children(), 0) << type;
    }
}

TEST_F(DeathTest, DroppingTheLastListHandleMidChainIsSafe) {
    ge::Shared<Bubble> b = place(RED);
    b->die();
    harness->tick(3);
    layer->removeAllChildren();  // the level screen clears its layer mid-chain
    ge::Weak<Bubble> weak(b.get());
    b = nullptr;
    harness->seconds(1);
    EXPECT_TRUE(weak.expired());
}

TEST_F(DeathTest, JustDieRemovesAtOnce) {
    ge::Shared<Bubble> b = place(RED);
    b->Just_Die();
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(children(), 0);
}

TEST_F(DeathTest, AddedBubblesAppearAfterTheirBurst) {
    ge::Shared<Bubble> b = place(RED);
    b->setVisible(false);
    b->Deley_show();
    harness->tick(29);
    EXPECT_EQ(children(), 1);
    harness->tick(1);  // 0.5 s
    EXPECT_EQ(children(), 2);  // the burst
    EXPECT_FALSE(b->isVisible());
    harness->tick(5);
    EXPECT_FALSE(b->isVisible());
    harness->tick(1);  // 0.6 s
    EXPECT_TRUE(b->isVisible());
}

}  // namespace
