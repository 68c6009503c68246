// The bot plays a level of every mode to its goal through the touch path: the level is
// won by the shot that meets the goal and not before, and every shot's record keeps the
// board equation, with the gears' moves in "moved".

#include <map>
#include <string>

#include "board_equation.h"
#include "bot_fixture.h"

namespace {

using json = nlohmann::ordered_json;

std::string line(int type, int col, int row) {
    return std::to_string(type) + "," + std::to_string(col) + "," + std::to_string(row) +
           ",0,,,,,\n";
}

/// Rows 0 .. rows-1 in four colours without long runs.
std::string rowsOf(int rows) {
    std::string out;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 11 - (r % 2); ++c) out += line((c / 2 + r + (c * r) % 3) % 4, c, r);
    return out;
}

using board_equation::occupied;
using board_equation::predicted;

struct ModeLevel {
    const char* what;
    int mode;
    std::string header;
    std::string board;
    bool mustWin;
};

void PrintTo(const ModeLevel& level, std::ostream* os) {
    *os << level.what;
}

class ModesBotTest : public BotFixture, public ::testing::WithParamInterface<ModeLevel> {};

TEST_P(ModesBotTest, BotMeetsTheGoalAndTheLevelIsWonOnlyThen) {
    const ModeLevel& level = GetParam();
    writeLevel(40, level.header, level.board);
    for (long seed : {1, 2}) {
        SCOPED_TRACE(seed);
        const std::vector<json> r = records(play(40, seed));
        ASSERT_GE(r.size(), 2u);
        const json& start = r.front();
        ASSERT_EQ(start["mode"], level.mode);
        if (level.mustWin) {
            ASSERT_TRUE(bot->won());
        }
        const int target = start["target"];
        int met = 0, moved = 0;
        json before = start["board"];
        std::size_t shots = 0;
        for (std::size_t i = 1; i < r.size() && r[i]["record"] == "shot"; ++i) {
            const json& s = r[i];
            SCOPED_TRACE("shot " + std::to_string(s["shot"].get<int>()));
            EXPECT_EQ(predicted(before, s), occupied(s["board"]));
            before = s["board"];
            moved += static_cast<int>(s["moved"].size());
            met += static_cast<int>(s["animals_freed"].size() + s["bosses_defeated"].size());
            ++shots;
            const bool last = i + 1 == r.size() || r[i + 1]["record"] != "shot";
            bool goal = met >= target;
            if (level.mode == MODE_WHEEL) goal = s["board"].size() == 1;  // the centre alone
            if (level.mode == MODE_CLASSIC) {
                int rowZero = 0;
                for (const json& e : s["board"]) rowZero += e[1] == 0 ? 1 : 0;
                goal = rowZero == 0;
            }
            if (!last) {
                EXPECT_FALSE(goal) << "the goal was met before the level's end";
            } else if (bot->won()) {
                EXPECT_TRUE(goal) << "won with the goal met";
            }
            EXPECT_EQ(s["wheel"].is_number(), level.mode == MODE_WHEEL);
        }
        EXPECT_GT(shots, 0u);
        if (level.mode == MODE_CLASSIC) {
            EXPECT_GT(moved, 0) << "the gears moved bubbles";
        }
        TearDown();
        SetUp();
        writeLevel(40, level.header, level.board);
    }
}

std::string saveBoard() {
    // A mouse under a neck at column 1, a frog under a neck of two at column 6.
    return rowsOf(3) + line(2, 1, 3) + line(53, 1, 4) + line(1, 6, 3) + line(3, 6, 4) +
           line(53, 6, 5) + line(53, 6, 6) + line(53, 7, 6);
}

std::string hitBoard() {
    std::string b = rowsOf(3);
    for (auto [c, r] :
         std::vector<std::pair<int, int>>{{5, 5}, {5, 4}, {6, 4}, {4, 5}, {6, 5}, {5, 6}, {6, 6}})
        b += line(53, c, r);
    return b + line(0, 4, 7) + line(1, 5, 7);
}

std::string wheelBoard() {
    // A disc of radius 2 around the hub, written at (5, 6) (the offsets put it at the
    // centre), and an arm to the right.
    std::string b = line(51, 5, 6);
    const std::vector<std::pair<int, int>> disc = {
        {4, 5}, {5, 5}, {4, 6}, {6, 6}, {4, 7}, {5, 7}, {3, 4}, {4, 4}, {5, 4}, {3, 5},
        {6, 5}, {3, 6}, {7, 6}, {3, 7}, {6, 7}, {3, 8}, {4, 8}, {5, 8}, {8, 6}, {9, 6}};
    int k = 0;
    for (auto [c, r] : disc) b += line(k++ % 3, c, r);
    return b;
}

std::string gearBoard() {
    std::string b;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 11 - (r % 2); ++c)
            b += line((c == 3 && r == 2) || (c == 7 && r == 3) ? 63 : (c / 2 + r) % 3, c, r);
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ModesBotTest,
    ::testing::Values(
        ModeLevel{"save", MODE_SAVE, "1,40,4,2,1000,2000,3000,0,0", saveBoard(), true},
        ModeLevel{"hit", MODE_HIT, "3,40,4,1,1000,2000,3000,0,0", hitBoard(), true},
        ModeLevel{"wheel", MODE_WHEEL, "2,40,3,1,1000,2000,3000,5,6", wheelBoard(), true},
        ModeLevel{"classic_gears", MODE_CLASSIC, "0,40,3,11,1000,2000,3000,0,0", gearBoard(),
                  false}),
    [](const ::testing::TestParamInfo<ModeLevel>& p) { return std::string(p.param.what); });

}  // namespace
