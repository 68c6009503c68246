// The daily video offers: expiry, the random choice and the daily redraw.

#include <cmath>
#include <set>

#include "progress_fixture.h"

namespace {

// Two daily offers are tested, one for pre-game types 3 to 5 and one for in-game types 0 to 2. An
// index of 0 or more names the type on offer, while -1 means none, -2 used and -3 expired; a timer
// runs only for an offer that stands. Candidates must be unlocked, and a daily draw also wants
// them out of stock. Restarting the manager on a later date draws again, while a restart on the
// same date brings back what was saved.
class OffersTest : public ProgressTest {
  protected:
    // A fresh install has all six types locked, so without this the random picks would have no
    // candidate and return -1.
    void unlockAll() {
        dm->setWinLockRain(false);
        dm->setWinLockFire(false);
        dm->setWinLockMagic(false);
        dm->setLockAdd(false);
        dm->setLockLava(false);
        dm->setLockSprite(false);
    }
    template <class Pick>
    static std::set<int> draws(Pick pick) {
        // Comparing the whole set catches both a forbidden type and one that never comes up. With
        // three equally likely types, missing one in 200 draws has a chance of about (2/3)^200,
        // practically zero.
        std::set<int> seen;
        for (int i = 0; i < 200; ++i) seen.insert(pick());
        return seen;
    }
};

TEST_F(OffersTest, ATimerThatRunsOutExpiresTheOffer) {
    dm->SetPreGameItemIndex(4);
    dm->setMPreGameItemTime(3.0f);
    dm->SetInGameItemIndex(1);
    dm->setMInGameItemTime(10.0f);
    // The first timer would reach 3 - 5 = -2 but is stored as -1, and its offer becomes -3. The
    // second goes from 10 to 5 and its offer stands.
    dm->countDown(5.0f);
    EXPECT_EQ(dm->getMPreGameItemTime(), -1.0f);
    EXPECT_EQ(dm->GetPreGameItemIndex(), -3);
    EXPECT_EQ(store().getInt("INT_PREGAMEITEMINDEX", 0), -3);
    EXPECT_EQ(dm->getMInGameItemTime(), 5.0f);
    EXPECT_EQ(dm->GetInGameItemIndex(), 1);
    EXPECT_FALSE(dm->canCountDownPreGameItem());
    EXPECT_TRUE(dm->canCountDownInGameItem());
}

TEST_F(OffersTest, UsedExpiredOrAbsentOffersDoNotCountDown) {
    for (int index : {-1, -2, -3}) {
        dm->SetInGameItemIndex(index);
        dm->setMInGameItemTime(50.0f);
        dm->countDown(5.0f);
        EXPECT_EQ(dm->getMInGameItemTime(), 50.0f) << index;
        EXPECT_EQ(dm->GetInGameItemIndex(), index);
    }
    dm->SetInGameItemIndex(2);
    // The timer is still 50 from the loop. Subtracting NaN would make it NaN for good, so that
    // step is ignored and the next gives 50 - 1 = 49.
    dm->countDown(std::nanf(""));
    dm->countDown(1.0f);
    EXPECT_EQ(dm->getMInGameItemTime(), 49.0f);
}

TEST_F(OffersTest, RandomOfferPicksOnlyUnlockedEmptyTypes) {
    unlockAll();
    dm->saveItem(3, 0);
    dm->saveItem(4, 2);  // in stock: no offer for it
    dm->saveItem(5, 0);
    EXPECT_EQ(draws([this] { return dm->randomPreGameItemIndex(); }), (std::set<int>{3, 5}));
    dm->setLockSprite(true);
    EXPECT_EQ(draws([this] { return dm->randomPreGameItemIndex(); }), (std::set<int>{3}));
    // Now 3 and 4 are in stock and 5 is locked, so no candidate is left.
    dm->saveItem(3, 1);
    EXPECT_EQ(dm->randomPreGameItemIndex(), -1);

    for (int type = 0; type < 3; ++type) dm->saveItem(type, 0);
    EXPECT_EQ(draws([this] { return dm->randomInGameItemIndex(); }), (std::set<int>{0, 1, 2}));
    dm->setWinLockFire(true);
    EXPECT_EQ(draws([this] { return dm->randomInGameItemIndex(); }), (std::set<int>{0, 2}));
}

TEST_F(OffersTest, TipKeepsTheCurrentOfferElseIgnoresStock) {
    unlockAll();
    dm->SetPreGameItemIndex(5);
    EXPECT_EQ(dm->randomTipPreGameItemIndex(), 5);
    // With the offer expired, the tip picks among unlocked types. Types 4 and 5 both qualify
    // although one of each is in stock.
    dm->SetPreGameItemIndex(-3);
    dm->setLockAdd(true);
    EXPECT_EQ(draws([this] { return dm->randomTipPreGameItemIndex(); }), (std::set<int>{4, 5}));
    dm->setWinLockRain(true);
    dm->setWinLockFire(true);
    dm->setWinLockMagic(true);
    dm->SetInGameItemIndex(-1);
    EXPECT_EQ(dm->randomTipInGameItemIndex(), -1);
}

TEST_F(OffersTest, ANewDayDrawsFreshOffersAndTheSameDayKeepsTheTimers) {
    unlockAll();
    // Empty stock makes all six types candidates, so the draw on the new day cannot come back as
    // -1.
    for (int type = 0; type < 6; ++type) dm->saveItem(type, 0);
    dm->SetPreGameItemIndex(-2);
    dm->SetInGameItemIndex(-3);
    dm->setMInGameItemTime(123.0f);
    // The timer has to be in the store before the restart, since the new manager reads its 123
    // from there.
    dm->saveDB();

    restart();  // same day: nothing drawn, the saved timer comes back
    EXPECT_EQ(dm->GetPreGameItemIndex(), -2);
    EXPECT_EQ(dm->GetInGameItemIndex(), -3);
    EXPECT_EQ(dm->getMInGameItemTime(), 123.0f);

    ge::WallClock::advance(86400);
    restart();
    const int pre = dm->GetPreGameItemIndex();
    const int in = dm->GetInGameItemIndex();
    // The draw is random, so the test accepts the whole range of types. Both timers start over at
    // 3600, and the day stamp becomes the current time.
    EXPECT_TRUE(pre >= 3 && pre <= 5) << pre;
    EXPECT_TRUE(in >= 0 && in <= 2) << in;
    EXPECT_EQ(dm->getMPreGameItemTime(), 3600.0f);
    EXPECT_EQ(dm->getMInGameItemTime(), 3600.0f);
    EXPECT_EQ(dm->GetPreGameDaily(), dm->getCurrentTime());
}

}  // namespace
