// The wheel: its turn from where a shot sticks, the wall check while it turns, the
// ghost, and the win when only the centre is left.

#include <cmath>

#include "engine/rig/rig.h"
#include "modes_fixture.h"

namespace {

/// A wheel level of ten shots in three colours; the hub written at (5, 8) becomes the
/// cell (0, 0) at the bubble layer's origin, which stands at x = 360. `rowOffset` sets
/// its height: y = 0.90625 H - 3 W / 44 - (rowOffset - 2) D.
std::string wheelHeader(int rowOffset = 8) {
    return "2,10,3,1,100,200,300,5," + std::to_string(rowOffset);
}

/// A board line of a wheel level in wheel cells (the file adds the offsets back).
std::string cell(int type, int col, int row, int rowOffset = 8, int attach = 0) {
    return ModeLevelTest::line(type, col + 5, row + rowOffset, attach);
}

class WheelTest : public ModeLevelTest {};

TEST_F(WheelTest, GhostSitsAtTheCentreAndFlinchesAfterEveryShot) {
    load(wheelHeader(), cell(HUB, 0, 0) + cell(BLUE, 1, 0) + cell(GREEN, -1, 0));
    ge::Rig* ghost = ui->m_wheel->ghost();
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->parent(), ui->m_bubble_layer.get());
    EXPECT_EQ(ghost->localZ(), 5);
    EXPECT_FLOAT_EQ(ghost->x(), 0);
    EXPECT_FLOAT_EQ(ghost->y(), 0);
    EXPECT_FLOAT_EQ(ghost->scale(), 1.1f);
    EXPECT_EQ(ghost->movement(), "daiji");
    EXPECT_FLOAT_EQ(ui->m_bubble_layer->x(), 360);
    EXPECT_FLOAT_EQ(ui->m_bubble_layer->y(), 0.90625f * 1280 - 3 * 720.0f / 44 - 6 * d());

    ui->ghostHit();
    EXPECT_EQ(ghost->movement(), "shouji");
    h.seconds(2);
    EXPECT_EQ(ghost->movement(), "daiji") << "back to idle when the flinch is over";
}

TEST_F(WheelTest, TurnGrowsWithTheDistanceAndGoesTheWayThePushTurns) {
    load(wheelHeader(), cell(HUB, 0, 0) + cell(BLUE, 1, 0));
    struct Case {
        const char* what;
        float angle;  // from the shot's flight to the centre, counter-clockwise positive
        ge::Pt2 hit;  // the touched bubble in the layer
        float turn;   // degrees, clockwise positive
    } cases[] = {
        {"within one cell of the centre nothing turns", -30, {60, 20}, 0},
        {"five cells out, pushed clockwise", -30, {5 * 65.4545f, 0}, 32.7273f},
        {"the same spot pushed the other way", 30, {5 * 65.4545f, 0}, -32.7273f},
        {"the distance counts, not the direction", -170, {0, -200}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui->m_bubble_layer->stopAllActions();
        ui->m_bubble_layer->setRotation(0);
        EXPECT_NEAR(ui->m_wheel->turnFor(c.angle, c.hit), c.turn, 1e-3);
        ui->ghost_rotary(c.angle, c.hit);
        const double seconds = std::fabs(c.turn) / 30.0;
        h.tick();
        if (c.turn != 0) {
            EXPECT_TRUE(ui->m_wheel->turning());
            h.seconds(seconds * 0.9);
            EXPECT_TRUE(ui->m_wheel->turning()) << "it lasts |turn| / 30 s";
            EXPECT_GT(std::fabs(ui->m_bubble_layer->rotation()), std::fabs(c.turn) * 0.9f)
                << "eased out";
        }
        h.seconds(seconds * 0.1 + 0.05);
        EXPECT_FALSE(ui->m_wheel->turning());
        EXPECT_NEAR(ui->m_bubble_layer->rotation(), c.turn, 1e-3);
    }
}

TEST_F(WheelTest, ShotsAtOneSpotFromEitherSideTurnTheWheelOppositeWays) {
    // The touched bubble hangs two rows below the centre.
    const std::string board = cell(HUB, 0, 0) + cell(GREEN, 0, 1) + cell(BLUE, 0, 2);
    struct Case {
        const char* what;
        float side;      // where the shot comes from: -1 left, +1 right
        float turnSign;  // the wheel turns: -1 counter-clockwise, +1 clockwise
    } cases[] = {{"from the left", -1, -1}, {"from the right", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(wheelHeader(), board);
        const ge::Pt2 target = screenOf({0, 2});
        fire(RED, target + ge::Pt2{c.side * 250, -250}, {-c.side, 1});
        h.seconds(2);
        EXPECT_GT(c.turnSign * ui->m_bubble_layer->rotation(), 5) << ui->m_bubble_layer->rotation();
    }
}

TEST_F(WheelTest, TurnCarryingABubbleOutOfTheBoxDestroysItAndWhatHungOnIt) {
    // The centre stands low (y 587): the arm's tip (4, 0) dips below 37.5 % of the screen
    // at a turn of 16.7 degrees; (4, -1) hangs on the tip alone and stays in the box.
    const int offset = 10;
    const std::string arm = cell(HUB, 0, 0, offset) + cell(BLUE, 1, 0, offset) +
                            cell(GREEN, 2, 0, offset) + cell(BLUE, 3, 0, offset);
    struct Case {
        const char* what;
        int tipType;
        int tipAttach;
    } cases[] = {{"a plain bubble dies", RED, 0},
                 {"a bat bubble goes with its bat", RED, ATTACH_BAT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(wheelHeader(offset),
             arm + cell(c.tipType, 4, 0, offset, c.tipAttach) + cell(GREEN, 4, -1, offset));
        ge::Shared<Bubble> tip = at(4, 0), hanging = at(4, -1);
        ASSERT_TRUE(tip && hanging);
        ui->m_bubble_layer->setRotation(16.7f);
        ASSERT_TRUE(ui->m_wheel->Check_hit_wall(px({4, 0})));
        ASSERT_FALSE(ui->m_wheel->Check_hit_wall(px({4, -1})));
        ASSERT_FALSE(ui->m_wheel->Check_hit_wall(px({3, 0})));

        ui->Check_hitWalls();
        EXPECT_EQ(at(4, 0), nullptr) << "the tip left the board";
        EXPECT_EQ(at(4, -1), nullptr) << "it hung on the tip alone";
        EXPECT_EQ(hanging->m_life, 0);
        for (int col = 1; col <= 3; ++col) EXPECT_NE(at(col, 0), nullptr) << col;
        EXPECT_TRUE(ui->m_erasr_vt.empty());
        if (c.tipAttach == 0) {
            EXPECT_EQ(tip->m_life, 0);
            continue;
        }
        // The bat takes it back to a free cell inside the box, beside the wheel.
        EXPECT_EQ(tip->m_life, 1);
        EXPECT_TRUE(tip->m_bat_carried);
        h.seconds(3);
        EXPECT_FALSE(tip->m_bat_carried);
        const Cell home = GameUI::cellOf(*tip);
        ASSERT_EQ(at(home.first, home.second), tip.get()) << "it hangs on the board again";
        EXPECT_FALSE(ui->m_wheel->Check_hit_wall(px(home)));
        EXPECT_NE(tip->childByName("Dragon"), nullptr);
    }
}

TEST_F(WheelTest, PicturesStayUprightWhileTheWheelTurns) {
    load(wheelHeader(), cell(HUB, 0, 0) + cell(GEAR, 1, 0) + cell(BLUE, -1, 0, 8, ATTACH_BAT));
    ui->m_bubble_layer->setRotation(50);
    ui->Check_hitWalls();
    EXPECT_FLOAT_EQ(ui->m_wheel->ghost()->rotation(), 310);
    ASSERT_NE(at(1, 0)->childByName("chilun"), nullptr);
    EXPECT_FLOAT_EQ(at(1, 0)->childByName("chilun")->rotation(), 310);
    ASSERT_NE(at(-1, 0)->childByName("Dragon"), nullptr);
    EXPECT_FLOAT_EQ(at(-1, 0)->childByName("Dragon")->rotation(), 310);
}

TEST_F(WheelTest, WonOnTheFrameOnlyTheCentreIsLeftButNotWhileBubblesArrive) {
    load(wheelHeader(), cell(HUB, 0, 0) + cell(BLUE, 1, 0));
    EXPECT_FALSE(ui->m_target_done);
    ui->m_adding_ball = true;
    ui->queueErase(ui->m_bubble_map.at({1, 0}));
    ui->Check_m_erasr_vt();
    h.tick(3);
    EXPECT_FALSE(ui->m_target_done) << "added bubbles are still on their way";

    ui->m_adding_ball = false;
    h.tick();
    EXPECT_TRUE(ui->m_target_done);
    EXPECT_EQ(ui->m_target_now, 1);
    EXPECT_FALSE(ui->m_wheel->ghost()->isVisible()) << "the ghost flew off";
    int flying = 0;
    for (const auto& child : ui->children()) {
        auto* rig = dynamic_cast<ge::Rig*>(child.get());
        flying += rig && rig->armatureName() == "xiaojingling" ? 1 : 0;
    }
    EXPECT_EQ(flying, 1) << "one ghost flies to the top bar";
    EXPECT_EQ(ui->m_bubble_map.size(), 1u) << "the centre stays";
}

}  // namespace
