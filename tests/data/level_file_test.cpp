// Level files: from the rows of a file to the level record.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "board/algorithm.h"
#include "data/csv_parser.h"
#include "data/level_limits.h"
#include "engine/core/log.h"
#include "engine/assets/asset_files.h"
#include "engine/store/key_store.h"
#include "progress/data_manager.h"
#include "progress/ud_manager.h"

namespace {

// Turns level texts and files into NormalData records and checks the header values, the bubble
// cells and the colours. The text goes through the level CSV reader, and Algorithm::GetGameData()
// takes the nine header numbers from the column names and the bubbles from the rows. Level 1 is
// the default here because its colours are not shuffled, so the types stay as written. Colour
// draws and shuffles use the global drand48 generator, so tests that compare them seed it first.
// The later tests take the DataManager route, where Readm_propslist() must load the rows before
// GetGameData(level) reads them.
NormalData build(const std::string& text, int level = 1) {
    return Algorithm::GetGameData(LevelCsvParser::getInstance()->parserCsvText(text), level);
}

// The header stands on the second line, which the CSV reader treats as column names. The line
// "type,col,row,attach" therefore becomes row 0 of the table and the bubbles start at row 1.
// Without that third line the table would be empty and the header would not be read at all.
std::string levelText(const std::string& header, const std::string& bubbles = "") {
    return "description\n" + header + "\ntype,col,row,attach\n" + bubbles;
}

// The colour test has to come before the type is used as an index: codes such as 55 also occur in
// the records and would reach past the five counters.
std::array<int, 5> colourCounts(const NormalData& data) {
    std::array<int, 5> counts{};
    for (const BallData& ball : data.balls)
        if (isColourCode(ball.type)) ++counts[static_cast<std::size_t>(ball.type)];
    return counts;
}

std::string sharedLevel(int level) {
    char name[64];
    std::snprintf(name, sizeof name, "/frozen-bubble/Level_%03d.csv", level);
    return std::string(HEXBREW_SHARED_TESTDATA) + name;
}

// The peer level set sits beside the project (../shared/testdata), not inside it: a
// clone placed elsewhere has no copy, and the tests that read it say so and skip.
#define SKIP_WITHOUT_SHARED_LEVELS()                                                          \
    if (!std::filesystem::is_regular_file(sharedLevel(1)))                                     \
    GTEST_SKIP() << "the shared level set is not there (" << HEXBREW_SHARED_TESTDATA            \
                 << "); these tests run where it is, as in CI"

// The mode is 3 and not 2 because a wheel level would replace the target with 1. Both offsets are
// 0, so the bubble keeps the column written in its line.
TEST(LevelRecord, ReadsTheNineNumbersFromTheSecondLine) {
    const NormalData d = build(levelText("3,40,4,2,100,200,300,0,0", "0,1,0,0\n"));
    EXPECT_EQ(d.mode, 3);
    EXPECT_EQ(d.shots, 40);
    EXPECT_EQ(d.colours, 4);
    EXPECT_EQ(d.target, 2);
    EXPECT_EQ(d.star1, 100);
    EXPECT_EQ(d.star2, 200);
    EXPECT_EQ(d.star3, 300);
    ASSERT_EQ(d.balls.size(), 1u);
    EXPECT_EQ(d.balls[0].col, 1);
}

// Broken headers load as a playable record instead of dividing by zero later on.
TEST(LevelRecord, HeaderFaultsGetTheirDocumentedValues) {
    // Colours are held to 1..5: 0, -3 and text without a number give 1, and 7 gives 5. A number
    // followed by text keeps the number, so "4 colours" is 4. Shots too large for an int end at
    // the upper limit and do not wrap round to a small or negative count.
    struct Case {
        const char* name;
        std::string text;
        int colours, shots, target;
    } const cases[] = {
        {"colours 0", levelText("0,10,0,6,1,2,3,0,0"), 1, 10, 6},
        {"colours negative", levelText("0,10,-3,6,1,2,3,0,0"), 1, 10, 6},
        {"colours 7", levelText("0,10,7,6,1,2,3,0,0"), 5, 10, 6},
        {"colours not a number", levelText("0,10,x,6,1,2,3,0,0"), 1, 10, 6},
        {"colours with trailing text", levelText("0,10,4 colours,6,1,2,3,0,0"), 4, 10, 6},
        {"five-cell header", levelText("0,25,3,8,100"), 3, 25, 8},
        {"shots beyond int", levelText("0,99999999999,3,6,1,2,3,0,0"), 3, level_limits::kMaxShots, 6},
        {"wheel forces target 1", levelText("2,10,3,6,1,2,3,0,0"), 3, 10, 1},
    };
    for (const Case& c : cases) {
        const NormalData d = build(c.text);
        EXPECT_EQ(d.colours, c.colours) << c.name;
        EXPECT_EQ(d.shots, c.shots) << c.name;
        EXPECT_EQ(d.target, c.target) << c.name;
    }
    // Header cells that are missing read as 0, here the second star mark and the row offset.
    const NormalData shortHeader = build(levelText("0,25,3,8,100"));
    EXPECT_EQ(shortHeader.star2, 0);
    EXPECT_EQ(shortHeader.rowOffset, 0);
}

// A file without a row after the header (missing, empty, two lines) is an empty level.
TEST(LevelRecord, TooShortFilesGiveTheDefaultsAndNoBubbles) {
    // Even the text with a complete header gives the defaults: its two lines leave no table row,
    // so its 20 shots and 3 colours are ignored in favour of 10 and 1.
    for (const char* text : {"", "description only\n", "description\n0,20,3,6,1,2,3,0,0\n"}) {
        const NormalData d = build(text);
        EXPECT_TRUE(d.balls.empty()) << text;
        EXPECT_EQ(d.mode, 0);
        EXPECT_EQ(d.shots, 10);
        EXPECT_EQ(d.colours, 1);
        EXPECT_EQ(d.target, 6);
        EXPECT_EQ(d.star3, 3000);
    }
    const NormalData threeLines = build(levelText("0,20,3,6,1,2,3,0,0"));
    EXPECT_EQ(threeLines.shots, 20);
    EXPECT_TRUE(threeLines.balls.empty());
}

TEST(LevelRecord, OffsetsApplyOnlyWithAPositiveColumnOffset) {
    const std::string bubbles = "0,5,7,0\n";
    // With a column offset of 0 the row offset 3 does not move the bubble, which stays in row 7.
    // It still decides the row shift, and being odd it gives 0.
    const NormalData none = build(levelText("0,10,3,6,1,2,3,0,3", bubbles));
    EXPECT_EQ(none.balls[0].col, 5);
    EXPECT_EQ(none.balls[0].row, 7);
    EXPECT_EQ(Algorithm::bubbleposPYForRowOffset(none.rowOffset), 0);

    // Offsets are subtracted: column 5 - 2 = 3 and row 7 - 3 = 4. A negative row offset therefore
    // moves bubbles down, as the next case shows with 7 + 4 = 11.
    const NormalData shifted = build(levelText("0,10,3,6,1,2,3,2,3", bubbles));
    EXPECT_EQ(shifted.balls[0].col, 3);
    EXPECT_EQ(shifted.balls[0].row, 4);

    const NormalData negative = build(levelText("0,10,3,6,1,2,3,1,-4", bubbles));
    EXPECT_EQ(negative.balls[0].row, 11);

    // Extreme offsets stop at the int limits instead of overflowing, and such a cell is
    // far outside the board: it is left out.
    const NormalData extreme =
        build(levelText("0,10,3,6,1,2,3,5,-5", "0,-2147483648,2147483647,0\n1,1,1,0\n"));
    // Only the second line survives, with column 1 - 5 = -4 and row 1 + 5 = 6. A negative column
    // is kept as long as it lies within the limits.
    ASSERT_EQ(extreme.balls.size(), 1u);
    EXPECT_EQ(extreme.balls[0].col, -4);
    EXPECT_EQ(extreme.balls[0].row, 6);
}

// What no designed level asks for is cut to the limits the level checker also uses, and
// each cut says so in one log line.
TEST(LevelRecord, LimitsCutShotsAndLeaveOutBubblesFarOffTheBoard) {
    using namespace level_limits;
    std::string many;
    // The columns stay within 0..10 and the row is 0, so the number of lines is the only thing
    // that can cause a cut.
    for (int i = 0; i < kMaxBubbles + 5; ++i) many += "0," + std::to_string(i % 11) + ",0,0\n";
    // Both ends of -999..999 belong to the range, so 1000 and -1000 are the first values left out.
    // The limit applies after the offsets: in the wheel case the row offset 1000 turns row 5 into
    // -995, which is kept, and row -1 into -1001, which is not.
    const struct Case {
        const char* name;
        std::string text;
        int shots;
        std::size_t bubbles;
        const char* logged;  // part of the one log line, or "" for none
    } cases[] = {
        {"the most shots", levelText("0,999,3,6,1,2,3,0,0", "0,1,0,0\n"), 999, 1, ""},
        {"shots cut", levelText("0,2147483647,3,6,1,2,3,0,0", "0,1,0,0\n"), kMaxShots, 1,
         "2147483647 shots asked for; the launcher takes at most 999"},
        {"deepest row kept", levelText("0,10,3,6,1,2,3,0,0", "0,1,999,0\n0,-999,998,0\n"), 10, 2, ""},
        {"row too deep", levelText("0,10,3,6,1,2,3,0,0", "0,1,1000,0\n0,1,2147483647,0\n0,1,2,0\n"), 10, 1,
         "bubbles outside columns and rows -999..999 are left out (2)"},
        {"column too far", levelText("0,10,3,6,1,2,3,0,0", "0,-1000,2,0\n0,5000,2,0\n"), 10, 0,
         "are left out (2)"},
        {"wheel row above the limit", levelText("2,10,3,6,1,2,3,1,1000", "51,5,5,0\n0,5,-1,0\n"), 10, 1,
         "are left out (1)"},
        {"too many lines", levelText("0,10,3,6,1,2,3,0,0", many), 10, static_cast<std::size_t>(kMaxBubbles),
         "2005 bubble lines; only the first 2000 are read"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        // The sink holds a reference to the local list of lines, so the previous one is put back
        // right after the build. The assertions come later because a failing ASSERT leaves the
        // test at once and would leave the sink pointing at a dead list.
        ge::LogSink previous = ge::setLogSink([&](ge::LogLevel, const std::string& l) { lines.push_back(l); });
        const NormalData d = build(c.text, 7);
        ge::setLogSink(previous);
        EXPECT_EQ(d.shots, c.shots) << c.name;
        EXPECT_EQ(d.balls.size(), c.bubbles) << c.name;
        if (*c.logged) {
            // Several bubbles left out still make one line, which carries their number.
            ASSERT_EQ(lines.size(), 1u) << c.name;
            EXPECT_NE(lines[0].find(c.logged), std::string::npos) << c.name << ": " << lines[0];
            EXPECT_NE(lines[0].find("level 7"), std::string::npos) << lines[0];
        } else {
            // The message is built only when the check fails, so front() is not called on an empty
            // list.
            EXPECT_TRUE(lines.empty()) << c.name << ": " << lines.front();
        }
        for (const BallData& b : d.balls) EXPECT_TRUE(cellWithinLimits(b.col, b.row)) << c.name;
    }
}

TEST(LevelRecord, RowShiftFollowsTheParityOfTheRowOffset) {
    // An even offset gives 1 and an odd one 0. The negative cases matter because -3 % 2 is -1 in
    // C++, so a comparison with 1 would miss it. The lowest int is even but has no positive
    // counterpart, so taking its absolute value first would overflow.
    const std::pair<int, int> cases[] = {{0, 1},  {2, 1},  {3, 0},
                                         {-3, 0}, {-4, 1}, {std::numeric_limits<int>::min(), 1}};
    for (const auto& [offset, py] : cases)
        EXPECT_EQ(Algorithm::bubbleposPYForRowOffset(offset), py) << offset;
}

TEST(LevelRecord, FileOnlyCodesBecomeColoursWithTheirAttachment) {
    // Types 60 and 64 get a random colour below the header's three, so the checks accept 0 to 2
    // and do not depend on this seed.
    srand48(11);
    const NormalData d =
        build(levelText("0,10,3,6,1,2,3,0,0", "60,1,0,0\n64,2,0,1\n56,3,0,0\n-7,4,0,0\n"), 1);
    ASSERT_EQ(d.balls.size(), 4u);
    EXPECT_TRUE(d.balls[0].type >= 0 && d.balls[0].type < 3);
    EXPECT_EQ(d.balls[0].attach, ATTACH_BAT);
    EXPECT_TRUE(d.balls[1].type >= 0 && d.balls[1].type < 3);
    EXPECT_EQ(d.balls[1].attach, ATTACH_SEAHORSE);
    EXPECT_EQ(d.balls[2].type, CLOUD);  // turned into a colour by the bubble itself
    EXPECT_EQ(d.balls[3].type, NONE);   // negative codes are never taken for colours
}

TEST(LevelRecord, ShuffleKeepsEachColoursCountAndTouchesOnlyColours) {
    const std::string text = levelText("0,10,5,6,1,2,3,0,0",
                                       "0,0,0,0\n0,1,0,0\n1,2,0,0\n2,3,0,0\n2,4,0,0\n"
                                       "2,5,0,0\n3,6,0,0\n4,7,0,0\n55,8,0,0\n60,9,0,0\n");
    srand48(3);
    const NormalData exact = build(text, 1);
    // One shuffle may leave equal colours in the same places, so a single difference over all
    // twenty seeds is enough.
    bool moved = false;
    for (int seed = 1; seed <= 20; ++seed) {
        srand48(seed);
        const NormalData shuffled = build(text, 5);
        // The random colour of type 60 is drawn before the shuffle: compare with the
        // unshuffled build of the same seed.
        srand48(seed);
        const NormalData reference = build(text, 1);
        // Equal counts show that the shuffle only exchanges colours between bubbles. The black
        // bubble at index 8 has to keep its place as well.
        EXPECT_EQ(colourCounts(shuffled), colourCounts(reference));
        EXPECT_EQ(shuffled.balls[8].type, BLACK);
        for (std::size_t i = 0; i < shuffled.balls.size(); ++i)
            if (shuffled.balls[i].type != reference.balls[i].type) moved = true;
    }
    EXPECT_TRUE(moved);
    // The build as level 1 keeps the order of the text, so its first and eighth bubbles still have
    // the colours 0 and 4.
    EXPECT_EQ(exact.balls[0].type, 0);
    EXPECT_EQ(exact.balls[7].type, 4);
}

TEST(LevelRecord, TutorialLevelsKeepTheirColoursExactly) {
    SKIP_WITHOUT_SHARED_LEVELS();
    auto writtenTypes = [](const CsvTable& table) {
        std::vector<int> types;
        // Row 0 holds the column titles, so the bubbles start at row 1, and their type is the
        // first cell.
        for (std::size_t r = 1; r < table.size(); ++r)
            types.push_back(std::atoi(table[r][0].second.c_str()));
        return types;
    };
    for (int level : {1, 2, 11, 20, 34}) {
        const CsvTable table =
            LevelCsvParser::getInstance()->parserCsvFile(sharedLevel(level).c_str());
        ASSERT_FALSE(table.empty()) << level;
        const std::vector<int> written = writtenTypes(table);
        // Several seeds are tried because a shuffle could by chance reproduce the written order
        // once.
        for (int seed : {1, 2, 3}) {
            srand48(seed);
            const NormalData d = Algorithm::GetGameData(table, level);
            // The sizes must agree before the loop below uses one index for both lists.
            ASSERT_EQ(d.balls.size(), written.size());
            for (std::size_t i = 0; i < written.size(); ++i)
                ASSERT_EQ(d.balls[i].type, written[i]) << "level " << level << " bubble " << i;
        }
        // The same file under another level number is shuffled.
        srand48(1);
        // Adding 100 gives numbers such as 101 and 134, which are shuffled. The table is the same
        // one, so only the level number can explain a changed order.
        const NormalData other = Algorithm::GetGameData(table, level + 100);
        bool moved = false;
        for (std::size_t i = 0; i < written.size(); ++i) moved |= other.balls[i].type != written[i];
        EXPECT_TRUE(moved) << level;
    }
    // Numbers below 1 count as unshuffled too, while 3 and 35 show that the levels around the
    // listed ones do not.
    for (int level : {0, -5}) EXPECT_TRUE(Algorithm::isUnshuffledLevel(level));
    EXPECT_FALSE(Algorithm::isUnshuffledLevel(3));
    EXPECT_FALSE(Algorithm::isUnshuffledLevel(35));
}

// Real boards nobody on the team designed: every one loads into a sane record and a
// shuffled start keeps the colour counts of the file.
TEST(LevelRecord, EverySharedLevelLoads) {
    SKIP_WITHOUT_SHARED_LEVELS();
    for (int level = 1; level <= 100; ++level) {
        const CsvTable table =
            LevelCsvParser::getInstance()->parserCsvFile(sharedLevel(level).c_str());
        ASSERT_FALSE(table.empty()) << level;
        srand48(level);
        // Both records come from one table: number 1 keeps the written order and number 3 shuffles
        // it. Bubbles may therefore differ place by place, and only the counts per colour can be
        // compared.
        const NormalData asWritten = Algorithm::GetGameData(table, 1);
        const NormalData shuffled = Algorithm::GetGameData(table, 3);
        EXPECT_GE(asWritten.colours, 1);
        EXPECT_LE(asWritten.colours, 5);
        EXPECT_FALSE(asWritten.balls.empty()) << level;
        EXPECT_EQ(colourCounts(asWritten), colourCounts(shuffled)) << level;
        for (const BallData& ball : asWritten.balls) {
            EXPECT_GE(ball.row, 0) << level;
            EXPECT_GE(ball.col, 0) << level;
        }
    }
}

// std::sort needs a comparison that is false for equal elements; otherwise its behaviour is
// undefined. The row is the last number of each entry, so the order becomes -1, 0, 3, 3, and the
// final check compares the two equal rows.
TEST(LevelRecord, SortByRowIsStrict) {
    std::vector<BallData> balls{{0, 0, 1, 3}, {1, 0, 2, 0}, {2, 0, 3, 3}, {3, 0, 4, -1}};
    std::sort(balls.begin(), balls.end(), SortByM1);
    EXPECT_EQ(balls[0].row, -1);
    EXPECT_EQ(balls[1].row, 0);
    EXPECT_EQ(balls[3].row, 3);
    EXPECT_FALSE(SortByM1(balls[2], balls[3]));
}

// ---- through DataManager --------------------------------------------------------------

class LevelLoadTest : public ::testing::Test {
  protected:
    // The in-memory key store keeps these tests away from saved progress, and the search path
    // makes level names resolve to the fixtures.
    void SetUp() override {
        ge::AssetFiles::get().setSearchPaths({HEXBREW_TEST_FIXTURES "/data"});
        ge::KeyStore::installShared(ge::KeyStore::inMemory());
        dm = DataManager::createInstance();
    }
    // Both managers are deleted so that no loaded rows or settings reach the next test.
    void TearDown() override {
        DataManager::deleteInstance();
        UDManager::deleteInstance();
        ge::AssetFiles::get().setSearchPaths({});
    }
    // Borrowed from DataManager, which creates and deletes the instance; it is not valid after
    // TearDown().
    DataManager* dm = nullptr;
};

// Three digits are a minimum width, not a limit: 7 is padded to 007, while 1234 and the eleven
// characters of the lowest int appear in full.
TEST_F(LevelLoadTest, FileNamesArePaddedToThreeDigitsAndAlwaysFit) {
    EXPECT_EQ(DataManager::levelFileName(7), "LevelData/Level_007.csv");
    EXPECT_EQ(DataManager::levelFileName(300), "LevelData/Level_300.csv");
    EXPECT_EQ(DataManager::levelFileName(1234), "LevelData/Level_1234.csv");
    EXPECT_EQ(DataManager::levelFileName(std::numeric_limits<int>::min()),
              "LevelData/Level_-2147483648.csv");
    EXPECT_EQ(DataManager::levelFileName(std::numeric_limits<int>::max()),
              "LevelData/Level_2147483647.csv");
}

TEST_F(LevelLoadTest, LoadedLevelHandsModeColoursAndRowShiftToTheBoard) {
    srand48(5);
    dm->Readm_propslist(901);
    // Six rows are the line of column titles and the five bubbles checked below.
    ASSERT_EQ(dm->getm_propslist().size(), 6u);
    const NormalData d = Algorithm::GetGameData(901);
    EXPECT_EQ(d.mode, MODE_WHEEL);
    EXPECT_EQ(d.target, 1);
    // GetGameData(level) also writes the mode, the colour count and the row shift into the
    // DataManager, so they can be read there as well as from the returned record.
    EXPECT_EQ(dm->m_mode, MODE_WHEEL);
    EXPECT_EQ(dm->m_colorNum, 3);
    EXPECT_EQ(dm->getbubbleposPY(), 0);  // rowOffset 3
    ASSERT_EQ(d.balls.size(), 5u);
    EXPECT_EQ(d.balls[0].type, HUB);
    EXPECT_EQ(d.balls[0].col, 5);
    EXPECT_EQ(d.balls[0].row, 3);
    EXPECT_EQ(d.balls[3].attach, ATTACH_BAT);
    EXPECT_EQ(d.balls[3].row, 2);
    EXPECT_EQ(d.balls[4].type, THREE_EYE);
}

TEST_F(LevelLoadTest, MissingOrShortFilesLoadAsEmptyLevels) {
    dm->Readm_propslist(901);
    dm->Readm_propslist(555);  // no such file: the previous rows are gone too
    EXPECT_TRUE(dm->getm_propslist().empty());
    NormalData d = Algorithm::GetGameData(555);
    EXPECT_TRUE(d.balls.empty());
    // Level 901 had set three colours and a row shift of 0 when it was read as a level. An empty
    // level has to write its own values, one colour and the shift for row offset 0, instead of
    // leaving old ones in place.
    EXPECT_EQ(dm->m_colorNum, 1);
    EXPECT_EQ(dm->getbubbleposPY(), 1);

    dm->Readm_propslist(902);  // two lines: no row after the header
    EXPECT_TRUE(Algorithm::GetGameData(902).balls.empty());

    dm->Readm_propslist(903);  // colours 0
    srand48(1);
    d = Algorithm::GetGameData(903);
    // The count 0 is raised to 1, so a random colour can only be 0 and the seed has no influence.
    EXPECT_EQ(d.colours, 1);
    ASSERT_EQ(d.balls.size(), 2u);
    EXPECT_EQ(d.balls[1].type, 0);  // the only colour there is

    // No fixture exists for these numbers. They have to give an empty list like any missing file,
    // including the extremes, whose file names are the longest.
    for (int level : {std::numeric_limits<int>::min(), -1, 0, std::numeric_limits<int>::max()}) {
        dm->Readm_propslist(level);
        EXPECT_TRUE(dm->getm_propslist().empty()) << level;
    }
}

TEST_F(LevelLoadTest, StartUpTablesAreReadWithTheGeneralReader) {
    dm->ReadButtonList();
    dm->ReadArmatureList();
    ASSERT_EQ(dm->getButtonList().size(), 3u);
    EXPECT_EQ(dm->getButtonList()[1][1].second, "250");
    ASSERT_EQ(dm->getArmatureList().size(), 1u);
    // The general reader drops the last column of the widest line, so two cells per row mean that
    // this line has three fields.
    EXPECT_EQ(dm->getArmatureList()[0].size(), 2u);
}

}  // namespace
