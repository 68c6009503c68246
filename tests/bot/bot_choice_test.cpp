// The bot's prediction: the match and hang searches on a copy of the board, the scores,
// and the direction it takes on a real level.

#include <algorithm>
#include <tuple>

#include "board/algorithm.h"
#include "board/bubble_codes.h"
#include "bot_fixture.h"
#include "game/bot/bot_cells.h"

namespace {

using Cell = Bot::Cell;

/// The ceiling row and the given (column, row, type) bubbles.
Bot::Cells board(const std::vector<std::tuple<int, int, int>>& bubbles) {
    Bot::Cells cells;
    for (int c = 0; c < 11; ++c) cells[{c, -1}] = ROOF;
    for (auto [c, r, t] : bubbles) cells[{c, r}] = t;
    return cells;
}

std::vector<Cell> ringOne(Cell c) {
    std::vector<Cell> out;
    for (const ge::Pt2& p : Algorithm::GetRoundPosVt({static_cast<float>(c.first), static_cast<float>(c.second)}))
        out.push_back(GameUI::cellAt(p));
    return out;
}

}  // namespace

using BotPredictionTest = BotFixture;

TEST_F(BotPredictionTest, MatchAndDropOnTheBoardCopy) {
    struct Case {
        const char* name;
        std::vector<std::tuple<int, int, int>> bubbles;
        Cell landing;
        int type;
        int popped;
        int dropped;
    };
    const std::vector<Case> cases = {
        {"a pair and the shot pop", {{1, 0, RED}, {2, 0, RED}}, {3, 0}, RED, 3, 0},
        {"a single and the shot stay", {{8, 0, RED}}, {9, 0}, RED, 0, 0},
        {"another colour breaks the group", {{1, 0, RED}, {2, 0, RED}, {3, 0, BLUE}}, {4, 0}, RED, 0, 0},
        {"the whole chain pops", {{0, 0, RED}, {1, 0, RED}, {2, 0, RED}, {3, 0, RED}, {4, 0, RED}}, {5, 0}, RED, 6, 0},
        {"a rainbow takes the colour beside it", {{1, 0, BLUE}, {2, 0, BLUE}}, {3, 0}, RAINBOW, 3, 0},
        {"a lava shot matches nothing", {{1, 0, LAVA}, {2, 0, LAVA}}, {3, 0}, LAVA, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bot::Outcome o = Bot::evaluate(board(c.bubbles), c.landing, c.type, true);
        EXPECT_TRUE(o.lands);
        EXPECT_EQ(o.popped, c.popped);
        EXPECT_EQ(o.dropped, c.dropped);
    }
}

TEST_F(BotPredictionTest, WhatHangsFromThePoppedGroupFallsAndRowZeroCountsExtra) {
    // A blue bubble in row 1 held only by the row-0 bubbles above it; those are red, and
    // the shot completes their group from the side.
    const Cell blue{5, 1};
    std::vector<std::tuple<int, int, int>> bubbles{{blue.first, blue.second, BLUE}};
    std::vector<int> above;
    for (const Cell& n : ringOne(blue))
        if (n.second == 0) above.push_back(n.first);
    ASSERT_EQ(above.size(), 2u);
    for (int c : above) bubbles.emplace_back(c, 0, RED);
    const Cell landing{*std::max_element(above.begin(), above.end()) + 1, 0};

    const Bot::Outcome classic = Bot::evaluate(board(bubbles), landing, RED, true);
    EXPECT_EQ(classic.popped, 3);
    EXPECT_EQ(classic.dropped, 1);
    EXPECT_EQ(classic.rowZero, 2);  // the two reds of row 0; the shot's own cell was empty
    const Bot::Outcome other = Bot::evaluate(board(bubbles), landing, RED, false);
    EXPECT_GT(classic.score, other.score);

    // The same shot of the other colour pops nothing and scores below any pop.
    const Bot::Outcome miss = Bot::evaluate(board(bubbles), landing, GREEN, true);
    EXPECT_EQ(miss.popped, 0);
    EXPECT_LT(miss.score, other.score);
}

TEST_F(BotPredictionTest, HangingFindsIslandsOnly) {
    // (3,0) hangs from the ceiling; (3,4) and (4,4) touch nothing that does.
    const std::vector<Cell> loose = Bot::hanging(board({{3, 0, RED}, {3, 4, BLUE}, {4, 4, RED}}));
    EXPECT_EQ(loose, (std::vector<Cell>{{3, 4}, {4, 4}}));
    EXPECT_TRUE(Bot::hanging(board({{3, 0, RED}})).empty());
}

TEST_F(BotPredictionTest, TheRingOnTheIntegersIsTheBoardsRing) {
    // Both row parities, both wall columns, both row shifts of the level, the wheel's full
    // rings, and cells too far out for a float to hold their neighbours exactly.
    DataManager* data = DataManager::getInstance();
    const int shift = data->getbubbleposPY(), mode = data->m_mode;
    const std::vector<Cell> cells = {{0, 0},  {0, 1},  {9, 0},        {9, 1},        {10, 0},
                                     {10, 1}, {5, -1}, {4, -7},       {3, 250},      {16777215, 3},
                                     {2, -16777217}, {-40000000, 9}, {7, 2147483000}};
    for (int wheel = 0; wheel < 2; ++wheel) {
        for (int py = 0; py < 2; ++py) {
            data->m_mode = wheel ? MODE_WHEEL : MODE_CLASSIC;
            data->setbubbleposPY(py);
            for (const Cell& c : cells) {
                SCOPED_TRACE(testing::Message() << "wheel " << wheel << " shift " << py << " cell " << c.first
                                                << "," << c.second);
                const bot_cells::Ring ring = bot_cells::ringOne(c);
                EXPECT_EQ(std::vector<Cell>(ring.begin(), ring.end()), ringOne(c));
            }
        }
    }
    data->m_mode = mode;
    data->setbubbleposPY(shift);
}

TEST_F(BotPredictionTest, SearchesGiveTheSameOnBoardsTooWideForTheGrid) {
    // A bubble far down the rows makes the board too wide to lay out on a grid: the
    // searches then walk the board itself and must find what they find on the compact one.
    const std::vector<std::tuple<int, int, int>> bubbles = {
        {1, 0, RED}, {2, 0, RED}, {2, 1, RED}, {3, 1, BLUE}, {3, 2, RED}, {4, 3, GREEN}, {6, 4, RED}};
    Bot::Cells compact = board(bubbles);
    Bot::Cells wide = compact;
    wide[{5, 900000}] = GREEN;
    compact[{3, 0}] = RED;
    wide[{3, 0}] = RED;
    EXPECT_EQ(Bot::matchGroup(wide, {3, 0}, RED), Bot::matchGroup(compact, {3, 0}, RED));
    EXPECT_EQ(Bot::matchGroup(compact, {3, 0}, RED).size(), 5u);  // (2,1) brings (3,2) in
    EXPECT_EQ(Bot::matchGroup(wide, {3, 0}, RAINBOW), Bot::matchGroup(compact, {3, 0}, RAINBOW));
    std::vector<Cell> loose = Bot::hanging(compact);
    EXPECT_EQ(loose, (std::vector<Cell>{{4, 3}, {6, 4}}));
    loose.push_back({5, 900000});
    std::sort(loose.begin(), loose.end());
    EXPECT_EQ(Bot::hanging(wide), loose);

    // The shot's outcome: the same pop, and the far bubble falls with what the pop loosens.
    compact.erase({3, 0});
    wide.erase({3, 0});
    const Bot::Outcome near = Bot::evaluate(compact, {3, 0}, RED, true);
    const Bot::Outcome far = Bot::evaluate(wide, {3, 0}, RED, true);
    EXPECT_EQ(near.popped, 5);
    EXPECT_EQ(far.popped, near.popped);
    EXPECT_EQ(far.rowZero, near.rowZero);
    EXPECT_EQ(far.sameNeighbours, near.sameNeighbours);
    EXPECT_EQ(far.dropped, near.dropped + 1);
}

TEST_F(BotPredictionTest, FanStaysBetweenTheWallLimitsAndPointsUp) {
    const std::vector<ge::Pt2> fan = Bot::fan();
    ASSERT_EQ(fan.size(), static_cast<std::size_t>(Bot::kFan));
    for (const ge::Pt2& d : fan) {
        EXPECT_NEAR(d.length(), 1.0f, 1e-5f);
        EXPECT_GT(d.y, 0.25f);
    }
    EXPECT_GT(fan.front().x, 0.9f);
    EXPECT_LT(fan.back().x, -0.9f);
}

TEST_F(BotPredictionTest, TakesTheGroupOfThreeOverASingle) {
    // A red pair on the left, a single red on the right; every shot is red.
    writeLevel(20, "0,5,1,11,100,200,300,0,0", "2,1,0,0,,,,,\n2,2,0,0,,,,,\n2,8,0,0,,,,,\n");
    ASSERT_TRUE(start(20, 4));
    ASSERT_EQ(ui->m_shoot_vt.front()->m_type, RED);

    const Bot::Choice best = Bot::choose(*ui);
    EXPECT_EQ(best.outcome.popped, 3);
    const std::vector<Cell> besideOne = ringOne({1, 0}), besideTwo = ringOne({2, 0});
    EXPECT_TRUE(std::count(besideOne.begin(), besideOne.end(), best.outcome.landing) +
                    std::count(besideTwo.begin(), besideTwo.end(), best.outcome.landing) >
                0);

    // Played through the touch path, the first shot pops the pair and the single stays.
    for (int t = 0; t < 3000 && recorder->shotsRecorded() < 2 && !bot->finished(); ++t) {
        bot->beforeTick(*ui);
        ge::App::get().tick();
    }
    const std::vector<nlohmann::ordered_json> r = records(trace.str());
    ASSERT_GE(r.size(), 2u);
    const nlohmann::ordered_json& first = r[1];
    ASSERT_EQ(first["record"], "shot");
    EXPECT_EQ(first["popped"].size(), 3u);
    for (const nlohmann::ordered_json& c : {nlohmann::ordered_json::array({1, 0}), nlohmann::ordered_json::array({2, 0})})
        EXPECT_NE(std::find(first["popped"].begin(), first["popped"].end(), c), first["popped"].end()) << c;
    bool single = false;
    for (const auto& e : first["board"]) single = single || (e[0] == 8 && e[1] == 0);
    EXPECT_TRUE(single);
}

// The fan's outcomes are those of the prediction on the board for each landing: ranking
// lays the board out once for all of them, and a landing beside the board's edge or in
// a cell the board does not reach yet is weighed as a single evaluate would.
TEST_F(BotPredictionTest, RankingWeighsEachLandingAsEvaluateDoes) {
    // Pairs and singles of three colours, a column that hangs from one bubble of row 0,
    // and bubbles against both walls.
    writeLevel(21, "0,5,1,11,100,200,300,0,0",
               "2,0,0,0,,,,,\n2,1,0,0,,,,,\n3,2,0,0,,,,,\n3,3,1,0,,,,,\n3,3,2,0,,,,,\n"
               "4,4,3,0,,,,,\n2,5,0,0,,,,,\n2,5,1,0,,,,,\n4,9,0,0,,,,,\n4,10,0,0,,,,,\n"
               "3,9,1,0,,,,,\n2,8,2,0,,,,,\n");
    ASSERT_TRUE(start(21, 4));
    Bot::Cells cells;
    for (const auto& [c, bubble] : ui->m_bubble_map) cells.emplace(c, bubble->m_type);
    int landed = 0, popped = 0, dropped = 0;
    for (const int type : {RED, YELLOW, VIOLET, BLUE}) {
        for (const Bot::Choice& choice : Bot::rank(*ui, type)) {
            if (!choice.outcome.lands) continue;
            ++landed;
            popped += choice.outcome.popped > 0;
            dropped += choice.outcome.dropped > 0;
            SCOPED_TRACE(testing::Message() << "type " << type << " at " << choice.outcome.landing.first << ","
                                            << choice.outcome.landing.second);
            const Bot::Outcome alone = Bot::evaluate(cells, choice.outcome.landing, type, true);
            EXPECT_EQ(choice.outcome.score, alone.score);
            EXPECT_EQ(choice.outcome.popped, alone.popped);
            EXPECT_EQ(choice.outcome.dropped, alone.dropped);
            EXPECT_EQ(choice.outcome.rowZero, alone.rowZero);
            EXPECT_EQ(choice.outcome.sameNeighbours, alone.sameNeighbours);
        }
    }
    // The fixture holds pops, and pops that bring bubbles down.
    EXPECT_GT(landed, 80);
    EXPECT_GT(popped, 0);
    EXPECT_GT(dropped, 0);
}
