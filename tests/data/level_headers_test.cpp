// The level index: modes by position, carry-over, and malformed files.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/level_headers.h"
#include "engine/assets/asset_files.h"

namespace {

// Feeds the level index a fixture file or short JSON texts and compares the ids and modes that
// come out, in list order. The index is a static instance shared by the tests and reading adds to
// it, so it is dropped before and after each test. A mode can carry over from the entry before, so
// the expected lists depend on order.
class LevelHeadersTest : public ::testing::Test {
  protected:
    void SetUp() override { LevelHeaders::deleteInstance(); }
    void TearDown() override {
        LevelHeaders::deleteInstance();
        ge::AssetFiles::get().setSearchPaths({});
    }
    static std::vector<int> modes() {
        std::vector<int> out;
        for (const LevelData& entry : LevelHeaders::getInstance()) out.push_back(entry.mode);
        return out;
    }
    static std::vector<int> ids() {
        std::vector<int> out;
        for (const LevelData& entry : LevelHeaders::getInstance()) out.push_back(entry.id);
        return out;
    }
};

TEST_F(LevelHeadersTest, ReadsTheFileAndLooksEntriesUpByPosition) {
    ge::AssetFiles::get().setSearchPaths({HEXBREW_TEST_FIXTURES "/data"});
    LevelHeaders::readJson();
    // id 4 has no "levelHeader" and is skipped, so id 5 moves up to position 3; id 3 has
    // no "gameData" and id 7 an unknown word: both keep the mode before them.
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3, 5, 6, 7}));
    // Id 3 repeats the 2 of id 2, and id 7 the 1 of id 6.
    EXPECT_EQ(modes(), (std::vector<int>{0, 2, 2, 3, 1, 1}));
    ASSERT_NE(LevelHeaders::getLevelData(3), nullptr);
    EXPECT_EQ(LevelHeaders::getLevelData(3)->id, 5);
    // Six entries fill positions 0 to 5, so 6 is the first one past the end.
    EXPECT_EQ(LevelHeaders::getLevelData(6), nullptr);
    EXPECT_EQ(LevelHeaders::getLevelData(-1), nullptr);
    EXPECT_EQ(LevelHeaders::getMode(1), 2);
    EXPECT_EQ(LevelHeaders::getMode(99, 0), 0);
}

TEST_F(LevelHeadersTest, AFirstEntryWithoutModeIsClassic) {
    LevelHeaders::readJsonText(
        R"({"levelHeaders":[{"id":1,"levelHeader":{}},{"id":2,"levelHeader":{"gameData":7}}]})");
    // There is no entry before id 1 to take a mode from, so it gets 0; the number 7 is not a mode
    // word, so id 2 keeps that 0.
    EXPECT_EQ(modes(), (std::vector<int>{0, 0}));
}

TEST_F(LevelHeadersTest, MalformedFilesLeaveTheListUnchanged) {
    LevelHeaders::readJsonText(R"({"levelHeaders":[{"id":1,"levelHeader":{"gameData":"hit"}}]})");
    const char* const broken[] = {
        "",
        "not json",
        R"({"levelHeaders":[{"id":1,)",
        R"([{"id":1,"levelHeader":{"gameData":"hit"}}])",
        R"({"levels":[]})",
        R"({"levelHeaders":{"id":1}})",
        "{\"levelHeaders\":[{\"id\":1,\"levelHeader\":{\"gameData\":\"hit\"}}]}\xff",
    };
    // The texts go one after another into the same list. Two of them hold a complete entry, one in
    // a bare array and one before a stray byte; taking either would make the size 2.
    for (const char* text : broken) {
        LevelHeaders::readJsonText(text);
        EXPECT_EQ(LevelHeaders::getInstance().size(), 1u) << text;
    }
    ge::AssetFiles::get().setSearchPaths({HEXBREW_TEST_FIXTURES "/no-such-folder"});
    LevelHeaders::readJson();
    EXPECT_EQ(LevelHeaders::getInstance().size(), 1u);
}

TEST_F(LevelHeadersTest, OddIdsAndElementsAreHandled) {
    LevelHeaders::readJsonText(R"({"levelHeaders":[
        {"id":"12","levelHeader":{"gameData":"save"}},
        {"id":3.9,"levelHeader":"not an object"},
        {"id":99999999999,"levelHeader":{"gameData":"wheel"}},
        {"id":-99999999999,"levelHeader":{"gameData":"classic"}},
        {"id":18446744073709551615,"levelHeader":{"gameData":"classic"}},
        42, null, "x"
    ]})");
    // A string id counts as 0, 3.9 is cut to 3, and numbers outside int stop at its nearest limit.
    // The last three elements are not objects and add nothing.
    EXPECT_EQ(ids(), (std::vector<int>{0, 3, 2147483647, -2147483647 - 1, 2147483647}));
    EXPECT_EQ(modes(), (std::vector<int>{1, 1, 2, 0, 0}));
}

TEST_F(LevelHeadersTest, ANameGivenTwiceCountsWithItsLastValue) {
    LevelHeaders::readJsonText(R"({"levelHeaders": 1, "levelHeaders": [
        {"id": 1, "id": 5, "levelHeader": {"gameData": "hit", "gameData": "wheel"}},
        {"id": 2, "levelHeader": {"gameData": "save"}, "levelHeader": 0}
    ]})");
    EXPECT_EQ(ids(), (std::vector<int>{5, 2}));
    // The last "levelHeader" of id 2 is 0, so its "save" is lost and the 2 of the wheel carries
    // over.
    EXPECT_EQ(modes(), (std::vector<int>{2, 2}));
}

TEST_F(LevelHeadersTest, AnIdBeyond64BitsRefusesTheWholeFile) {
    LevelHeaders::readJsonText(R"({"levelHeaders":[{"id":1,"levelHeader":{"gameData":"hit"}},
        {"id":100000000000000000000,"levelHeader":{}}]})");
    EXPECT_TRUE(LevelHeaders::getInstance().empty());
}

TEST_F(LevelHeadersTest, ASecondReadAppends) {
    const char* text = R"({"levelHeaders":[{"id":1,"levelHeader":{"gameData":"wheel"}}]})";
    LevelHeaders::readJsonText(text);
    LevelHeaders::readJsonText(R"({"levelHeaders":[{"id":2,"levelHeader":{}}]})");
    // The second text gives no mode, so its entry takes the 2 left by the first read: carry-over
    // crosses reads.
    EXPECT_EQ(modes(), (std::vector<int>{2, 2}));
}

}  // namespace
