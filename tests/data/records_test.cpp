// Bubble records, type codes and their groups, and the caught-bubble counts.

#include <gtest/gtest.h>

#include <set>

#include "board/algorithm.h"
#include "board/ball_data.h"
#include "board/bubble_codes.h"
#include "engine/store/key_store.h"
#include "progress/data_manager.h"
#include "progress/ud_manager.h"

namespace {

// Pins down the board's plain data: how bubble and level records copy, assign and swap, which
// codes belong to which group, and how counts of caught bubbles are reordered and added up. The
// record and code tests need no setup. The counting test works on a DataManager that its fixture
// creates on an in-memory store and deletes afterwards.
TEST(BallDataRecord, FifthFieldRules) {
    const BallData none;
    EXPECT_EQ(none.type, NONE);
    EXPECT_EQ(none.attach + none.col + none.row + none.spare, 0);

    // The arguments are type, attach, column and row; spare is not among them and has to be set on
    // its own.
    BallData a(2, 1, 4, 5);
    a.spare = 9;
    const BallData copy(a);
    EXPECT_EQ(copy.type, 2);
    EXPECT_EQ(copy.row, 5);
    EXPECT_EQ(copy.spare, 0);  // a copy starts it at 0

    BallData b(0, 0, 0, 0);
    b.spare = 3;
    b = a;
    EXPECT_EQ(b.col, 4);
    EXPECT_EQ(b.spare, 3);  // assignment leaves it

    BallData c(7, 2, 1, 1);
    c.spare = 8;
    // The spare values stay with their objects while the other fields trade places: a turns into
    // type 7 but keeps its 9.
    swap(a, c);
    EXPECT_EQ(a.type, 7);
    EXPECT_EQ(c.type, 2);
    EXPECT_EQ(a.spare, 9);
    EXPECT_EQ(c.spare, 8);
}

TEST(NormalDataRecord, DefaultsAndSwap) {
    NormalData d;
    EXPECT_EQ(d.shots, 10);
    EXPECT_EQ(d.target, 6);
    EXPECT_EQ(d.star1, 1000);
    EXPECT_EQ(d.star2, 2000);
    EXPECT_EQ(d.star3, 3000);
    EXPECT_EQ(d.colOffset, 0);
    EXPECT_EQ(d.rowOffset, 0);
    NormalData e(2, 30, 4, 9, 1, 2, 3, 5, 6, {BallData(1, 0, 2, 3)});
    d.swap(e);
    EXPECT_EQ(d.mode, 2);
    EXPECT_EQ(d.rowOffset, 6);
    ASSERT_EQ(d.balls.size(), 1u);
    // The other side must receive the defaults, which tells a swap from a plain assignment.
    EXPECT_EQ(e.shots, 10);
    EXPECT_TRUE(e.balls.empty());
}

TEST(TypeCodes, GroupsHoldExactlyTheirCodes) {
    std::set<int> item, shot, big, anchor, fireRain;
    // The range runs past both ends of the known codes, so a group that takes in a negative or
    // unused code fails the comparison of sets.
    for (int code = -5; code <= 120; ++code) {
        if (Algorithm::Check_is_item(code)) item.insert(code);
        if (Algorithm::Check_is_shoot_item(code)) shot.insert(code);
        if (Algorithm::Check_is_big_ball(code)) big.insert(code);
        if (isAnchorCode(code)) anchor.insert(code);
        if (isFireRainTargetCode(code)) fireRain.insert(code);
    }
    EXPECT_EQ(item, (std::set<int>{5, 6, 7, 49, 50, 51, 52, 53, 58, 61}));
    EXPECT_EQ(shot, (std::set<int>{6, 7, 8}));
    EXPECT_EQ(big, (std::set<int>{49, 50, 51, 53, 63}));
    EXPECT_EQ(anchor, (std::set<int>{49, 50, 51}));
    EXPECT_EQ(fireRain, (std::set<int>{0, 1, 2, 3, 4, 54, 56, 57}));
}

TEST(TypeCodes, TableCoversEveryNamedCode) {
    for (int code : {0,  1,  2,  3,  4,  5,  6,  7,  8,  49, 50, 51, 52,
                     53, 54, 55, 56, 57, 58, 60, 61, 62, 63, 64, 100})
        ASSERT_NE(findBubbleType(code), nullptr) << code;
    EXPECT_EQ(findBubbleType(59), nullptr);
    EXPECT_EQ(findBubbleType(-1), nullptr);
    EXPECT_STREQ(findBubbleType(RED)->picture, "UI/Bubbles/win_red.png");
    EXPECT_STREQ(findBubbleType(FIREBALL)->childName, "FireBall");
    // A type can be in the table without a picture, so a found entry does not promise a non-null
    // one.
    EXPECT_EQ(findBubbleType(RANDOM_BAT)->picture, nullptr);
    for (int code : {49, 50, 51, 53}) {
        EXPECT_TRUE(findBubbleType(code)->invisible) << code;
        EXPECT_STREQ(findBubbleType(code)->picture, kDefaultBubblePicture);
    }
    EXPECT_EQ(kColourTints[VIOLET].r, 128);
    EXPECT_EQ(kColourParticleStarts[YELLOW].g, 124);
}

class BubbleNumTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The empty store goes in before the manager is created, because the totals below are
        // counted from 0.
        ge::KeyStore::installShared(ge::KeyStore::inMemory());
        dm = DataManager::createInstance();
    }
    void TearDown() override {
        DataManager::deleteInstance();
        UDManager::deleteInstance();
    }
    DataManager* dm = nullptr;
};

TEST_F(BubbleNumTest, CountsAreReorderedAndCreditedToTheSchoolLockedOrNot) {
    // The list runs blue, green, red, yellow, violet, so its third number, 3, is red. With false
    // as the second argument the counts are returned but not credited.
    const BubbleNum n = Algorithm::GetBubbleNum({1, 2, 3, 4, 5}, false);
    EXPECT_EQ(n.red, 3);
    EXPECT_EQ(n.yellow, 4);
    EXPECT_EQ(n.blue, 1);
    EXPECT_EQ(n.green, 2);
    EXPECT_EQ(n.violet, 5);
    EXPECT_EQ(dm->getRedNum(), 0);

    Algorithm::GetBubbleNum({1, 2, 3, 4, 5}, true);
    EXPECT_EQ(dm->getRedNum(), 3);
    EXPECT_EQ(dm->getYellowNum(), 4);
    EXPECT_EQ(dm->getBlueNum(), 1);

    dm->setLockMagic(false);  // an open school still collects
    Algorithm::GetBubbleNum({1, 2, 3, 4, 5}, true);
    // Credits add up: 3 from the first call and 3 from this one.
    EXPECT_EQ(dm->getRedNum(), 6);
    EXPECT_EQ(dm->getYellowNum(), 8);
    EXPECT_EQ(dm->getBlueNum(), 2);

    // Colours beyond the end of a short list count as 0.
    const BubbleNum shortList = Algorithm::GetBubbleNum({7}, false);
    EXPECT_EQ(shortList.blue, 7);
    EXPECT_EQ(shortList.violet, 0);
}

}  // namespace
