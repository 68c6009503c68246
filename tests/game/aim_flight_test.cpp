// Touches, launch and flight on a small level built from an inline level text.

#include <cmath>

#include "aim_level_fixture.h"
#include "game/shooter/guide_line.h"

using ge::Pt2;

// Each test places a touch relative to the launcher, lets ticks deliver it, and reads the level's
// own state: whether a shot is under way, how many touches count, and how the front bubble moves.
// The first half covers which touches may fire and when the guide line shows, the second what ends
// or turns a flight. Flights advance by ticks, so loops that wait for an event have a frame limit
// and the checks after them report one that did not happen.
TEST_F(AimLevelTest, OneFingerFiresTwoFingersNever) {
    const Pt2 aim = launcher() + Pt2{40, 300};
    h.touchDown(aim, 0);
    h.tick();
    EXPECT_TRUE(ui->m_guideLine->isLineShown());
    h.touchDown(aim + Pt2{-80, 0}, 1);
    h.tick();
    EXPECT_EQ(ui->m_touch_count, 2);
    h.touchUp(aim, 0);
    h.touchUp(aim + Pt2{-80, 0}, 1);
    h.tick();
    EXPECT_FALSE(ui->m_shooting) << "two touches began: neither release fires";
    EXPECT_FALSE(front()->m_flying);
    EXPECT_EQ(ui->m_touch_count, 0);
    EXPECT_FALSE(ui->m_guideLine->isLineShown());

    // The same aim with a single finger fires, so the refusal above was due to the second touch,
    // and it left no state behind.
    press(aim);
    EXPECT_TRUE(ui->m_shooting);
    EXPECT_TRUE(front()->m_flying);
}

TEST_F(AimLevelTest, TouchesThatNeverAim) {
    struct Case {
        const char* what;
        Pt2 offset;        // from the launcher
        float idle;        // m_idle_time before the touch
        bool fires;
    } cases[] = {
        {"above the band", {0, 60}, 1, true},
        {"in the band, above", {0, 49}, 1, false},
        {"in the band, below", {0, -49}, 1, false},
        {"below the band", {-60, -150}, 1, true},
        {"right after a settled shot", {0, 200}, 0.05f, false},
    };
    for (const Case& c : cases) {
        // Each row needs an unfired level, so the fixture is rebuilt by hand. GoogleTest also
        // calls SetUp before and TearDown after the body, so both must bear being called
        // repeatedly.
        SetUp();
        // Must follow SetUp, which prepares the level that ui refers to.
        ui->m_idle_time = c.idle;
        press(launcher() + c.offset);
        EXPECT_EQ(ui->m_shooting, c.fires) << c.what;
        EXPECT_EQ(ui->m_touch_count, 0) << c.what;
        TearDown();
    }
}

TEST_F(AimLevelTest, DragIntoTheBandHidesTheGuideAndDoesNotFire) {
    h.touchDown(launcher() + Pt2{0, 300});
    h.tick();
    ASSERT_TRUE(ui->m_guideLine->isLineShown());
    h.touchMove(launcher() + Pt2{0, 20});
    h.tick();
    EXPECT_FALSE(ui->m_guideLine->isLineShown());
    // Entering the band, here 20 above the launcher, gives up the hold, so the later release has
    // nothing to fire.
    EXPECT_FALSE(ui->m_touch_hold);
    h.touchUp(launcher() + Pt2{0, 20});
    h.tick();
    EXPECT_FALSE(ui->m_shooting);
}

TEST_F(AimLevelTest, ShotFromBelowFliesMirrored) {
    const Pt2 below{-100, -200};  // down and left of the launcher
    press(launcher() + below);
    ASSERT_TRUE(ui->m_shooting);
    // The aim is negated in both axes and scaled to length 1, giving about (0.447, 0.894).
    const Pt2 up = Pt2{100, 200}.normalized();
    EXPECT_NEAR(front()->m_velocity.x, up.x, 1e-5f);
    EXPECT_NEAR(front()->m_velocity.y, up.y, 1e-5f);
    const Pt2 start = front()->position();
    h.tick();
    const Pt2 moved = front()->position() - start;
    EXPECT_GT(moved.x, 0) << "flies up and to the right";
    EXPECT_GT(moved.y, 0);
}

TEST_F(AimLevelTest, ShotFliesToTheWallAndBack) {
    // A shallow aim to the left, below the board.
    press(launcher() + Pt2{-300, 60});
    ASSERT_TRUE(ui->m_shooting);
    Bubble* shot = front();
    const float r = ui->m_width / 22;
    float leftmost = shot->x();
    bool back = false;
    // Stops at the first frame in which the horizontal velocity has turned positive.
    for (int frame = 0; frame < 40 && !back; ++frame) {
        h.tick();
        leftmost = std::min(leftmost, shot->x());
        back = shot->m_velocity.x > 0;
    }
    ASSERT_TRUE(back) << "bounced off the left wall";
    EXPECT_LE(shot->m_start_pos.x - r, 0.0f) << "the bounce point is on the wall";
    // The bubble's left edge may overshoot the wall by less than 2 units, as movement goes in
    // whole frames.
    EXPECT_GT(shot->m_start_pos.x - r, -2.0f);
    EXPECT_EQ(shot->m_life, 1) << "an ordinary bubble is never stopped by a wall";
    h.tick();
    EXPECT_GT(shot->x(), leftmost) << "and flies back right";
    EXPECT_TRUE(shot->m_flying);
}

TEST_F(AimLevelTest, FireBubbleDiesAtItsSecondWall) {
    front()->change_type(FIREBALL);
    ASSERT_EQ(front()->m_life, 2);
    // The queue drops the bubble when it dies, and this handle keeps it readable for the checks at
    // the end.
    ge::Shared<Bubble> fire = front();
    const std::size_t queued = ui->m_shoot_vt.size();
    press(launcher() + Pt2{-300, 60});
    ASSERT_TRUE(ui->m_shooting);

    int walls = 0;
    float vx = fire->m_velocity.x;
    for (int frame = 0; frame < 200 && ui->m_shooting; ++frame) {
        h.tick();
        // A change of sign marks a bounce. Storing the new velocity keeps the same bounce from
        // being counted again in the next frame.
        if (fire->m_flying && (fire->m_velocity.x > 0) != (vx > 0)) {
            ++walls;
            vx = fire->m_velocity.x;
            EXPECT_EQ(fire->m_life, 1) << "the first wall bounces it";
        }
    }
    // The second wall ends the flight instead of turning it, so just one reversal is seen while
    // life goes from 2 to 1 to 0.
    EXPECT_EQ(walls, 1);
    EXPECT_FALSE(ui->m_shooting);
    EXPECT_EQ(fire->m_life, 0);
    EXPECT_EQ(ui->m_shoot_vt.size(), queued - 1) << "the dead fire bubble left the queue";
    EXPECT_NE(ui->m_shoot_vt.front(), fire);
}

TEST_F(AimLevelTest, ShotPastEveryBubbleEndsAboveTheScreen) {
    // Cleared before the shot, so only leaving the screen can end the flight.
    ui->m_side_vt.clear();  // nothing the contact test could meet
    press(launcher() + Pt2{0, 300});
    ASSERT_TRUE(ui->m_shooting);
    for (int frame = 0; frame < 100 && ui->m_shooting; ++frame) h.tick();
    EXPECT_FALSE(ui->m_shooting);
    EXPECT_EQ(ui->m_shoot_vt.size(), 9u);
}
