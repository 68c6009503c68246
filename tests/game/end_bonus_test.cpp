// The bonus run after a win: the shots left over are fired one every 0.2 s into the pots.

#include "end_level_fixture.h"

namespace {

// Each test reaches play through playing(), wins with win() and then steps the clock itself. The
// ticks that runBonus returns count from its own call, so they are ticks since the win only where
// nothing ticked in between.
class EndBonus : public EndLevelTest {
protected:
    /// Ticks (counted from the win) at which the queue lost a bubble, up to `maxTicks`;
    /// checks on every tick that no bonus bubble is treated as a shot.
    std::vector<int> runBonus(GameUI* ui, int maxTicks) {
        std::vector<int> fired;
        std::size_t left = ui->m_shoot_vt.size();
        // A queue that is already empty returns an empty list without a tick; maxTicks bounds a
        // run that never empties it.
        for (int t = 1; t <= maxTicks && !ui->m_shoot_vt.empty(); ++t) {
            harness->tick();
            EXPECT_FALSE(ui->m_shooting) << "tick " << t;
            EXPECT_FALSE(ui->m_shot_landing) << "tick " << t;
            if (ui->m_shoot_vt.size() < left) {
                EXPECT_EQ(ui->m_shoot_vt.size(), left - 1) << "one bubble per step, tick " << t;
                fired.push_back(t);
            }
            // Read again after every tick, so each step is measured against the size just before
            // it and not against the size at the start.
            left = ui->m_shoot_vt.size();
        }
        return fired;
    }
};

TEST_F(EndBonus, WinFiresEveryShotLeftOneEveryFifthOfASecond) {
    GameUI* ui = playing(8);
    ASSERT_NE(ui, nullptr);
    ui->m_trace_on = true;
    // A copy taken before the win, since the run empties m_shoot_vt; it keeps the order that
    // m_bonus_vt is compared with at the end.
    GameUI::BubbleList queue = ui->m_shoot_vt;
    ASSERT_EQ(queue.size(), 8u);
    // Cleared by hand so that the check after the run shows whether a bonus bubble set it.
    ui->m_first_shot = false;
    win(ui);

    ge::Rig* light = dynamic_cast<ge::Rig*>(ui->childByName("shoot_light"));
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->armatureName(), "kuangbaomoshi_fasheqi_jieshu");
    EXPECT_EQ(light->localZ(), 1);
    EXPECT_FLOAT_EQ(light->scaleX(), 1.5f);
    // The light sits on the launcher point: 720 * 0.5 = 360 and 1280 * 0.328125 = 420.
    EXPECT_NEAR(light->x(), 360, 1e-3);
    EXPECT_NEAR(light->y(), 420, 1e-3);
    EXPECT_EQ(light->movementIndex(), 0);

    std::vector<int> fired = runBonus(ui, 600);
    ASSERT_EQ(fired.size(), 8u);
    // At 60 ticks a second, 0.2 s is 12 ticks. The first bubble may be one tick off, but the gaps
    // after it must be exact, so eight shots end near tick 96.
    EXPECT_NEAR(fired[0], 12, 1);
    for (std::size_t i = 1; i < fired.size(); ++i) EXPECT_EQ(fired[i] - fired[i - 1], 12) << i;

    // Fired front first, each kept for the pots; none stays in the queue.
    EXPECT_TRUE(ui->m_shoot_vt.empty());
    ASSERT_EQ(ui->m_bonus_vt.size(), queue.size());
    for (std::size_t i = 0; i < queue.size(); ++i) EXPECT_EQ(ui->m_bonus_vt[i], queue[i]) << i;
    EXPECT_FALSE(ui->m_first_shot) << "no after-shot sequence for bonus bubbles";

    // One more tick lets the end of the run take effect before its traces, the light and the
    // counter are read.
    harness->tick();
    EXPECT_EQ(traced(ui, "shoot_all_balls"), 1);
    EXPECT_EQ(traced(ui, "has_shoot_all_balls"), 1);
    EXPECT_EQ(ui->childByName("shoot_light"), nullptr);
    EXPECT_EQ(counterText(ui), "0");
}

TEST_F(EndBonus, WinWithNoShotsLeftShowsZeroAtOnceWithoutLight) {
    GameUI* ui = playing();
    ASSERT_NE(ui, nullptr);
    ui->m_trace_on = true;
    ui->m_shoot_vt.clear();
    win(ui);
    // Looked up before any tick, so a light put up by the win itself would be caught too.
    EXPECT_EQ(ui->childByName("shoot_light"), nullptr);
    harness->tick();
    EXPECT_EQ(traced(ui, "has_shoot_all_balls"), 1);
    EXPECT_EQ(traced(ui, "shoot_allBall"), 0);
    EXPECT_EQ(counterText(ui), "0");
    EXPECT_TRUE(ui->m_bonus_vt.empty());
}

TEST_F(EndBonus, BubblesAddedDuringTheRunGetARunOfTheirOwn) {
    GameUI* ui = playing(4);
    ASSERT_NE(ui, nullptr);
    ui->m_trace_on = true;
    win(ui);
    // The first bubble goes near tick 12 and the second near tick 24, so after 13 ticks the run is
    // under way with three of the four left.
    harness->tick(13);
    ASSERT_EQ(ui->m_shoot_vt.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        ge::Shared<Bubble> extra = Bubble::create(BallData(i, 0, 0, 0));
        ui->addChild(extra, 1);
        ui->m_shoot_vt.push_back(extra);
    }
    std::vector<int> fired = runBonus(ui, 600);
    // Three bubbles left over and two added make five here; the one fired before runBonus was
    // called brings m_bonus_vt to six.
    EXPECT_EQ(fired.size(), 5u);
    EXPECT_EQ(ui->m_bonus_vt.size(), 6u);
    harness->tick();
    // One trace for the run of the first four bubbles and one for the run of the two added.
    EXPECT_EQ(traced(ui, "shoot_all_balls"), 2);
    EXPECT_EQ(traced(ui, "has_shoot_all_balls"), 2);
    EXPECT_EQ(ui->childByName("shoot_light"), nullptr);
}

TEST_F(EndBonus, WitchDancesOnUntilTheRunIsOver) {
    GameUI* ui = playing(10);
    ASSERT_NE(ui, nullptr);
    ui->m_trace_on = true;
    win(ui);
    // Ten bubbles take 2 s: the dance loops twice meanwhile without the dash.
    std::vector<int> fired = runBonus(ui, 600);
    ASSERT_EQ(fired.size(), 10u);
    // Read right after the tick that emptied the queue, so no dash may have begun while a bubble
    // was still waiting.
    EXPECT_EQ(traced(ui, "chongci"), 0);
    EXPECT_EQ(ui->m_witch->movement(), "shengli");
    ASSERT_TRUE(ge::App::get().runUntil([ui] { return traced(ui, "chongci") > 0; }, 200));
    EXPECT_EQ(ui->m_witch->movement(), "chongci");
}

}  // namespace
