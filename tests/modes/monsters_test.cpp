// The three-eyed monster wakes before play in every mode when its row is in view (on a
// wheel always), and an awake one adds bubbles every third ordinary shot.

#include "modes_fixture.h"

namespace {

class MonsterTest : public ModeLevelTest {};

TEST_F(MonsterTest, WakesBeforePlayInEveryModeWhenInView) {
    // A column down to row 9 puts the deepest row at 9: row 0 is then out of view, row 5 in.
    std::string column;
    for (int r = 0; r <= 9; ++r) column += line(r % 2 == 0 ? BLUE : GREEN, 5, r);
    std::string boss;
    for (Cell c : std::vector<Cell>{{8, 7}, {8, 6}, {9, 6}, {7, 7}, {9, 7}, {8, 8}, {9, 8}})
        boss += line(ANIMAL, c.first, c.second);
    struct Case {
        const char* what;
        std::string header;
        std::string board;
        std::vector<std::pair<Cell, bool>> awake;
    } cases[] = {
        {"classic",
         "0,10,3,11,1000,2000,3000,0,0",
         column + line(THREE_EYE, 4, 0) + line(THREE_EYE, 4, 5),
         {{{4, 0}, false}, {{4, 5}, true}}},
        {"save",
         "1,10,3,1,1000,2000,3000,0,0",
         column + line(ANIMAL, 5, 10) + line(THREE_EYE, 4, 0) + line(THREE_EYE, 4, 5),
         {{{4, 0}, false}, {{4, 5}, true}}},
        {"hit",
         "3,10,3,1,1000,2000,3000,0,0",
         column + boss + line(THREE_EYE, 4, 0) + line(THREE_EYE, 4, 5),
         {{{4, 0}, false}, {{4, 5}, true}}},
        {"wheel",
         "2,10,3,1,1000,2000,3000,5,8",
         line(HUB, 5, 8) + line(THREE_EYE, 6, 8) + line(BLUE, 4, 8) + line(THREE_EYE, 5, 1) +
             line(GREEN, 5, 2) + line(BLUE, 5, 3) + line(GREEN, 5, 4) + line(BLUE, 5, 5) +
             line(GREEN, 5, 6) + line(BLUE, 5, 7),
         {{{1, 0}, true}, {{0, -7}, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.header, c.board);
        for (const auto& [cell, awake] : c.awake) {
            Bubble* eye = at(cell.first, cell.second);
            ASSERT_NE(eye, nullptr) << cell.first << "," << cell.second;
            ASSERT_EQ(eye->m_type, THREE_EYE);
            EXPECT_EQ(eye->m_active, awake) << cell.first << "," << cell.second;
        }
    }
}

TEST_F(MonsterTest, AwakeMonsterAddsThreeBubblesEveryThirdShotInASaveLevel) {
    std::string board;
    for (int c = 0; c < 11; ++c) board += line(c % 3, c, 0);
    board += line(THREE_EYE, 4, 1) + line(GREEN, 8, 1) + line(ANIMAL, 8, 2);
    load("1,10,3,1,1000,2000,3000,0,0", board);
    Bubble* eye = at(4, 1);
    ASSERT_TRUE(eye && eye->m_active);
    const std::size_t before = ui->m_bubble_map.size();
    // Violet is not on the board, and the three shots land apart: nothing pops.
    const float xs[] = {1.0f, 6.5f, 9.5f};
    for (int shot = 1; shot <= 3; ++shot) {
        SCOPED_TRACE(shot);
        fireUp(VIOLET, xs[shot - 1] * d());
        h.seconds(1);
        EXPECT_EQ(eye->m_eye_count, shot % 3);
    }
    EXPECT_EQ(ui->m_bubble_map.size(), before + 3 + 3) << "three shots and three added bubbles";
}

}  // namespace
