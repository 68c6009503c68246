// The pack's levels of every mode: the level index (and so the map's mode pictures)
// agrees with the level files, the modes are spread through the map from the early
// levels on, and each mode level's target counts what the level holds.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "board/algorithm.h"
#include "board/bubble_codes.h"
#include "data/csv_parser.h"
#include "data/level_headers.h"
#include "engine/assets/asset_files.h"

namespace {

using Cell = std::pair<int, int>;

std::vector<Cell> ringOne(Cell c) {
    // Rows are shifted half a cell right when odd (the pack's mode levels use an even
    // row offset), negative rows by their absolute value.
    const int col = c.first, row = c.second;
    if ((row < 0 ? -row : row) % 2 == 1)
        return {{col, row - 1}, {col + 1, row - 1}, {col - 1, row},
                {col + 1, row}, {col, row + 1},     {col + 1, row + 1}};
    return {{col - 1, row - 1}, {col, row - 1},     {col - 1, row},
            {col + 1, row},     {col - 1, row + 1}, {col, row + 1}};
}

/// Sizes of the groups of ANIMAL (53) cells.
std::vector<std::size_t> groupSizes(const NormalData& level) {
    std::set<Cell> left;
    for (const BallData& b : level.balls)
        if (b.type == ANIMAL) left.insert({b.col, b.row});
    std::vector<std::size_t> out;
    while (!left.empty()) {
        std::vector<Cell> todo{*left.begin()};
        left.erase(left.begin());
        std::size_t n = 0;
        while (!todo.empty()) {
            const Cell c = todo.back();
            todo.pop_back();
            ++n;
            for (const Cell& m : ringOne(c))
                if (left.erase(m) != 0) todo.push_back(m);
        }
        out.push_back(n);
    }
    return out;
}

class PackModesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ge::AssetFiles::get().setSearchPaths({HEXBREW_ASSET_DIR});
        LevelHeaders::deleteInstance();
        LevelHeaders::readJson();
    }
    void TearDown() override {
        LevelHeaders::deleteInstance();
        ge::AssetFiles::get().setSearchPaths({});
    }
    static NormalData read(int level) {
        char name[64];
        std::snprintf(name, sizeof name, "%s/LevelData/Level_%03d.csv", HEXBREW_ASSET_DIR, level);
        // Level 1 keeps its colours as written, so reading it draws no random numbers.
        return Algorithm::GetGameData(LevelCsvParser::getInstance()->parserCsvFile(name), 1);
    }
};

TEST_F(PackModesTest, IndexAgreesWithTheFilesAndEveryModeIsSpreadThroughTheMap) {
    ASSERT_EQ(LevelHeaders::getInstance().size(), 300u);
    std::map<int, int> count;
    std::map<int, int> first;
    for (int level = 1; level <= 300; ++level) {
        SCOPED_TRACE(level);
        const NormalData data = read(level);
        EXPECT_EQ(LevelHeaders::getMode(level - 1, -1), data.mode);
        if (level >= 10) ++count[data.mode];
        if (first.count(data.mode) == 0) first[data.mode] = level;
    }
    for (int mode : {MODE_SAVE, MODE_WHEEL, MODE_HIT}) {
        SCOPED_TRACE(mode);
        EXPECT_LE(first[mode], 21) << "met among the early levels";
        EXPECT_NEAR(count[mode], 291 / 6, 6) << "about a sixth of levels 10 to 300";
    }
    // Each mode's tutorial shows on the mode's first level: the wheel's on level 4, the
    // boss's on level 21; the first save level follows the rescue tutorial of level 11.
    EXPECT_EQ(first[MODE_WHEEL], 4);
    EXPECT_EQ(first[MODE_HIT], 21);
    EXPECT_EQ(first[MODE_SAVE], 12);
    // The unlock shows, the levels played as written and the magic school's level stay
    // classic.
    for (int level : {1, 2, 5, 8, 10, 11, 15, 20, 25, 34, 35})
        EXPECT_EQ(read(level).mode, MODE_CLASSIC) << level;
}

TEST_F(PackModesTest, EachModeLevelHoldsWhatItsTargetCounts) {
    for (int level = 1; level <= 300; ++level) {
        const NormalData data = read(level);
        SCOPED_TRACE(level);
        const std::vector<std::size_t> groups = groupSizes(data);
        int hubs = 0;
        for (const BallData& b : data.balls) hubs += b.type == HUB ? 1 : 0;
        switch (data.mode) {
            case MODE_SAVE:
                EXPECT_EQ(static_cast<int>(groups.size()), data.target);
                for (std::size_t n : groups) EXPECT_TRUE(n == 1 || n == 3 || n == 7) << n;
                break;
            case MODE_HIT:
                EXPECT_EQ(static_cast<int>(groups.size()), data.target);
                for (std::size_t n : groups) EXPECT_EQ(n, 7u);
                break;
            case MODE_WHEEL: {
                ASSERT_EQ(hubs, 1);
                bool centred = false;
                for (const BallData& b : data.balls)
                    centred = centred || (b.type == HUB && b.col == 0 && b.row == 0);
                EXPECT_TRUE(centred) << "the hub at the wheel's centre";
                break;
            }
            default:
                EXPECT_TRUE(groups.empty());
                break;
        }
    }
}

}  // namespace
