// What leaves the board after a shot: bubbles that lost their hold, the bomb's blast, the
// fire ball's path, and the erase queue; and which bubbles a shot can reach at all.

#include <algorithm>
#include <string>

#include "match_fixture.h"

namespace {

std::string line(int type, int col, int row, int attach = 0) {
    return std::to_string(type) + "," + std::to_string(col) + "," + std::to_string(row) + "," +
           std::to_string(attach) + "\n";
}

}  // namespace

TEST_F(MatchLevelTest, BoardAfterAShotIsTheBoardBeforePlusTheShotLessPoppedAndDropped) {
    // Reds (3, 0) and (4, 0) pop with the shot in (5, 0). Blue (3, 1) hangs only from them
    // and falls in the same turn; blue (1, 1) also hangs from green (1, 0) and stays; blue
    // (8, 2) hangs from nothing but a hub and stays.
    load(line(RED, 3, 0) + line(RED, 4, 0) + line(BLUE, 3, 1) + line(GREEN, 1, 0) + line(BLUE, 1, 1) +
         line(HUB, 8, 3) + line(BLUE, 8, 2) + line(GREEN, 10, 0));
    const Cells before = boardCells();
    ge::Shared<Bubble> loose = at(3, 1);
    ASSERT_NE(loose, nullptr);
    ASSERT_NE(at(8, 2), nullptr) << "the hub holds it from the start";

    ge::Shared<Bubble> shot = fireUp(RED, 5 * d());

    Cells expected = before;
    expected.insert({5, 0});
    for (Cell gone : {Cell{5, 0}, Cell{4, 0}, Cell{3, 0}, Cell{3, 1}}) expected.erase(gone);
    EXPECT_EQ(boardCells(), expected);
    EXPECT_EQ(loose->m_life, 0) << "the loose bubble fell";
    EXPECT_EQ(shot->m_life, 0);
    for (const auto& [cell, bubble] : ui->m_bubble_map) {
        EXPECT_FALSE(bubble->m_queued);
        EXPECT_FALSE(bubble->m_reached);
    }
    EXPECT_TRUE(ui->m_erasr_vt.empty());
    EXPECT_TRUE(ui->m_popped);
}

TEST_F(MatchLevelTest, BombBesideTheLandingShotBlowsUpItsRingButNotLavaOrTheCeiling) {
    // The shot settles in (5, 0) beside the bomb at (4, 0). The bomb's ring: the ceiling,
    // blue (3, 0), lava (3, 1) (held by green (2, 1) and (2, 0)) and the shot itself.
    load(line(BOMB, 4, 0) + line(BLUE, 3, 0) + line(LAVA, 3, 1) + line(GREEN, 2, 0) + line(GREEN, 2, 1) +
         line(GREEN, 10, 0));
    ge::Shared<Bubble> blue = at(3, 0), lava = at(3, 1), bomb = at(4, 0);
    ge::Shared<Bubble> shot = fireUp(RED, 5 * d());

    EXPECT_TRUE(played(58));
    EXPECT_EQ(bomb->m_life, 0);
    EXPECT_EQ(blue->m_life, 0);
    EXPECT_EQ(shot->m_life, 0) << "the bomb ends the shot";
    for (Cell gone : {Cell{4, 0}, Cell{3, 0}, Cell{5, 0}}) EXPECT_EQ(at(gone.first, gone.second), nullptr);
    EXPECT_EQ(at(3, 1), lava.get());
    EXPECT_EQ(lava->m_life, 1);
    for (int col = -1; col <= 11; ++col) {
        ASSERT_NE(at(col, -1), nullptr) << col;
        EXPECT_EQ(at(col, -1)->m_type, ROOF);
    }
    EXPECT_EQ(ui->m_score, 5 + 5) << "(combo + 1) x 5 for the blue and the shot";
}

TEST_F(MatchLevelTest, FireBallBurnsOneBubblePerFrameAndStopsAtTheCeiling) {
    // Reds (4, 1) and (5, 1) lie on both sides of the fire ball's path, so both come into
    // reach in the same frame; the greens of row 0 are out of its reach.
    load(line(GREEN, 4, 0) + line(GREEN, 6, 0) + line(RED, 4, 1) + line(RED, 5, 1) + line(GREEN, 10, 0));
    ge::Shared<Bubble> left = at(4, 1), right = at(5, 1);
    ge::Shared<Bubble> fire = launchUp(FIREBALL, 5 * d());
    fire->m_step_count = 30;  // a fire ball's own flight speed
    ASSERT_EQ(fire->m_life, 2);

    int frames = 0;
    bool bothInOneFrame = false;
    for (; frames < 120 && ui->m_shooting; ++frames) {
        const bool l = left->m_burning, r = right->m_burning;
        h.tick();
        const int burnt = (left->m_burning && !l ? 1 : 0) + (right->m_burning && !r ? 1 : 0);
        EXPECT_LE(burnt, 1) << "frame " << frames;
        bothInOneFrame = bothInOneFrame || burnt > 1;
    }
    EXPECT_FALSE(ui->m_shooting) << "the ceiling ended it";
    EXPECT_FALSE(bothInOneFrame);
    EXPECT_TRUE(left->m_burning);
    EXPECT_TRUE(right->m_burning);
    EXPECT_EQ(at(4, 1), nullptr);
    EXPECT_EQ(at(5, 1), nullptr);
    ASSERT_NE(at(4, 0), nullptr);
    ASSERT_NE(at(6, 0), nullptr);
    EXPECT_EQ(at(4, 0)->m_life, 1);
    EXPECT_EQ(at(6, 0)->m_life, 1);
    EXPECT_EQ(fire->m_life, 0);
    EXPECT_NE(ui->m_shoot_vt.front(), fire);
    for (int col = -1; col <= 11; ++col) EXPECT_NE(at(col, -1), nullptr) << col;
}

TEST_F(MatchLevelTest, DroppedBubbleGoesWhereItsTypeSends) {
    load(line(GREEN, 10, 0));
    struct Case {
        const char* what;
        int type;
        int attach;
        const GameUI::BubbleList GameUI::*list;  // where it ends, or null
    } cases[] = {
        {"a colour falls into the pots", BLUE, ATTACH_NONE, &GameUI::m_fall_vt},
        {"a bat carries its bubble while the level runs", BLUE, ATTACH_BAT, &GameUI::m_batBall_vt},
        {"a caged animal's cell stays for the rescue rules", ANIMAL, ATTACH_NONE, &GameUI::m_animalPop_vt},
        {"a black hole only dies", BLACK_HOLE, ATTACH_NONE, nullptr},
    };
    for (const Case& c : cases) {
        ui->m_fall_vt.clear();
        ui->m_batBall_vt.clear();
        ui->m_animalPop_vt.clear();
        ge::Shared<Bubble> b = Bubble::create(BallData(c.type, c.attach, 2, 3));
        ui->m_bubble_layer->addChild(b);
        ui->dropBall(b);
        for (const GameUI::BubbleList GameUI::*list :
             {&GameUI::m_fall_vt, &GameUI::m_batBall_vt, &GameUI::m_animalPop_vt}) {
            const GameUI::BubbleList& l = (*ui).*list;
            const bool inIt = !l.empty() && l.back() == b;
            EXPECT_EQ(inIt, list == c.list) << c.what;
        }
        if (c.type == BLACK_HOLE) {
            EXPECT_EQ(b->m_life, 0) << c.what;
        }
    }
}

TEST_F(MatchLevelTest, EraseQueueRemovesOnlyTheBubbleThatWasQueued) {
    load(line(GREEN, 2, 0) + line(GREEN, 10, 0));
    ge::Shared<Bubble> first = at(2, 0);
    ui->queueErase(first);
    // Another bubble took the cell meanwhile: it stays.
    ge::Shared<Bubble> other = Bubble::create(BallData(BLUE, ATTACH_NONE, 2, 0));
    ui->m_bubble_layer->addChild(other);
    ui->m_bubble_map[{2, 0}] = other;
    ui->m_popped = ui->m_erased = false;
    ui->Check_m_erasr_vt();
    EXPECT_EQ(at(2, 0), other.get());
    EXPECT_TRUE(ui->m_erasr_vt.empty());
    EXPECT_TRUE(ui->m_erased);

    ui->queueErase(other);
    ui->Check_m_erasr_vt();
    EXPECT_EQ(at(2, 0), nullptr);
}

TEST_F(MatchLevelTest, OnlyBubblesBorderingTheOpenSpaceBelowAreExposed) {
    // Rows 0 and 1 full but for a closed pocket at (5, 1); row 2 full but for (0, 2), an
    // opening that reaches (0, 1). Row 1 is shifted (10 cells), rows 0 and 2 have 11.
    std::string board;
    for (int col = 0; col < 11; ++col) board += line(col % 2, col, 0);
    for (int col = 0; col < 10; ++col)
        if (col != 5) board += line((col + 1) % 2, col, 1);
    for (int col = 1; col < 11; ++col) board += line(col % 2, col, 2);
    load(board);
    ui->Check_Side_Vt();

    Cells exposed;
    for (const ge::Shared<Bubble>& b : ui->m_side_vt) exposed.insert(GameUI::cellOf(*b));
    Cells expected{{0, 1}};
    for (int col = 1; col < 11; ++col) expected.insert({col, 2});
    EXPECT_EQ(exposed, expected);
    for (const auto& [cell, bubble] : ui->m_bubble_map) EXPECT_TRUE(bubble->m_side_mark);
}

TEST_F(MatchLevelTest, RowClearPopsColoursDropsItemsAndLeavesTheHub) {
    load(line(GREEN, 2, 0) + line(GREEN, 3, 0) + line(GREEN, 4, 0) + line(GREEN, 5, 0) + line(BLUE, 2, 1) +
         line(GREEN, 3, 1) + line(ADD_THREE, 4, 1) + line(HUB, 6, 1));
    ge::Shared<Bubble> blue = at(2, 1), green = at(3, 1), extra = at(4, 1), hub = at(6, 1);
    ASSERT_TRUE(blue && green && extra && hub);
    ui->m_fall_vt.clear();
    ui->clearOneFloor(1, false);

    for (Bubble* b : {blue.get(), green.get()}) {
        EXPECT_EQ(b->m_life, 0);
        EXPECT_FLOAT_EQ(b->m_die_delay, 1.4f);
    }
    EXPECT_EQ(extra->m_life, 0);
    EXPECT_NE(std::find(ui->m_fall_vt.begin(), ui->m_fall_vt.end(), extra), ui->m_fall_vt.end())
        << "an item falls instead of popping";
    EXPECT_EQ(ui->m_score, 2 * 5) << "(combo + 1) x 5 for each popped bubble";
    Cells row1;
    for (const auto& [cell, bubble] : ui->m_bubble_map)
        if (cell.second == 1) row1.insert(cell);
    EXPECT_EQ(row1, (Cells{{6, 1}}));
    EXPECT_EQ(hub->m_life, 1);
    for (int col = 2; col <= 5; ++col) EXPECT_NE(at(col, 0), nullptr) << col;
}

TEST_F(MatchLevelTest, WinningDropTakesTheWholeBoardButTheCeiling) {
    load(line(GREEN, 2, 0) + line(BLUE, 3, 0) + line(GREEN, 2, 1) + line(BLUE, 2, 2) + line(GREEN, 10, 0));
    GameUI::BubbleList all;
    for (const auto& [cell, bubble] : ui->m_bubble_map)
        if (cell.second >= 0) all.push_back(bubble);
    ui->dropOneFloor(0);
    Cells left = boardCells();
    Cells ceiling;
    for (int col = -1; col <= 11; ++col) ceiling.insert({col, -1});
    EXPECT_EQ(left, ceiling);
    for (const ge::Shared<Bubble>& b : all) EXPECT_EQ(b->m_life, 0);
}
