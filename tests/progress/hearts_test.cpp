// Hearts: spending at level start, the win refund, and the refill the map runs.

#include <limits>

#include "progress_fixture.h"

namespace {

using HeartsTest = ProgressTest;

struct RefillCase {
    const char* name;
    int hearts;
    int awayMinutes;  // since the anchor was stored
    int heartsAfter;
    bool anchorIsNow;  // the stored anchor became now
    int returned;      // seconds to the next heart as the tick reports them
};

TEST_F(HeartsTest, RefillGrantsWholeIntervalsAndDropsTheRest) {
    const RefillCase cases[] = {
        {"45 minutes from 8", 8, 45, 9, true, 900},
        {"10 minutes from 8", 8, 10, 8, false, 1200},
        {"exactly 30 minutes", 8, 30, 9, true, 1800},
        {"one hour from 5", 5, 60, 7, true, 1800},
        {"two hours from 8 fills up", 8, 120, 10, true, 0},
        {"full: nothing moves", 10, 300, 10, false, 0},
    };
    for (const RefillCase& c : cases) {
        SCOPED_TRACE(c.name);
        const long now = dm->getCurrentTime();
        const long anchor = now - c.awayMinutes * 60L;
        dm->setLife(c.hearts);
        dm->setLastTime(anchor);
        long running = 0;
        EXPECT_EQ(dm->updateLifeRefill(running), c.returned);
        EXPECT_EQ(dm->getLife(), c.heartsAfter);
        EXPECT_EQ(dm->getLastLifeTime(), c.anchorIsNow ? now : anchor);
    }
}

// The edge case the players notice: the next heart after the 45-minute grant is a full
// 30 minutes away, not 15.
TEST_F(HeartsTest, TimeBeyondTheGrantIsLost) {
    dm->setLife(8);
    dm->setLastTime(dm->getCurrentTime() - 45 * 60);
    long running = 0;
    dm->updateLifeRefill(running);
    ge::WallClock::advance(0.02);
    EXPECT_EQ(dm->updateLifeRefill(running), 1800);
    ge::WallClock::advance(29 * 60);
    dm->updateLifeRefill(running);
    EXPECT_EQ(dm->getLife(), 9);
    ge::WallClock::advance(60);
    dm->updateLifeRefill(running);
    EXPECT_EQ(dm->getLife(), 10);
}

TEST_F(HeartsTest, ClockSetBackMovesTheAnchorToNow) {
    const long now = dm->getCurrentTime();
    dm->setLife(4);
    dm->setLastTime(now + 3600);
    long running = 0;
    EXPECT_EQ(dm->updateLifeRefill(running), 1800);
    EXPECT_EQ(dm->getLastLifeTime(), now);
    EXPECT_EQ(running, now);
    EXPECT_EQ(dm->getLife(), 4);
}

TEST_F(HeartsTest, LevelStartSpendsAHeartAndSetsTheFirstAnchor) {
    const long t0 = dm->getCurrentTime();
    EXPECT_TRUE(dm->spendLifeForLevel());
    EXPECT_EQ(dm->getLife(), 9);
    EXPECT_TRUE(dm->getIsStart());
    EXPECT_EQ(dm->getLastLifeTime(), t0);
    ge::WallClock::advance(100);
    EXPECT_TRUE(dm->spendLifeForLevel());
    EXPECT_EQ(dm->getLastLifeTime(), t0);  // only the very first start sets it

    dm->setLife(0);
    EXPECT_FALSE(dm->spendLifeForLevel());
    EXPECT_EQ(dm->getLife(), 0);
    dm->decLife();
    EXPECT_EQ(dm->getLife(), 0);
}

// From 10 hearts the anchor is old: starting and losing a level gets the heart back at
// the next map tick.
TEST_F(HeartsTest, LostLevelFromFullHeartsIsRefilledAtOnce) {
    dm->spendLifeForLevel();  // sets the anchor
    dm->setLife(10);
    ge::WallClock::advance(5 * 3600);
    ASSERT_TRUE(dm->spendLifeForLevel());
    long running = 0;
    EXPECT_EQ(dm->updateLifeRefill(running), 0);
    EXPECT_EQ(dm->getLife(), 10);
}

TEST_F(HeartsTest, WinGivesTheHeartBackEvenAboveTheMaximum) {
    const long old = dm->getCurrentTime() - 999;
    dm->setLastTime(old);
    dm->setLife(8);
    dm->giveLifeBackOnWin();
    EXPECT_EQ(dm->getLife(), 9);
    EXPECT_EQ(dm->getLastLifeTime(), old);
    dm->giveLifeBackOnWin();
    EXPECT_EQ(dm->getLife(), 10);
    EXPECT_EQ(dm->getLastLifeTime(), dm->getCurrentTime());
    dm->giveLifeBackOnWin();
    EXPECT_EQ(dm->getLife(), 11);
}

// A damaged save must neither hang the map's tick nor overflow.
TEST_F(HeartsTest, DamagedAnchorOrMaximumStaysBounded) {
    store().setString("LONG_LONG_EXIT_TIME", "-99999999999999999999");
    dm->setLife(2);
    long running = 0;
    EXPECT_EQ(dm->updateLifeRefill(running), 0);
    EXPECT_EQ(dm->getLife(), 10);

    dm->setMaxLife(std::numeric_limits<int>::max());
    dm->setLife(0);
    dm->setLastTime(0);
    const int remaining = dm->updateLifeRefill(running);
    EXPECT_EQ(dm->getLife(), dm->getCurrentTime() / 1800);
    EXPECT_GT(remaining, 0);
    EXPECT_LE(remaining, 1800);
}

}  // namespace
