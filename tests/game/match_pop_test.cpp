// Settling a shot and the match: which cell the shot takes, which group pops, how the
// pops are timed, and the rainbow and cloud rules.

#include <cmath>

#include "match_fixture.h"

using ge::Pt2;

namespace {
// Row 0 is unshifted: column c sits at x = c × D. Row 1 is shifted: x = (c + 0.5) × D.
constexpr float kHalf = 0.5f;
}  // namespace

TEST_F(MatchLevelTest, ShotSettlesInTheNearestFreeCellAndSpringsBackIn022Seconds) {
    // Only far-off bubbles: the shot meets the ceiling. The ceiling bubble it touches has
    // two free cells in row 0; the one nearer to where the shot was 40 steps earlier wins.
    struct Case {
        const char* what;
        float x;  // in cell widths
        Cell cell;
    } cases[] = {
        {"just left of column 5", 5 - 0.15f, {5, 0}},
        {"just right of column 4", 4 + 0.15f, {4, 0}},
        {"on column 2", 2, {2, 0}},
    };
    for (const Case& c : cases) {
        load("0,10,0,0\n");
        ge::Shared<Bubble> shot = fireUp(GREEN, c.x * d());
        ASSERT_EQ(at(c.cell.first, c.cell.second), shot.get()) << c.what;
        EXPECT_EQ(shot->parent(), ui->m_bubble_layer.get()) << c.what;
        EXPECT_EQ(ui->m_shoot_vt.size(), 9u) << c.what;
        EXPECT_FALSE(shot->m_flying);
        EXPECT_TRUE(shot->m_landed);
        EXPECT_EQ(ui->m_pop_pos, px(c.cell));
        // The landing starts 24 flight steps past the cell and springs back.
        EXPECT_NEAR(shot->y() - px(c.cell).y, 24, 0.01f) << c.what;
        h.seconds(0.2);
        EXPECT_GT(shot->y() - px(c.cell).y, 0.01f) << c.what << ": still on its way at 0.2 s";
        h.seconds(0.05);
        EXPECT_NEAR(shot->y(), px(c.cell).y, 0.01f) << c.what;
        EXPECT_NEAR(shot->x(), px(c.cell).x, 0.01f) << c.what;
    }
}

TEST_F(MatchLevelTest, GroupOfThreePopsGroupOfTwoDoesNot) {
    // The shot settles in (5, 0) beside (4, 0); (3, 0) completes a red three or not.
    struct Case {
        const char* what;
        int third;  // colour at (3, 0)
        bool pops;
        int sound;
    } cases[] = {
        {"three reds", RED, true, 18},
        {"two reds and a blue", BLUE, false, 17},
    };
    for (const Case& c : cases) {
        load("2,4,0,0\n" + std::to_string(c.third) + ",3,0,0\n0,10,0,0\n");
        ge::Shared<Bubble> shot = fireUp(RED, 5 * d());
        EXPECT_TRUE(played(c.sound)) << c.what;
        if (c.pops) {
            EXPECT_EQ(ui->m_same_vt.size(), 3u) << c.what;
            EXPECT_EQ(at(5, 0), nullptr) << c.what;
            EXPECT_EQ(at(4, 0), nullptr) << c.what;
            EXPECT_EQ(at(3, 0), nullptr) << c.what;
            EXPECT_EQ(shot->m_life, 0) << c.what;
            EXPECT_EQ(ui->m_score, 5 + 15 + 25) << c.what << ": 10 k + 5 for each";
        } else {
            EXPECT_EQ(ui->m_same_vt.size(), 2u) << c.what;
            EXPECT_EQ(at(5, 0), shot.get()) << c.what;
            ASSERT_NE(at(4, 0), nullptr) << c.what;
            EXPECT_EQ(at(4, 0)->m_life, 1) << c.what;
            EXPECT_EQ(shot->m_life, 1) << c.what;
            EXPECT_EQ(ui->m_score, 0) << c.what;
        }
        // Marks of the search are gone.
        for (const auto& [cell, bubble] : ui->m_bubble_map) {
            EXPECT_FALSE(bubble->m_checked) << c.what;
            EXPECT_FALSE(bubble->m_counted) << c.what;
        }
    }
}

TEST_F(MatchLevelTest, PopDelayGrowsWithTheDistanceFromTheShot) {
    load("2,4,0,0\n2,3,0,0\n2,2,0,0\n0,10,0,0\n");
    ge::Shared<Bubble> b4 = at(4, 0), b3 = at(3, 0), b2 = at(2, 0);
    ge::Shared<Bubble> shot = launchUp(RED, 5 * d());
    for (int frame = 0; frame < 120 && ui->m_shooting; ++frame) h.tick();
    const auto delay = [](float t) { return (0.8f * t + (100 - 0.8f * t) * 0.08f / 100) * 1.5f; };
    EXPECT_NEAR(shot->m_die_delay, delay(0), 1e-5f);
    EXPECT_NEAR(b4->m_die_delay, (0.8f + 99.2f * 0.08f / 100) * 1.5f, 1e-4f) << "one cell width";
    EXPECT_NEAR(b3->m_die_delay, delay(2), 1e-4f);
    EXPECT_NEAR(b2->m_die_delay, delay(3), 1e-4f);
    for (Bubble* b : {shot.get(), b4.get(), b3.get(), b2.get()}) EXPECT_EQ(b->m_pop_num, 4);
    // The view scroll waits for the farthest pop and its label.
    EXPECT_TRUE(played(18));
}

TEST_F(MatchLevelTest, PopDelayStopsGrowingAt80CellWidths) {
    load("2,4,0,0\n2,3,0,0\n0,10,0,0\n");
    // A group member far away from its cell (moved by some effect).
    ge::Shared<Bubble> far = at(4, 0);
    far->setPosition(far->position() + Pt2{0, -200 * d()});
    fireUp(RED, 5 * d());
    ASSERT_EQ(ui->m_same_vt.size(), 3u);
    EXPECT_NEAR(far->m_die_delay, (64 + 36 * 0.08f / 100) * 1.5f, 1e-3f);
}

TEST_F(MatchLevelTest, RainbowSpreadsIntoEveryColourItTouchesAndThenByColour) {
    // The rainbow settles in (4, 1) under (4, 0) red and (5, 0) blue; the reds and blues
    // joined to those pop with it, the green does not; neither does the black bubble at
    // (5, 1) beside the shot (codes above 5) nor the ceiling.
    load("2,3,0,0\n2,4,0,0\n0,5,0,0\n0,6,0,0\n1,8,0,0\n55,5,1,0\n1,10,0,0\n");
    ge::Shared<Bubble> black = at(5, 1);
    ge::Shared<Bubble> green = at(8, 0);
    ge::Shared<Bubble> shot = launchUp(RAINBOW, (4 + kHalf) * d());
    for (int frame = 0; frame < 120 && ui->m_shooting; ++frame) h.tick();
    Cells popped;
    for (const ge::Shared<Bubble>& b : ui->m_same_vt) popped.insert(GameUI::cellOf(*b));
    EXPECT_EQ(popped, (Cells{{3, 0}, {4, 0}, {5, 0}, {6, 0}, {4, 1}}));
    EXPECT_EQ(green->m_life, 1);
    EXPECT_EQ(at(8, 0), green.get());
    EXPECT_TRUE(played(19)) << "a group of five";
    EXPECT_EQ(black->m_life, 0) << "it lost its hold and fell";
    EXPECT_EQ(ui->m_score, 5 + 15 + 25 + 35 + 45);
}

TEST_F(MatchLevelTest, RainbowPopsWithASingleNeighbour) {
    load("3,5,0,0\n0,10,0,0\n");
    ge::Shared<Bubble> yellow = at(5, 0);
    ge::Shared<Bubble> shot = fireUp(RAINBOW, (4 + kHalf) * d());
    EXPECT_EQ(ui->m_same_vt.size(), 2u);
    EXPECT_EQ(yellow->m_life, 0);
    EXPECT_EQ(at(5, 0), nullptr);
    EXPECT_EQ(at(4, 1), nullptr);
    EXPECT_TRUE(played(17)) << "a pair sounds like no pop";
}

TEST_F(MatchLevelTest, CloudedBubblePopsButDoesNotPassTheMatchOn) {
    // Row 0: red (1, 0), clouded red (2, 0), red (3, 0). The shot settles in (3, 1), under
    // (3, 0) only. The cloud is two cells away from the shot, so it stays on until the pop.
    load("2,1,0,0\n2,2,0,1\n2,3,0,0\n0,10,0,0\n");
    ge::Shared<Bubble> cloudy = at(2, 0);
    ASSERT_NE(cloudy, nullptr);
    cloudy->m_type = RED;  // a clouded bubble takes a random colour
    ASSERT_NE(cloudy->childByName("yun"), nullptr);
    ge::Shared<Bubble> far = at(1, 0);
    ge::Shared<Bubble> shot = launchUp(RED, (3 + kHalf) * d());
    for (int frame = 0; frame < 120 && ui->m_shooting; ++frame) h.tick();
    Cells popped;
    for (const ge::Shared<Bubble>& b : ui->m_same_vt) popped.insert(GameUI::cellOf(*b));
    EXPECT_EQ(popped, (Cells{{3, 1}, {3, 0}, {2, 0}}));
    EXPECT_EQ(cloudy->m_life, 0);
    EXPECT_EQ(at(1, 0), far.get());
    EXPECT_EQ(far->m_life, 1);
}

TEST_F(MatchLevelTest, CloudOfTheShotsNeighbourIsBlownAwayBeforeTheMatch) {
    // The same row, but the clouded red is now beside the shot: it loses its cloud on the
    // landing and passes the match on to (1, 0).
    load("2,1,0,0\n2,2,0,1\n0,10,0,0\n");
    ge::Shared<Bubble> cloudy = at(2, 0);
    cloudy->m_type = RED;
    fireUp(RED, (2 + kHalf) * d());
    EXPECT_EQ(cloudy->childByName("yun"), nullptr);
    EXPECT_EQ(ui->m_same_vt.size(), 3u);
    EXPECT_EQ(at(1, 0), nullptr);
}

TEST_F(MatchLevelTest, TouchedBubbleWithoutAFreeCellLetsTheShotFlyOn) {
    // Rows 0 and 1 full: (5, 0) has no free neighbour. Were it the only bubble the shot
    // could touch, the shot must not settle on it (there is no cell to take).
    std::string board;
    for (int col = 0; col < 11; ++col) board += std::to_string(col % 2) + "," + std::to_string(col) + ",0,0\n";
    for (int col = 0; col < 10; ++col) board += std::to_string(col % 2) + "," + std::to_string(col) + ",1,0\n";
    load(board);
    const Cells before = boardCells();
    ge::Shared<Bubble> hidden = at(5, 0);
    ge::Shared<Bubble> shot = launchUp(RED, 5 * d(), px({5, 0}).y - 20);
    ui->m_side_vt = {hidden};
    h.tick();
    EXPECT_TRUE(shot->m_flying);
    EXPECT_TRUE(ui->m_shooting);
    EXPECT_EQ(boardCells(), before);
    EXPECT_NE(shot->parent(), ui->m_bubble_layer.get());
}
