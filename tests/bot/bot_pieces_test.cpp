// The bot's play of single pieces: pops of its own bubbles, building on row 0, the swap
// of the launcher's bubbles, black holes, where a shot settles, and bosses whose colour
// the launcher does not offer.

#include <algorithm>
#include <set>
#include <tuple>

#include "board/algorithm.h"
#include "board/bubble.h"
#include "board/bubble_codes.h"
#include "bot_fixture.h"
#include "game/modes/boss_mode.h"

namespace {

using Cell = Bot::Cell;

Bot::Cells board(const std::vector<std::tuple<int, int, int>>& bubbles) {
    Bot::Cells cells;
    for (int c = -1; c < 12; ++c) cells[{c, -1}] = ROOF;
    for (auto [c, r, t] : bubbles) cells[{c, r}] = t;
    return cells;
}

}  // namespace

class BotPiecesTest : public BotFixture {
  protected:
    void tick(int ticks) {
        for (int t = 0; t < ticks && !bot->finished(); ++t) {
            bot->beforeTick(*ui);
            ge::App::get().tick();
        }
    }
};

TEST_F(BotPiecesTest, APopOfItsOwnBubblesAloneGainsNothing) {
    // Two reds in rows 1 and 2 hang from two blues of row 0; a red shot at (5, 2) joins
    // both. Whose bubbles the reds are decides what the pop is worth.
    const Cell landing{5, 2};
    const auto plain = board({{4, 0, BLUE}, {5, 0, BLUE}, {4, 1, RED}, {4, 2, RED}});
    const auto hanger = board({{4, 0, BLUE}, {5, 0, BLUE}, {4, 1, RED}, {4, 2, RED}, {4, 3, GREEN}});
    ASSERT_EQ(Bot::evaluate(plain, landing, RED, true).popped, 3);
    const float pop = Bot::evaluate(plain, landing, RED, true).score;
    const float build = Bot::evaluate(plain, landing, GREEN, true).score;
    struct Case {
        const char* name;
        const Bot::Cells& cells;
        std::set<Cell> own;
        bool countsAsPop;
    };
    const std::vector<Case> cases = {
        {"nothing of its own", plain, {}, true},
        {"one of the two its own", plain, {{4, 1}}, true},
        {"both its own", plain, {{4, 1}, {4, 2}}, false},
        {"both its own, but a bubble hangs under them", hanger, {{4, 1}, {4, 2}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bot::Outcome o = Bot::evaluate(c.cells, landing, RED, true, &c.own);
        EXPECT_EQ(o.popped, 3);
        if (c.countsAsPop) {
            EXPECT_GE(o.score, pop);
        } else {
            EXPECT_LT(o.score, pop / 2);
            EXPECT_GT(o.score, build);  // still a shot beside two of its colour
        }
    }
}

TEST_F(BotPiecesTest, JoiningARowZeroBubbleOfItsColourCountsExtra) {
    // The same single red neighbour, once in row 0 and once in row 1 (under a blue).
    const Bot::Outcome top = Bot::evaluate(board({{5, 0, RED}}), {5, 1}, RED, true);
    const Bot::Outcome lower = Bot::evaluate(board({{5, 0, BLUE}, {6, 0, BLUE}, {5, 1, RED}}), {5, 2}, RED, true);
    EXPECT_EQ(top.popped + lower.popped, 0);
    EXPECT_EQ(top.sameNeighbours, lower.sameNeighbours);
    EXPECT_GT(top.score, lower.score + 2);
    // Outside classic mode row 0 is no goal.
    EXPECT_LT(Bot::evaluate(board({{5, 0, RED}}), {5, 1}, RED, false).score, top.score);
}

TEST_F(BotPiecesTest, SwapsTheNextBubbleToTheFrontWhenItPopsAndFiresIt) {
    // A red pair at the ceiling and a green pair far from it; the launcher holds a blue
    // and a red behind it.
    writeLevel(20, "0,6,3,11,100,200,300,0,0",
               "2,1,0,0,,,,,\n2,2,0,0,,,,,\n1,8,0,0,,,,,\n1,9,0,0,,,,,\n0,5,0,0,,,,,\n");
    ASSERT_TRUE(start(20, 4));
    ASSERT_GE(ui->m_shoot_vt.size(), 3u);
    struct Case {
        int front, next;
        bool swap;
    };
    for (const Case& c : {Case{BLUE, RED, true}, Case{RED, BLUE, false}, Case{RED, RED, false}}) {
        ui->m_shoot_vt[0]->change_type(c.front);
        ui->m_shoot_vt[1]->change_type(c.next);
        EXPECT_EQ(Bot::swapWorthIt(*ui), c.swap) << c.front << " before " << c.next;
    }
    ui->m_shoot_vt[0]->change_type(BLUE);
    ui->m_shoot_vt[1]->change_type(RED);
    ui->m_shoot_vt[2]->change_type(BLUE);

    // Played: a tap on the next bubble swaps them, and the red is fired at the pair.
    for (int t = 0; t < 600 && recorder->shotsRecorded() < 1 && !bot->finished(); ++t) tick(1);
    tick(200);
    const std::vector<nlohmann::ordered_json> r = records(trace.str());
    ASSERT_GE(r.size(), 2u);
    EXPECT_EQ(r[1]["bubble"], RED);
    EXPECT_EQ(r[1]["popped"].size(), 3u);
}

TEST_F(BotPiecesTest, ABlackHoleSwallowsTheShotUntilItsLastLife) {
    // A red hangs from the hole alone; a blue stands apart.
    writeLevel(20, "0,6,2,11,100,200,300,0,0", "54,5,0,0,,,,,\n2,5,1,0,,,,,\n0,1,0,0,,,,,\n");
    ASSERT_TRUE(start(20, 4));
    Bubble& hole = *ui->m_bubble_map.at({5, 0});
    ASSERT_EQ(hole.m_type, BLACK_HOLE);
    struct Case {
        int life, type;
        int popped, dropped;
    };
    for (const Case& c : {Case{3, RED, 0, 0}, Case{2, RED, 0, 0}, Case{1, RED, 1, 1}, Case{3, RAINBOW, 1, 1}}) {
        SCOPED_TRACE(c.life);
        hole.m_life = c.life;
        const Bot::Outcome o = Bot::swallowed(*ui, hole, c.type);
        EXPECT_TRUE(o.lands);
        EXPECT_EQ(o.popped, c.popped);
        EXPECT_EQ(o.dropped, c.dropped);
        if (c.popped == 0) {
            EXPECT_LT(o.score, 0);    // worse than any shot that lands on the board
            EXPECT_GT(o.score, -100);  // better than one that touches nothing
        }
    }
    hole.m_life = 3;
}

TEST_F(BotPiecesTest, TheSettlePointLiesBackAlongTheFlightFromWhereItMeetsTheBubble) {
    writeLevel(20, "0,6,2,11,100,200,300,0,0", "0,5,0,0,,,,,\n");
    ASSERT_TRUE(start(20, 4));
    const float r = ui->m_hit_distance;
    const ge::Pt2 start{300, 400};
    // Straight up at a bubble right above: the contact is r under its centre.
    const ge::Pt2 up = Bot::settlePoint(*ui, start, {0, 1}, 0, {300, 900});
    EXPECT_NEAR(up.x, 300, 1e-3);
    EXPECT_LT(up.y, 900 - r);
    EXPECT_GT(up.y, 900 - r - 40);
    // A bank shot off the right wall comes back along the mirrored direction.
    const ge::Pt2 d = ge::Pt2{1, 1}.normalized();
    const float wall = ui->m_width - ui->m_width / 22;
    const ge::Pt2 bounce{wall, start.y + (wall - start.x)};
    const ge::Pt2 target = bounce + ge::Pt2{-1, 1}.normalized() * 200;
    const ge::Pt2 banked = Bot::settlePoint(*ui, start, d, 1, target);
    const ge::Pt2 along = banked - bounce;
    EXPECT_NEAR(along.x, -along.y, 1e-2);  // on the line back from the wall
    EXPECT_LT((target - banked).length(), 200);
    EXPECT_GT((target - banked).length(), r);
}

TEST_F(BotPiecesTest, StrikesAColouredBossOnlyWhenTheLauncherLacksItsColour) {
    // One boss (seven cells around (5, 2)) under a row of blues, three colours in play.
    std::string bubbles;
    for (int c = 0; c < 11; ++c) bubbles += "0," + std::to_string(c) + ",0,0,,,,,\n";
    for (const Cell& cell : std::vector<Cell>{{5, 2}, {4, 1}, {5, 1}, {4, 2}, {6, 2}, {4, 3}, {5, 3}})
        bubbles += "53," + std::to_string(cell.first) + "," + std::to_string(cell.second) + ",0,,,,,\n";
    writeLevel(20, "3,9,3,1,100,200,300,0,0", bubbles);
    ASSERT_TRUE(start(20, 4));
    ASSERT_TRUE(ui->m_bossMode);
    ASSERT_TRUE(ge::App::get().runUntil(
        [this] { return !ui->m_bossMode->bosses().empty() && ui->m_bossMode->bosses().front()->colour >= 0; }, 1200));
    const int colour = ui->m_bossMode->bosses().front()->colour;
    const int other = (colour + 1) % 3, third = (colour + 2) % 3;
    Bot::Cells cells;
    for (const auto& [cell, bubble] : ui->m_bubble_map) cells[cell] = bubble->m_type;
    const Cell landing{5, 4};  // under the boss's lowest cells
    ASSERT_EQ(cells.count(landing), 0u);
    struct Case {
        int front, next;
        bool struck;
    };
    for (const Case& c : {Case{other, third, true}, Case{other, colour, false}, Case{colour, other, false}}) {
        ui->m_shoot_vt[0]->change_type(c.front);
        ui->m_shoot_vt[1]->change_type(c.next);
        const Bot::Outcome o =
            Bot::evaluateMode(*ui, cells, {5, 3}, landing, c.front, ui->launcherPoint(), {0, 1});
        EXPECT_EQ(o.bossStruck, c.struck) << c.front << ", " << c.next << " against " << colour;
        EXPECT_EQ(o.bossesDefeated, c.front == colour ? 1 : 0);
    }
}
