// The CSV readers: lines, fields, quotes, kept columns and padding.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/csv_parser.h"
#include "engine/assets/asset_files.h"

namespace {

// Runs small CSV texts and fixture files through the two readers and compares the resulting rows
// with exact lists. Text is first cut into lines, each line into fields; the first kept line is
// dropped as a description, the second names the columns and the rest become rows of name and
// value pairs. The level reader keeps the full width of the widest line, while the general reader
// keeps one column less. Both are reached through getInstance() and remember their last parse, so
// rawLines() and widestFieldCount() describe the file read just before.
std::vector<std::string> values(const CsvRow& row) {
    std::vector<std::string> out;
    for (const auto& [name, value] : row) out.push_back(value);
    return out;
}

std::vector<std::string> names(const CsvRow& row) {
    std::vector<std::string> out;
    for (const auto& [name, value] : row) out.push_back(name);
    return out;
}

using Fields = std::vector<std::string>;

// The edge cases fix how empties count: a separator at the end opens one more empty field, so
// "a,b," gives three, yet an empty line gives none and a quoted empty gives one. Text after a
// closing quote joins the same field.
TEST(CsvFields, SplitFollowsTheQuoteAndSeparatorRules) {
    struct Case {
        const char* line;
        Fields fields;
    } const cases[] = {
        {"a,b", {"a", "b"}},
        {"a,b,", {"a", "b", ""}},
        {",a", {"", "a"}},
        {",", {"", ""}},
        {"", {}},
        {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
        {"\"ab\"cd,e", {"abcd", "e"}},
        {"\"a,b\",c", {"a,b", "c"}},
        {"\"open, never closed", {"open, never closed"}},
        {"\"\"", {""}},
        {" a , b ", {" a ", " b "}},  // nothing is trimmed
        {"x\r", {"x\r"}},
    };
    const CsvReader& reader = *LevelCsvParser::getInstance();
    for (const Case& c : cases) {
        Fields got;
        reader.split(got, c.line);
        EXPECT_EQ(got, c.fields) << '[' << c.line << ']';
    }
}

// The result is the index where reading stopped: the separator, or the length of the line when
// none follows. In "ab,cd" a start at 0 stops at the comma, 2, and a start at 3 stops at the end,
// 5. A quoted field is entered one past its opening quote, and each call replaces what the field
// held.
TEST(CsvFields, FieldReadersReturnTheEndingSeparator) {
    const CsvReader& reader = *CsvParser::getInstance();
    std::string field;
    EXPECT_EQ(reader.advplain("ab,cd", field, 0), 2u);
    EXPECT_EQ(field, "ab");
    EXPECT_EQ(reader.advplain("ab,cd", field, 3), 5u);
    EXPECT_EQ(field, "cd");
    EXPECT_EQ(reader.advquoted("\"x\"\"y\",z", field, 1), 6u);
    EXPECT_EQ(field, "x\"y");
    EXPECT_EQ(reader.advquoted("\"xy", field, 1), 3u);
    EXPECT_EQ(field, "xy");
}

TEST(CsvLines, RunsOfLineEndsNeverMakeEmptyLines) {
    std::vector<std::string> lines;
    CsvParser::getInstance()->StringSplit("\n\na\n\n\nb\nc", lines, '\n');
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(CsvTableShape, TheWidestLineSetsTheKeptColumns) {
    const char* text =
        "description\n"
        "c0,c1,c2,c3,c4,c5\n"
        "1,2,3,4,5,6\n"
        "7,8\n";
    // The widest line has six fields, so the general reader keeps five and loses c5, while the
    // level reader keeps all six.
    const CsvTable general = CsvParser::getInstance()->parserCsvText(text);
    const CsvTable level = LevelCsvParser::getInstance()->parserCsvText(text);
    ASSERT_EQ(general.size(), 2u);
    ASSERT_EQ(level.size(), 2u);
    EXPECT_EQ(names(general[0]), (Fields{"c0", "c1", "c2", "c3", "c4"}));
    EXPECT_EQ(values(general[0]), (Fields{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(values(level[0]), (Fields{"1", "2", "3", "4", "5", "6"}));
    // A short line is padded, so every row can be read by column.
    EXPECT_EQ(values(level[1]), (Fields{"7", "8", "", "", "", ""}));
}

TEST(CsvTableShape, ALineWiderThanTheNamesGetsEmptyNames) {
    const CsvTable table = LevelCsvParser::getInstance()->parserCsvText("d\na,b\n1,2,3\n");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(names(table[0]), (Fields{"a", "b", ""}));
    EXPECT_EQ(values(table[0]), (Fields{"1", "2", "3"}));
}

TEST(CsvTableShape, BlankLinesProduceNoRows) {
    const CsvTable table =
        CsvParser::getInstance()->parserCsvText("d\nn1,n2,\n\n1,2,\n\n\n3,4,\n\n");
    // The names and data lines end in a comma and so count three fields. The general reader drops
    // the empty third, which leaves exactly n1 and n2.
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(values(table[1]), (Fields{"3", "4"}));
}

TEST(CsvTableShape, WindowsLineEndsStayInTheLastField) {
    const char* text = "d\r\nn1,n2\r\n1,2\r\n3,4\r\n";
    const CsvTable level = LevelCsvParser::getInstance()->parserCsvText(text);
    ASSERT_EQ(level.size(), 2u);
    EXPECT_EQ(level[0][1].second, "2\r");
    EXPECT_EQ(level[0][1].first, "n2\r");
    // The general reader drops that last column, carriage return and all.
    const CsvTable general = CsvParser::getInstance()->parserCsvText(text);
    EXPECT_EQ(values(general[1]), (Fields{"3"}));
}

TEST(CsvTableShape, FilesWithoutDataRowsGiveEmptyTables) {
    // The first two lines are used up as description and names, so a table needs a third line
    // before it has a row.
    for (const char* text : {"", "\n\n", "only a description", "description\nnames,row\n"})
        EXPECT_TRUE(LevelCsvParser::getInstance()->parserCsvText(text).empty()) << text;
}

class CsvFileTest : public ::testing::Test {
  protected:
    void SetUp() override { ge::AssetFiles::get().setSearchPaths({HEXBREW_TEST_FIXTURES "/data"}); }
    void TearDown() override { ge::AssetFiles::get().setSearchPaths({}); }
};

TEST_F(CsvFileTest, ReadsThroughTheSearchPaths) {
    const CsvTable table = CsvParser::getInstance()->parserCsvFile("LevelMapData.csv");
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(names(table[0]), (Fields{"level", "x", "y", "page"}));
    EXPECT_EQ(values(table[2]), (Fields{"3", "3,5", "510", "0"}));
    // The widest line counts five fields, one more than the four names kept above.
    EXPECT_EQ(CsvParser::getInstance()->widestFieldCount(), 5u);
}

TEST_F(CsvFileTest, MissingFilesGiveEmptyTablesAndForgetThePreviousFile) {
    CsvReader& reader = *LevelCsvParser::getInstance();
    // This read must succeed first; otherwise the empty state checked below would prove nothing
    // about forgetting.
    ASSERT_FALSE(reader.parserCsvFile("env.csv").empty());
    EXPECT_TRUE(reader.parserCsvFile("no/such/file.csv").empty());
    EXPECT_TRUE(reader.rawLines().empty());
    EXPECT_EQ(reader.widestFieldCount(), 0u);
    EXPECT_TRUE(reader.parserCsvFile(nullptr).empty());
    EXPECT_TRUE(reader.parserCsvFile("../data/env.csv").empty());  // never leaves a root
}

}  // namespace
