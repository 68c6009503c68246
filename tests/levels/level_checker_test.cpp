// The level checker: one broken fixture per check, each with its message at its file and
// line and nothing else; the pack clean; the peer level set checked to the end; and the
// rules that only show in small texts (offsets, row shift, line numbers, the limits).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "board/ball_data.h"
#include "data/level_checker.h"
#include "data/level_limits.h"

namespace {

namespace fs = std::filesystem;

// One row of the fixture table. The file is a bare name that the test joins to the fixture folder,
// and all four fields have to match the same reported problem.
struct Expected {
    const char* file;
    int line;
    bool error;
    const char* part;  ///< a piece of the message
};

// Puts the reported problems one per line into the text of a failing assertion, so an unexpected
// finding can be read with its file and line. An empty list gives an empty string.
std::string describe(const std::vector<LevelProblem>& problems) {
    std::string out;
    for (const LevelProblem& p : problems) out += "\n  " + p.text();
    return out;
}

/// The problems of one level text.
std::vector<LevelProblem> check(const std::string& text) {
    // The text comes from memory, yet the checker takes a file name as well, so all of these texts
    // pass as level 30.
    return LevelChecker::checkLevelText(text, "Level_030.csv");
}

// Four written cells and these five commas make nine cells, the width of the title line and of the
// level numbers line.
const std::string kPad = ",,,,,";
/// A clean classic level: six bubbles in row 0, target 6, three colours.
std::string level(const std::string& header, const std::string& bubbles = "") {
    return "test level,,,,,,,,\n" + header + "\ntype,col,row,attach" + kPad + "\n0,0,0,0" + kPad +
           "\n1,1,0,0" + kPad + "\n2,2,0,0" + kPad + "\n0,3,0,0" + kPad + "\n1,4,0,0" + kPad +
           "\n2,5,0,0" + kPad + "\n" + bubbles;
}
// The cells are mode, shots, colours, target, the three star scores, colOffset and rowOffset.
const std::string kHeader = "0,30,3,6,1000,2000,3000,0,0";
/// Six bubbles written at columns `first` .. first + 5 of `row`.
std::string sixAt(int first, int row) {
    // The types run 0, 1, 2, 0, 1, 2 and so stay within the three colours in play. Callers choose
    // `first` and `row` so that the offsets bring the six bubbles back to columns 0 to 5 of row 0.
    std::string out;
    for (int i = 0; i < 6; ++i)
        out += std::to_string(i % 3) + "," + std::to_string(first + i) + "," + std::to_string(row) +
               ",0" + kPad + "\n";
    return out;
}
std::string bare(const std::string& header, const std::string& bubbles) {
    return "test level,,,,,,,,\n" + header + "\ntype,col,row,attach" + kPad + "\n" + bubbles;
}

}  // namespace

TEST(LevelChecker, EveryBrokenFixtureGetsItsMessageAtItsLine) {
    const std::vector<Expected> expected = {
        {"Level_001.csv", 10, true, "unknown type code 77"},
        {"Level_002.csv", 10, true, "type -3: a negative code reads as none"},
        {"Level_003.csv", 10, true, "type 6 (rainbow) is a booster shot"},
        {"Level_004.csv", 10, true, "type 49 (ceiling) is made by the game"},
        {"Level_005.csv", 10, true, "type 50: write boss cells as 53"},
        {"Level_006.csv", 10, true, "cell [2, 0] is already taken by line 6"},
        {"Level_007.csv", 10, true, "column 10 is outside row 1 (columns 0 to 9)"},
        {"Level_008.csv", 10, true, "row -1 is above the top row"},
        {"Level_009.csv", 10, true, "cell [3, 5000] lies outside columns and rows -999..999"},
        {"Level_010.csv", 10, true, "the green bubble at [3, 3] hangs from nothing"},
        {"Level_011.csv", 2, true, "a rescue level without an animal"},
        {"Level_012.csv", 10, true, "an animal cage of 2 cells"},
        {"Level_013.csv", 2, true, "a boss level without a boss"},
        {"Level_014.csv", 4, true, "a boss of 6 cells"},
        {"Level_015.csv", 2, true, "a wheel level without its centre"},
        {"Level_016.csv", 2, true, "shots 0: the launcher starts empty"},
        {"Level_017.csv", 2, true, "shots 5000: the launcher takes at most 999"},
        {"Level_018.csv", 2, true, "colours 7 is out of range (1 to 5): it plays as 5"},
        {"Level_019.csv", 10, true, "colour 4 (violet) is not in play: the level has 3 colours"},
        {"Level_020.csv", 2, true, "star scores out of order: star1 2000, star2 1000, star3 3000"},
        {"Level_021.csv", 2, true, "mode 7 is not a game mode"},
        {"Level_022.csv", 2, true, "target 5 is reached at once: row 0 starts with 5 empty cells"},
        {"Level_023.csv", 2, true, "target 12 can never be reached"},
        {"Level_024.csv", 2, true, "target 2 can never be reached: the level has only 1 animal"},
        {"Level_025.csv", 2, true, "target 2 can never be reached: the level has only 1 boss"},
        {"Level_026.csv", 10, true, "type \"x\" is not a number: it reads as 0"},
        {"Level_027.csv", 10, true, "row is empty: it reads as 0"},
        {"Level_028.csv", 10, true,
         "attachment 3 is not one of 0 (none), 1 (cloud), 2 (bat), 4 (sea-horse)"},
        {"Level_029.csv", 10, true,
         "attachment 1 (a cloud) turns the bomb (type 58) into a random colour"},
        {"Level_030.csv", 10, true, "type 60 (bat bubble) brings a bat of its own"},
        {"Level_031.csv", 10, true, "type 53 is an animal on rescue levels"},
        {"Level_032.csv", 2, true, "the level numbers line has 7 cells of nine"},
        {"Level_033.csv", 3, true, "no bubble lines"},
        {"Level_034.csv", 2, true, "no line after the level numbers"},
        {"Level_035.csv", 4, false,
         "the wheel turns about cell [0, 0] (after the offsets); its centre stands at [1, 0]"},
        {"Level_036.csv", 10, true, "column \"6abc\" is not a plain number: it reads as 6"},
        {"Level_041.csv", 1, false, "Windows line ends"},
        {"Level_400.csv", 1, false, "level 400 is not on the map"},
        {"Level_07.csv", 1, true,
         "the game reads level 7 from Level_007.csv: this file is never read"},
        {"levelHeaders.json", 4, true, "entry 3 has id 30: the map counts entries by their place"},
        {"levelHeaders.json", 22, true,
         "level 21: the index says classic, its level file says mode 7"},
        {"levelHeaders.json", 41, true,
         "level 40: the index says wheel, its level file says classic"},
        {"levelHeaders.json", 43, true, "level 42 has no level file Level_042.csv"},
        {"levelHeaders.json", 44, true,
         "entry 43 has no \"gameData\": it takes the mode of the entry before"},
        {"levelHeaders.json", 45, true, "entry 44 \"gameData\" \"bonus\" is not a mode"},
        {"levelHeaders.json", 46, true,
         "an entry without both \"id\" and \"levelHeader\" is skipped"},
        {"Level_090.csv", 2, true, "level 90 has no entry in the level index"},
    };
    const fs::path dir = fs::path(HEXBREW_TEST_FIXTURES) / "levels" / "broken";
    // The folder is checked in one go because some faults show only between files, such as a level
    // without an index entry or an entry without a level file.
    const LevelChecker::FolderReport report = LevelChecker::checkFolder(dir.string());
    EXPECT_EQ(report.index, (dir / "levelHeaders.json").string());
    for (const Expected& e : expected) {
        SCOPED_TRACE(std::string(e.file) + ":" + std::to_string(e.line) + " " + e.part);
        const std::string file = (dir / e.file).string();
        // The path, line and severity must be equal, while the message only has to contain the
        // given piece. A count of exactly 1 also catches a problem that is reported twice.
        const auto n = std::count_if(
            report.problems.begin(), report.problems.end(), [&](const LevelProblem& p) {
                return p.file == file && p.line == e.line && p.error == e.error &&
                       p.message.find(e.part) != std::string::npos;
            });
        EXPECT_EQ(n, 1) << describe(report.problems);
    }
    // Nothing else: the clean fixtures (37 to 40, 43, 44) say nothing, and every broken
    // one says only what it was made for.
    EXPECT_EQ(report.problems.size(), expected.size()) << describe(report.problems);
    // These are the three rows with `error` false: Level_035, Level_041 and Level_400.
    EXPECT_EQ(report.warnings(), 3);
}

TEST(LevelChecker, ThePackIsClean) {
    const LevelChecker::FolderReport report =
        LevelChecker::checkFolder((fs::path(HEXBREW_ASSET_DIR) / "LevelData").string());
    EXPECT_EQ(report.levelFiles, 300);
    EXPECT_FALSE(report.index.empty());
    // Warnings count too: one Windows line end in a shipped level would fail this.
    EXPECT_TRUE(report.problems.empty()) << describe(report.problems);
}

// The checker may find fault with these levels. The test asks only that it gets through all 100
// files and that each finding points to a real place.
TEST(LevelChecker, ThePeerLevelSetIsCheckedToTheEnd) {
    const fs::path dir = fs::path(HEXBREW_SHARED_TESTDATA) / "frozen-bubble";
    // The set lies outside the test's own fixtures and may be absent, in which case the test is
    // skipped and does not fail.
    if (!fs::is_directory(dir)) GTEST_SKIP() << "the peer level set is not at " << dir.string();
    const LevelChecker::FolderReport report = LevelChecker::checkFolder(dir.string());
    EXPECT_EQ(report.levelFiles, 100);
    EXPECT_TRUE(report.index.empty()) << "the set comes without an index";
    for (const LevelProblem& p : report.problems) {
        // A result of 0 from rfind with start 0 means that the path begins with the folder.
        EXPECT_EQ(p.file.rfind(dir.string(), 0), 0u) << p.text();
        EXPECT_GE(p.line, 1) << p.text();
    }
}

TEST(LevelChecker, SmallTexts) {
    struct Case {
        const char* name;
        std::string text;
        int line;  ///< 0: no problem at all
        const char* part;
    };
    // The six bubbles of level() come first, so this text goes six lines past the limit. The
    // repeated cell brings other problems as well, which the search below tolerates.
    std::string many = level(kHeader);
    for (int i = 0; i < level_limits::kMaxBubbles; ++i) many += "0,6,0,0" + kPad + "\n";
    const std::vector<Case> cases = {
        {"a clean level", level(kHeader), 0, ""},
        {"a cloud, a bat and a sea-horse on colours are fine",
         level(kHeader, "0,6,0,1" + kPad + "\n1,7,0,2" + kPad + "\n2,8,0,4" + kPad + "\n"), 0, ""},
        // With colOffset above 0 both offsets come off every bubble: row 3 is row 0, and
        // [3, 2] is [1, -1].
        {"offsets move the cells",
         bare("0,30,3,6,1000,2000,3000,2,3", sixAt(2, 3) + "0,3,2,0" + kPad + "\n"), 10,
         "row -1 is above the top row"},
        // An odd rowOffset shifts the even rows, also when colOffset is 0: row 0 ends at 9.
        {"odd rowOffset shifts row 0",
         level("0,30,3,6,1000,2000,3000,0,1", "0,10,0,0" + kPad + "\n"), 10,
         "column 10 is outside row 0 (columns 0 to 9)"},
        {"empty lines count in the line numbers", level(kHeader, "\n\n77,7,0,0" + kPad + "\n"), 12,
         "unknown type code 77"},
        {"more bubble lines than the reader takes", many, 4 + 6 + level_limits::kMaxBubbles - 6,
         "more than 2000 bubble lines"},
        {"a header cell with letters", level("0,30,3,6x,1000,2000,3000,0,0"), 2,
         "target \"6x\" is not a plain number: it reads as 6"},
        {"a star score of 0", level("0,30,3,6,0,2000,3000,0,0"), 2, "star scores out of order"},
        {"a column only the offsets bring into the row",
         bare("0,30,3,6,1000,2000,3000,1,0", sixAt(1, 0) + "0,11,0,0" + kPad + "\n"), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<LevelProblem> problems = check(c.text);
        // A clean case must have no problems at all, so the looser search below is not used for
        // it.
        if (c.line == 0) {
            EXPECT_TRUE(problems.empty()) << describe(problems);
            continue;
        }
        // A case may bring consequences of its one fault (a bubble left out of row 0
        // can free the target, say); the fault itself is there.
        const bool found =
            std::any_of(problems.begin(), problems.end(), [&](const LevelProblem& p) {
                return p.line == c.line && p.message.find(c.part) != std::string::npos;
            });
        EXPECT_TRUE(found) << describe(problems);
    }
}

TEST(LevelChecker, TheIndexOnItsOwn) {
    struct Case {
        const char* name;
        std::string text;
        int line;
        const char* part;
    };
    // No level files are handed over in these cases. The broken JSON stops after the opening brace
    // on its third line, and that is the line expected.
    const std::vector<Case> cases = {
        {"not JSON",
         "{ \"levelHeaders\": [\n  { \"id\": 1, \"levelHeader\": { \"gameData\": \"classic\" } }\n "
         " {",
         3, "not valid JSON"},
        {"no array", "{\n  \"levels\": []\n}\n", 1, "no \"levelHeaders\" array"},
        {"an entry for a level without a file",
         "{ \"levelHeaders\": [\n  { \"id\": 1, \"levelHeader\": { \"gameData\": \"wheel\" } }\n] "
         "}",
         2, "level 1 has no level file Level_001.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<LevelProblem> problems =
            LevelChecker::checkIndexText(c.text, "levelHeaders.json", {}, {});
        // This stops the test before problems[0] is read from an empty list.
        ASSERT_EQ(problems.size(), 1u) << describe(problems);
        EXPECT_EQ(problems[0].line, c.line) << describe(problems);
        EXPECT_NE(problems[0].message.find(c.part), std::string::npos) << describe(problems);
    }
    // Mode by mode against the files.
    LevelFileFacts classic, wheel;
    // `classic` keeps the default mode, which has to count as classic for the matching order below
    // to give no problems.
    wheel.mode = MODE_WHEEL;
    const std::string index =
        "{ \"levelHeaders\": [\n  { \"id\": 1, \"levelHeader\": { \"gameData\": \"classic\" } },\n"
        "  { \"id\": 2, \"levelHeader\": { \"gameData\": \"wheel\" } }\n] }";
    // Facts are matched to entries by position: the first pointer belongs to level 1, the second
    // to level 2.
    EXPECT_TRUE(
        LevelChecker::checkIndexText(index, "i.json", {&classic, &wheel}, {"a", "b"}).empty());
    // With the same facts in the other order both entries disagree with their files, and each is
    // reported at its own line.
    const auto swapped =
        LevelChecker::checkIndexText(index, "i.json", {&wheel, &classic}, {"a", "b"});
    ASSERT_EQ(swapped.size(), 2u) << describe(swapped);
    EXPECT_EQ(swapped[0].line, 2);
    EXPECT_EQ(swapped[1].line, 3);
}

TEST(LevelChecker, ProblemsReadAsFileLineMessage) {
    // The form is path, line, severity and message, parted by colons. The flag picks the word
    // "error" or "warning".
    EXPECT_EQ((LevelProblem{"a/Level_001.csv", 7, true, "unknown type code 77"}).text(),
              "a/Level_001.csv:7: error: unknown type code 77");
    EXPECT_EQ((LevelProblem{"levelHeaders.json", 3, false, "x"}).text(),
              "levelHeaders.json:3: warning: x");
}
