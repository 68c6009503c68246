// Grid geometry: cell positions, row shapes, the neighbour rings and their orders,
// visibility, rotation helpers, the pot lookup and the small tests of Algorithm.

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "board/algorithm.h"
#include "board_fixture.h"
#include "engine/motion/action.h"

namespace {

using ge::Pt2;
using Cells = std::vector<Pt2>;

// Checks the grid arithmetic that the board is built on, then the actions and small lookups kept
// beside it. Most tests run a table of cases through static Algorithm functions and compare the
// results directly, while the shake, pull and curve tests run the returned action on a node and
// sample it tick by tick. Cell results depend on two values in the shared DataManager:
// bubbleposPY, which decides which rows are shifted, and the mode, which lifts the bounds for the
// wheel. Both must be set before the call they are meant to affect. The fixture resets them to 1
// and 0 for each test.
class GeometryTest : public BoardTest {
  protected:
    // Acts on the shared DataManager, so it holds for the cells computed later in the same test.
    // With 1 the odd rows are the shifted ones, with 0 the even rows.
    void setPY(int py) { DataManager::getInstance()->setbubbleposPY(py); }
    void setMode(int mode) { DataManager::getInstance()->m_mode = mode; }
};

// Drops order and duplicates so that rings can be compared as plain sets. The casts truncate,
// which is exact here because ring cells are whole numbers.
std::set<std::pair<int, int>> asSet(const Cells& cells) {
    std::set<std::pair<int, int>> out;
    for (const Pt2& c : cells) out.insert({static_cast<int>(c.x), static_cast<int>(c.y)});
    return out;
}

// Makes cells relative to the centre but keeps their order, so one expected list describes a ring
// wherever it lies.
Cells offsets(Pt2 from, const Cells& cells) {
    Cells out;
    for (const Pt2& c : cells) out.push_back(c - from);
    return out;
}

// ---------------------------------------------------------------------------------------
// Cell to pixel
// ---------------------------------------------------------------------------------------

TEST_F(GeometryTest, CellPositionsFollowTheRowShiftForBothValuesOfBubbleposPY) {
    const float d = cell();
    struct Case {
        int py;
        Pt2 cell;
        float x;  // in cells
    };
    // With 1 the odd rows sit half a cell to the right; with 0 they sit half a cell to the left,
    // while even rows stay on whole columns either way. Cell (4, 3) is therefore at 4.5 cells or
    // at 3.5.
    const Case cases[] = {
        {1, {0, 0}, 0},    {1, {0, 1}, 0.5f},  {1, {4, 2}, 4},    {1, {4, 3}, 4.5f},
        {1, {2, -1}, 2.5f}, {1, {2, -2}, 2},   {1, {2, -3}, 2.5f}, {0, {0, 0}, 0},
        {0, {0, 1}, -0.5f}, {0, {4, 3}, 3.5f}, {0, {2, -1}, 1.5f}, {0, {10, 2}, 10},
    };
    for (const Case& c : cases) {
        setPY(c.py);
        const Pt2 p = Algorithm::Enter_pos_Back_pos(c.cell);
        EXPECT_NEAR(p.x, c.x * d, 1e-3) << "py " << c.py << " cell " << c.cell.x << "," << c.cell.y;
        // Row pitch D - 7: row 0 three pixels below the layer's origin, row -1 at D - 10.
        EXPECT_NEAR(p.y, d - (d - 7) * (c.cell.y + 1) - 10, 1e-3);
    }
    setPY(1);
    // Worked out from the formula: row 0 gives d - (d - 7) - 10 = -3, and row -1 drops the middle
    // term and leaves d - 10, about 55.5. Rows grow downwards while y grows upwards.
    EXPECT_NEAR(Algorithm::Enter_pos_Back_pos({0, 0}).y, -3, 1e-3);
    EXPECT_NEAR(Algorithm::Enter_pos_Back_pos({0, -1}).y, d - 10, 1e-3);
}

TEST_F(GeometryTest, PositionWithANodeAddsTheNodesPosition) {
    ge::Shared<ge::Element> node = ge::Element::create();
    node->setPosition(100, 200);
    const Pt2 plain = Algorithm::Enter_pos_Back_pos({3, 4});
    EXPECT_EQ(Algorithm::Enter_pos_Back_pos_with_this({3, 4}, node), plain + Pt2(100, 200));
    // A null node counts as no offset rather than as an error.
    EXPECT_EQ(Algorithm::Enter_pos_Back_pos_with_this({3, 4}, nullptr), plain);
}

// ---------------------------------------------------------------------------------------
// Row shapes and bounds
// ---------------------------------------------------------------------------------------

TEST_F(GeometryTest, RowShiftAndLengthIncludingNegativeRows) {
    struct Case {
        int py;
        int row;
        bool shifted;
    };
    // Negative rows matter because in C++ -1 % 2 is -1, not 1. A parity test written as "== 1"
    // would get rows -1 and -3 wrong.
    const Case cases[] = {{1, 0, false}, {1, 1, true},  {1, -1, true}, {1, -2, false},
                          {1, -3, true}, {0, 0, true},  {0, 1, false}, {0, -1, false},
                          {0, -2, true}, {0, 10, true}, {1, 11, true}};
    for (const Case& c : cases) {
        setPY(c.py);
        EXPECT_EQ(Algorithm::isShiftedRow(c.row), c.shifted) << "py " << c.py << " row " << c.row;
        // A shifted row has one cell fewer: ten cells and the half-cell shift fit into the width
        // of eleven.
        EXPECT_EQ(Algorithm::rowLength(c.row), c.shifted ? 10 : 11);
    }
}

TEST_F(GeometryTest, OutsideTheWorld) {
    struct Case {
        int py;
        Pt2 cell;
        bool out;
    };
    // Column 10 exists in the rows of eleven and not in the shifted rows of ten, so swapping
    // bubbleposPY swaps the answer for it. Rows above 0 are outside, but there is no lower limit:
    // row 40 is still inside.
    const Case cases[] = {{1, {10, 1}, true},  {1, {10, 0}, false}, {1, {9, 1}, false},
                          {1, {0, -1}, true},  {1, {-1, 0}, true},  {1, {11, 0}, true},
                          {0, {10, 0}, true},  {0, {10, 1}, false}, {1, {5, 40}, false}};
    for (const Case& c : cases) {
        setPY(c.py);
        EXPECT_EQ(Algorithm::Check_is_outWorld(c.cell), c.out) << c.cell.x << "," << c.cell.y;
    }
    // The wheel grid has no borders, so negative cells and column 10 of a short row count as
    // inside.
    setMode(MODE_WHEEL);
    EXPECT_FALSE(Algorithm::Check_is_outWorld({-5, -5}));
    EXPECT_FALSE(Algorithm::Check_is_outWorld({10, 1}));
}

// ---------------------------------------------------------------------------------------
// Neighbour rings
// ---------------------------------------------------------------------------------------

TEST_F(GeometryTest, RingOneOrderOnBothKindsOfRow) {
    // Both orders start at the upper right and run counter-clockwise: upper right, upper left,
    // left, lower left, lower right, right. The column offsets differ because the row above a
    // shifted row lies half a cell to the left of it.
    setPY(1);
    EXPECT_EQ(offsets({4, 2}, Algorithm::GetRoundPosALLVt({4, 2})),
              (Cells{{0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 0}}));
    EXPECT_EQ(offsets({4, 3}, Algorithm::GetRoundPosALLVt({4, 3})),
              (Cells{{1, -1}, {0, -1}, {-1, 0}, {0, 1}, {1, 1}, {1, 0}}));
    // With bubbleposPY 0 the even rows are the shifted ones.
    setPY(0);
    // Row 2 now gives the list that row 3 gave before, so the choice follows the shift and not the
    // parity of the row number.
    EXPECT_EQ(offsets({4, 2}, Algorithm::GetRoundPosALLVt({4, 2})),
              (Cells{{1, -1}, {0, -1}, {-1, 0}, {0, 1}, {1, 1}, {1, 0}}));
}

// Ring one must describe real adjacency: the relation is symmetric, and the rings two
// and three are exactly the cells one more step out, each once.
TEST_F(GeometryTest, RingsDescribeTheHexagonalGridOnBothShifts) {
    for (int py : {0, 1}) {
        setPY(py);
        // Covers both row parities and rows above 0. The rings used here are not clipped to the
        // board, so the centre may lie anywhere.
        for (Pt2 a : {Pt2{4, 2}, Pt2{5, 3}, Pt2{2, -1}, Pt2{3, -4}}) {
            const Cells one = Algorithm::GetRoundPosALLVt(a);
            // Asked from the neighbour's side, which has the other shift when it lies a row up or
            // down. An error in one of the two offset tables breaks the symmetry.
            for (const Pt2& b : one) EXPECT_TRUE(Algorithm::Check_is_round(b, a)) << py;

            // The centre and ring one are excluded because the neighbours of ring one include
            // them; what remains is exactly two steps away.
            std::set<std::pair<int, int>> inner = asSet(one);
            inner.insert({static_cast<int>(a.x), static_cast<int>(a.y)});
            std::set<std::pair<int, int>> two;
            for (const Pt2& b : one)
                for (auto c : asSet(Algorithm::GetRoundPosALLVt(b)))
                    if (!inner.count(c)) two.insert(c);
            const Cells second = Algorithm::GetRoundPosSecondVt(a);
            // Ring n of a hexagonal grid has 6n cells, so 12 here and 18 for the third. The size
            // check catches a duplicate, which the set comparison alone would hide.
            EXPECT_EQ(second.size(), 12u);
            EXPECT_EQ(asSet(second), two) << "py " << py;

            // Neighbours of ring two reach back into ring one and along ring two itself, so both
            // have to be excluded to leave distance three.
            std::set<std::pair<int, int>> upToTwo = inner;
            upToTwo.insert(two.begin(), two.end());
            std::set<std::pair<int, int>> three;
            for (const Pt2& b : second)
                for (auto c : asSet(Algorithm::GetRoundPosALLVt(b)))
                    if (!upToTwo.count(c)) three.insert(c);
            const Cells third = Algorithm::GetRoundPosThirdVt(a);
            EXPECT_EQ(third.size(), 18u);
            EXPECT_EQ(asSet(third), three) << "py " << py;

            // Each ring is walked round: neighbouring entries touch, the last touches the
            // first.
            for (const Cells* ringCells : {&one, &second, &third}) {
                for (std::size_t i = 0; i < ringCells->size(); ++i) {
                    const Pt2 p = (*ringCells)[i];
                    // The modulo pairs the last entry with the first, so the closing step of the
                    // walk is tested too.
                    const Pt2 q = (*ringCells)[(i + 1) % ringCells->size()];
                    EXPECT_TRUE(Algorithm::Check_is_round(p, q)) << "py " << py << " index " << i;
                }
            }
        }
    }
}

TEST_F(GeometryTest, RingTwoAndThreeStartAboveAndTurnCounterClockwise) {
    setPY(1);
    // Entry 3 is the same place on both kinds of row, 1.5 cells to the left and one row up. From
    // (4, 2) that is column 2 at x = 2.5; from (4, 3) it is column 3 at x = 3. The offsets
    // therefore read (-2, -1) and (-1, -1).
    const Cells two = offsets({4, 2}, Algorithm::GetRoundPosSecondVt({4, 2}));
    EXPECT_EQ(two[0], Pt2(1, -2));
    EXPECT_EQ(two[3], Pt2(-2, -1));
    EXPECT_EQ(two[9], Pt2(1, 1));
    const Cells twoShifted = offsets({4, 3}, Algorithm::GetRoundPosSecondVt({4, 3}));
    EXPECT_EQ(twoShifted[3], Pt2(-1, -1));
    EXPECT_EQ(twoShifted[11], Pt2(2, -1));
    // The third ring starts three rows up and 1.5 cells to the right. From (4, 2) that is column 5
    // of a shifted row, and from (4, 3) column 6 of an unshifted one.
    const Cells three = offsets({4, 2}, Algorithm::GetRoundPosThirdVt({4, 2}));
    EXPECT_EQ(three[0], Pt2(1, -3));
    EXPECT_EQ(three[6], Pt2(-3, 0));
    EXPECT_EQ(three[17], Pt2(2, -2));
    const Cells threeShifted = offsets({4, 3}, Algorithm::GetRoundPosThirdVt({4, 3}));
    EXPECT_EQ(threeShifted[0], Pt2(2, -3));
    EXPECT_EQ(threeShifted[9], Pt2(-1, 3));
    EXPECT_EQ(threeShifted[14], Pt2(3, 1));
}

TEST_F(GeometryTest, BoundedRingOneAtTheRowEnds) {
    setPY(1);
    struct Case {
        Pt2 cell;
        Cells offsets;
    };
    // At (10, 2) three neighbours go: the right one, and the two in column 10 of the short rows
    // above and below. The ends of a short row lose just one, since the long rows beside it reach
    // further. Cell (10, -1) keeps all six, even those past the border.
    const Case cases[] = {
        {{10, 2}, {{-1, -1}, {-1, 0}, {-1, 1}}},
        {{0, 2}, {{0, -1}, {0, 1}, {1, 0}}},
        {{5, 2}, {{0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 0}}},
        {{0, 3}, {{1, -1}, {0, -1}, {0, 1}, {1, 1}, {1, 0}}},
        {{9, 3}, {{1, -1}, {0, -1}, {-1, 0}, {0, 1}, {1, 1}}},
        {{10, -1}, {{1, -1}, {0, -1}, {-1, 0}, {0, 1}, {1, 1}, {1, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(offsets(c.cell, Algorithm::GetRoundPosVt(c.cell)), c.offsets) << c.cell.x << "," << c.cell.y;

    // In wheel mode nothing is clipped, so the bounded ring equals the full one in content and
    // order.
    setMode(MODE_WHEEL);
    EXPECT_EQ(Algorithm::GetRoundPosVt({-3, -2}), Algorithm::GetRoundPosALLVt({-3, -2}));
    EXPECT_EQ(Algorithm::GetRoundPosVt({10, 2}).size(), 6u);
}

TEST_F(GeometryTest, SideCellsAreTheRowAboveWithinBounds) {
    setPY(1);
    // These are the first two entries of ring one, upper right then upper left. At the ends of a
    // long row one of them falls outside and the other is left.
    EXPECT_EQ(offsets({4, 3}, Algorithm::GetRoundPosSideVt({4, 3})), (Cells{{1, -1}, {0, -1}}));
    EXPECT_EQ(offsets({4, 2}, Algorithm::GetRoundPosSideVt({4, 2})), (Cells{{0, -1}, {-1, -1}}));
    EXPECT_EQ(offsets({10, 2}, Algorithm::GetRoundPosSideVt({10, 2})), (Cells{{-1, -1}}));
    EXPECT_EQ(offsets({0, 2}, Algorithm::GetRoundPosSideVt({0, 2})), (Cells{{0, -1}}));
    setMode(MODE_WHEEL);
    // In wheel mode the whole ring is returned, not just the row above.
    EXPECT_EQ(Algorithm::GetRoundPosSideVt({4, 2}), Algorithm::GetRoundPosALLVt({4, 2}));
}

TEST_F(GeometryTest, CheckIsRoundComparesExactly) {
    setPY(1);
    EXPECT_TRUE(Algorithm::Check_is_round({4, 2}, {3, 1}));
    // (1, -1) is a neighbour's offset from a shifted row, but row 2 is not shifted here. From (4,
    // 2) the cell (5, 1) is 1.5 columns away.
    EXPECT_FALSE(Algorithm::Check_is_round({4, 2}, {5, 1}));
    // Cell (3, 1) is a neighbour, yet a difference of 0.0001 is enough to miss it. Cells worked
    // out from pixels have to be rounded before they are passed in. A cell is not its own
    // neighbour either.
    EXPECT_FALSE(Algorithm::Check_is_round({4, 2}, {3.0f, 1.0001f}));
    EXPECT_FALSE(Algorithm::Check_is_round({4, 2}, {4, 2}));
}

// ---------------------------------------------------------------------------------------
// Visibility
// ---------------------------------------------------------------------------------------

TEST_F(GeometryTest, VisibilityBoundaries) {
    // The row is a float on purpose: 13.5 counts as above 13, so it must not be truncated before
    // the comparison. The limits are strict and lie 7, 8 and 9 rows before the deepest one.
    struct Case {
        float row;
        bool bubble, threeEye, any;
    };
    // Deepest row 20: visible rows are above 13, 12 and 11.
    const Case cases[] = {{14, true, true, true},    {13, false, true, true},
                          {13.5f, true, true, true}, {12, false, false, true},
                          {11, false, false, false}, {-1, false, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(Algorithm::Check_is_can_see_bubble({0, c.row}, 20), c.bubble) << c.row;
        EXPECT_EQ(Algorithm::Check_threeeye_can_see({0, c.row}, 20), c.threeEye) << c.row;
        EXPECT_EQ(Algorithm::Check_is_can_see({0, c.row}, 20), c.any) << c.row;
    }
    // Extreme rows compare without overflow.
    EXPECT_TRUE(Algorithm::Check_is_can_see({0, 0}, INT_MIN));
}

// ---------------------------------------------------------------------------------------
// Angles
// ---------------------------------------------------------------------------------------

TEST_F(GeometryTest, RotationHelpers) {
    struct Case {
        float angle;
        Pt2 expected;
    };
    // Angles are in degrees and turn counter-clockwise, and whole turns drop out: 450 acts like
    // 90.
    const Case cases[] = {{90, {0, 1}}, {450, {0, 1}}, {180, {-1, 0}}, {-90, {0, -1}}, {720, {1, 0}}};
    for (const Case& c : cases) {
        const Pt2 p = Algorithm::GetPosFromAngle({1, 0}, c.angle);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5) << c.angle;
        EXPECT_NEAR(p.y, c.expected.y, 1e-5) << c.angle;
    }
    // The back rotation turns the other way, so the same 90 degrees send (1, 0) to (0, -1).
    const Pt2 back = Algorithm::GetPosFromBackAngle({1, 0}, 90);
    EXPECT_NEAR(back.x, 0, 1e-5);
    EXPECT_NEAR(back.y, -1, 1e-5);
    // Into a turned frame and back out is the identity.
    const Pt2 there = Algorithm::GetPosFromAngle({30, -12}, 37);
    const Pt2 again = Algorithm::GetPosFromBackAngle(there, 37);
    EXPECT_NEAR(again.x, 30, 1e-3);
    EXPECT_NEAR(again.y, -12, 1e-3);

    // 725 loses two full turns and leaves 5. Exactly 360 stays 360 instead of becoming 0, and
    // negative angles come back unchanged, so callers cannot count on a result from 0 up to but
    // not including 360.
    EXPECT_EQ(Algorithm::keep_in_360(725), 5);
    EXPECT_EQ(Algorithm::keep_in_360(360), 360);
    EXPECT_EQ(Algorithm::keep_in_360(-30), -30);
    // So large that subtracting 360 changes nothing: still ends, within range.
    const float huge = Algorithm::keep_in_360(1e20f);
    // Near 1e20 neighbouring floats are about 9e12 apart, so a loop that subtracts 360 until the
    // value is small would not end.
    EXPECT_GE(huge, 0);
    EXPECT_LE(huge, 360);
}

// ---------------------------------------------------------------------------------------
// Pots, boosters, tutorial levels
// ---------------------------------------------------------------------------------------

TEST_F(GeometryTest, PotLookupAndScores) {
    // Six edges bound five pots. A left edge belongs to its pot, so 100 falls into pot 1, while a
    // position at or past the last edge falls back to pot 0.
    const std::vector<float> edges{0, 100, 200, 300, 400, 500};
    struct Case {
        float x;
        int pot, score;
    };
    const Case cases[] = {{50, 0, 100},   {100, 1, 500},  {150, 1, 500}, {250, 2, 1000},
                          {350, 3, 500},  {450, 4, 100},  {500, 0, 100}, {900, 0, 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(Algorithm::Check_drop_which_pat(edges, c.x), c.pot) << c.x;
        // Pots 0 and 4 both score 100, so the score alone does not tell a drop into the outer
        // right pot from the fallback to pot 0.
        EXPECT_EQ(Algorithm::Check_drop_which_pat_score(edges, c.x), c.score) << c.x;
    }
    // A short list never reads past its end.
    EXPECT_EQ(Algorithm::Check_drop_which_pat({0, 100}, 150), 0);
    EXPECT_EQ(Algorithm::Check_drop_which_pat({}, 150), 0);
    EXPECT_EQ(Algorithm::Check_drop_which_pat_score({}, 150), 100);
}

TEST_F(GeometryTest, BoosterUseNeedsStockOrGold) {
    DataManager* dm = DataManager::getInstance();
    // Stock and gold are drained first so that the refusals below do not depend on what a new
    // player starts with.
    for (int item = 0; item < 3; ++item)
        while (dm->getItem(item) > 0) dm->useItem(item, 1);
    while (dm->getGold() > 0) dm->useGold(std::min(dm->getGold(), 1000));
    EXPECT_FALSE(Algorithm::check_noMoneyUseItem(RAINBOW));
    EXPECT_FALSE(Algorithm::check_noMoneyUseItem(FIREBALL));
    // Types that are not boosters need neither stock nor gold, so they pass even when the player
    // has nothing.
    EXPECT_TRUE(Algorithm::check_noMoneyUseItem(RED));
    EXPECT_TRUE(Algorithm::check_noMoneyUseItem(LAVA));
    // 3000 gold is enough for the rainbow but not for the magic bubble, so the price depends on
    // the booster.
    dm->addGold(3000);
    EXPECT_TRUE(Algorithm::check_noMoneyUseItem(RAINBOW));
    EXPECT_FALSE(Algorithm::check_noMoneyUseItem(MAGIC));
    // One piece in stock is enough for the magic bubble, although the gold was too little just
    // before.
    dm->addItem(2, 1);
    EXPECT_TRUE(Algorithm::check_noMoneyUseItem(MAGIC));
}

TEST_F(GeometryTest, TutorialLevels) {
    for (int level : {1, 4, 11, 21}) EXPECT_TRUE(Algorithm::Check_is_guide(level));
    // Values right beside the tutorial levels are included, so a range test in place of the exact
    // levels would fail.
    for (int level : {0, 2, 5, 20, 22, -1}) EXPECT_FALSE(Algorithm::Check_is_guide(level));
}

// ---------------------------------------------------------------------------------------
// Shakes
// ---------------------------------------------------------------------------------------

// Runs a shake on a node at the origin; the farthest point reached and the end point.
std::pair<Pt2, Pt2> runShake(ge::Harness& h, ge::Element* layer, ge::Action* action) {
    ge::Shared<ge::Element> node = ge::Element::create();
    layer->addChild(node);
    node->runAction(action);
    Pt2 far;
    // 30 ticks are half a second, which has to outlast the shake: the position after the loop is
    // taken as its end point.
    for (int i = 0; i < 30; ++i) {
        h.tick();
        if (node->position().length() > far.length()) far = node->position();
    }
    return {far, node->position()};
}

TEST_F(GeometryTest, ShakesGoOutAlongTheirDirectionAndComeBack) {
    // The base distance is 720 / 150 * 1.5 = 7.2 pixels. The beHit shakes peak at twice that along
    // their direction and the Animal_Hit ones at 0.66 of it, about 4.75.
    const float unit = 720.0f / 150 * 1.5f;
    struct Case {
        int which;  // 0 beHit, 1 se_beHit, 2 Animal_Hit
        int index;
        Pt2 direction;
        float m;
    };
    // The index is a place in the neighbour ring: 2 in ring one is the left cell, so the push goes
    // to (-1, 0). Indices outside the ring, such as 6, 13 and -1, fall back to the direction (1,
    // 1).
    const Case cases[] = {
        {0, 2, {-1, 0}, 2 * unit},     {0, 0, {0.5f, 0.5f}, 2 * unit}, {0, 6, {1, 1}, 2 * unit},
        {1, 1, {0, 1}, unit},          {1, 13, {1, 1}, unit},          {2, 9, {0.66f, -0.33f}, unit * 0.66f},
        {2, -1, {1, 1}, unit * 0.66f},
    };
    for (const Case& c : cases) {
        ge::Action* shake = c.which == 0   ? Algorithm::beHit(c.index)
                            : c.which == 1 ? Algorithm::se_beHit(c.index)
                                           : Algorithm::Animal_Hit(c.index);
        auto [far, end] = runShake(*harness, layer, shake);
        const Pt2 peak = c.direction * c.m;
        // Sampled once per tick, the farthest point lies on the way to the peak, close to it.
        EXPECT_LE(far.length(), peak.length() + 1e-3) << c.which << "/" << c.index;
        // The top of the movement may fall between two ticks, so three quarters of the peak is
        // accepted.
        EXPECT_GE(far.length(), peak.length() * 0.75f) << c.which << "/" << c.index;
        // The cross product is zero when both vectors lie on one line, so this checks the
        // direction without needing the exact distance.
        EXPECT_NEAR(far.x * peak.y - far.y * peak.x, 0, 1e-2) << c.which << "/" << c.index;
        EXPECT_NEAR(end.length(), 0, 1e-3);
    }
}

TEST_F(GeometryTest, BlackHolePullByRing) {
    struct Case {
        int ring;
        float distance;
        float k;
    };
    // k is the share of the distance left at the closest point. Ring 1 at 34 pixels gives 0.79, so
    // the node comes to about 26.9 pixels from the centre. A ring 1 bubble 200 pixels away and the
    // unknown ring 7 give 1, which means no pull.
    const Case cases[] = {{1, 34, 0.4f / 10 + 0.75f}, {1, 200, 1.0f}, {2, 135, 0.9f}, {3, 101, 0.499f / 10 + 0.898f}, {7, 50, 1}};
    for (const Case& c : cases) {
        ge::Shared<ge::Element> node = ge::Element::create();
        layer->addChild(node);
        const Pt2 centre{100, 100};
        const Pt2 from{100 + c.distance, 100};
        node->setPosition(from);
        node->runAction(Algorithm::xi_beHit(c.ring, from, centre));
        // Starts at the full distance, so a case with k = 1 passes exactly when the node is not
        // drawn inwards.
        float nearest = c.distance;
        for (int i = 0; i < 40; ++i) {
            harness->tick();
            nearest = std::min(nearest, node->position().distance(centre));
        }
        EXPECT_NEAR(nearest, c.distance * c.k, 1.0) << "ring " << c.ring;
        // The pull is a there-and-back movement: the node must end where it began, or bubbles
        // would drift out of their cells.
        EXPECT_NEAR(node->position().distance(from), 0, 1e-3);
    }
}

TEST_F(GeometryTest, BezierUsesTheSecondPointWhenTheThirdIsZero) {
    ge::Shared<ge::Element> node = ge::Element::create();
    layer->addChild(node);
    // A third point of (0, 0) means that none was given, so the curve ends at the second point. As
    // a result a curve cannot be made to end at the origin this way.
    node->runAction(Algorithm::GetBezier(0.5f, {10, 10}, {200, 50}, {0, 0}));
    harness->seconds(0.6);
    EXPECT_NEAR(node->position().x, 200, 1e-3);
    EXPECT_NEAR(node->position().y, 50, 1e-3);
}

TEST_F(GeometryTest, HaloPictureAndColourByShotType) {
    // The first argument may be null when just the picture name is wanted. A shot type without a
    // case of its own, such as 42, gets the red halo.
    EXPECT_EQ(Algorithm::fasheqi_lizi_color(nullptr, 0), "aim_fx_halo_blue.png");
    EXPECT_EQ(Algorithm::fasheqi_lizi_color(nullptr, 6), "rainbow.png");
    EXPECT_EQ(Algorithm::fasheqi_lizi_color(nullptr, 8), "aim_fx_halo_magic.png");
    EXPECT_EQ(Algorithm::fasheqi_lizi_color(nullptr, 42), "aim_fx_halo_red.png");
}

}  // namespace
