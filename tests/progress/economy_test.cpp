// Gold, boosters, potions and unlocks, and what each reports to analytics.

#include <cmath>
#include <limits>

#include "progress_fixture.h"

namespace {

// Each test changes gold, stock, potions or unlocks through dm, then compares the new counts and,
// where it matters, the exact list of analytics calls from hostCalls. Amounts that would leave the
// valid range are refused or held at its edge. Stock starts from the fresh-install values, two
// each of types 0 to 2, one each of 3 to 5 and none of 6, and the expected sums build on those.
// Plain setters such as setGold and addItem are not reported, so tests can use them to prepare a
// state.
class EconomyTest : public ProgressTest {
  protected:
    void SetUp() override {
        // The base set-up runs first, so that clearing afterwards also removes any calls it
        // recorded.
        ProgressTest::SetUp();
        PlatformManager::GetInstance()->clearCalls();
    }
};

TEST_F(EconomyTest, SpendingMoreGoldThanOwnedIsRefused) {
    dm->setGold(1500);
    EXPECT_FALSE(dm->enoughGold(2000));
    EXPECT_FALSE(dm->useGold(2000));
    EXPECT_EQ(dm->getGold(), 1500);
    // Spending exactly what is owned is allowed and leaves 0, and a balance of 0 still covers a
    // price of 0.
    EXPECT_TRUE(dm->useGold(1500));
    EXPECT_EQ(dm->getGold(), 0);
    EXPECT_TRUE(dm->enoughGold(0));
}

TEST_F(EconomyTest, GoldSumsStopAtTheIntLimits) {
    dm->setGold(std::numeric_limits<int>::max() - 5);
    // The plain sum would pass the int maximum by 95, which is undefined for signed ints, so it
    // stops at the maximum.
    dm->addGold(100);
    EXPECT_EQ(dm->getGold(), std::numeric_limits<int>::max());
    // A float this large does not fit an int, and converting it directly is undefined. It has to
    // be limited before the conversion.
    dm->updateGold(1e30f);
    EXPECT_EQ(dm->getGold(), std::numeric_limits<int>::max());
    dm->setGold(100);
    dm->updateGold(2.7f);
    EXPECT_EQ(dm->getGold(), 102);
    // The fraction is cut from the sum, not from the change: 102 - 2.5 = 99.5 gives 99, whereas
    // cutting -2.5 to -2 first would give 100.
    dm->updateGold(-2.5f);
    EXPECT_EQ(dm->getGold(), 99);  // integer part of 99.5
    // NaN compares false with both limits, so a range check alone would let it through. The
    // balance stays at 99.
    dm->updateGold(std::nanf(""));
    EXPECT_EQ(dm->getGold(), 99);
}

TEST_F(EconomyTest, GoldGainsAreReported) {
    dm->payGold(0.99, 5500);
    dm->bonusGold(500, 4);
    EXPECT_EQ(dm->getGold(), 6000);
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"StatisticsPayGold(0.99, 5500)",
                                                     "StatisticsBonusGold(500, 4)"}));
}

// Inside a batch the host hears of a gain only once it is saved, at the batch's end; the
// game reads the new counts at once.
TEST_F(EconomyTest, GainsInABatchAreReportedWhenTheBatchIsWritten) {
    dm->setGold(100);
    {
        // The batch lasts as long as this variable. Its end at the closing brace writes the
        // changes and lets the held reports out in the order of the calls.
        auto batch = UDManager::batch();
        dm->bonusGold(500, 4);
        dm->bonusItem(0, 1, 3);
        dm->useItem(0, 1);
        EXPECT_EQ(dm->getGold(), 600);
        EXPECT_TRUE(hostCalls().empty());
    }
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"StatisticsBonusGold(500, 4)",
                                                     "StatisticsBonusItem(0, 1, 3000, 3)",
                                                     "StatisticsUseItem(0, 1, 3000)"}));
}

TEST_F(EconomyTest, PaymentsAddUpAndAreReported) {
    dm->savePaymentAmount(2.99);
    dm->savePaymentAmount(0.99);
    // The sum is made of binary fractions, so it is compared with a tolerance of a few rounding
    // steps instead of exact equality.
    EXPECT_DOUBLE_EQ(dm->getPaymentAmount(), 3.98);
    EXPECT_DOUBLE_EQ(store().getDouble("DOUBLE_PAYMENTAMOUT", 0.0), 3.98);
    EXPECT_EQ(hostCalls().size(), 2u);
    EXPECT_EQ(hostCalls()[0], "StatisticsPaymentAmount()");
    // This is a separate running total: 3 + 4 = 7, untouched by the 3.98 saved above.
    dm->updatePayMoney(3);
    dm->updatePayMoney(4);
    EXPECT_EQ(dm->getPayMoney(), 7);
}

TEST_F(EconomyTest, ItemOperationsChangeStockAndReportWithTheTypeValue) {
    dm->buyItem(3, 2);       // 1 + 2
    dm->bonusItem(0, 1, 3);  // 2 + 1
    dm->useItem(1, 1);       // 2 - 1
    dm->useItem(4, 0);       // a use of 0 is reported as one use
    // The report carries the amount asked for, 5, even though the stock was 0 and nothing could be
    // removed.
    dm->useItem(6, 5);       // never below 0
    dm->addItem(2, 4);       // not reported
    EXPECT_EQ(dm->getItem(3), 3);
    EXPECT_EQ(dm->getItem(0), 3);
    EXPECT_EQ(dm->getItem(1), 1);
    EXPECT_EQ(dm->getItem(4), 1);
    EXPECT_EQ(dm->getItem(6), 0);
    EXPECT_EQ(dm->getItem(2), 6);
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{
                               "StatisticsBuyItem(3, 2, 2000)",
                               "StatisticsBonusItem(0, 1, 3000, 3)",
                               "StatisticsUseItem(1, 1, 5000)",
                               "StatisticsUseItem(4, 1, 2000)",
                               "StatisticsUseItem(6, 5, 5000)",
                           }));
}

TEST_F(EconomyTest, ItemTypesWithoutStockAreIgnored) {
    // Valid types are 0 to 6, so -1 and 7 test both edges. The saved 9 must not be readable
    // afterwards, and no call may reach analytics.
    for (int type : {-1, 7, 100}) {
        dm->saveItem(type, 9);
        dm->buyItem(type, 1);
        dm->bonusItem(type, 1, 1);
        dm->useItem(type, 1);
        EXPECT_EQ(dm->getItem(type), 0);
    }
    EXPECT_TRUE(hostCalls().empty());
}

TEST_F(EconomyTest, PotionsNeverGoBelowZero) {
    dm->useMagic(0, 1);
    dm->useMagic(1, 3);
    // The first argument picks the potion, 0 to 2 for getMagic1 to getMagic3. Here 3 and -1 match
    // none and change nothing.
    dm->useMagic(3, 1);
    dm->useMagic(-1, 1);
    EXPECT_EQ(dm->getMagic1(), 0);
    EXPECT_EQ(dm->getMagic2(), 0);
    dm->setMagic3(5);
    dm->useMagic(2, 2);
    EXPECT_EQ(dm->getMagic3(), 3);
}

TEST_F(EconomyTest, UnlockingPastThirtyFourOpensTheSchoolAndStopsAtThreeHundred) {
    dm->setLevelLock(33);
    dm->levelUnlock();
    EXPECT_EQ(dm->getLevelLock(), 34);
    EXPECT_TRUE(dm->isLockMagic());
    // The lock still holds at 34 and opens on the step to 35, so the boundary is checked on both
    // sides.
    dm->levelUnlock();
    EXPECT_EQ(dm->getLevelLock(), 35);
    EXPECT_FALSE(dm->isLockMagic());

    dm->setLevelLock(299);
    dm->levelUnlock();
    dm->levelUnlock();
    EXPECT_EQ(dm->getLevelLock(), 300);
    dm->setLevelLock(450);  // a damaged save reads as the last level and goes no further
    dm->levelUnlock();
    EXPECT_EQ(dm->getLevelLock(), 300);
}

TEST_F(EconomyTest, ScoresAndStarsArePerLevel) {
    dm->setLevelScore(5, 1200);
    dm->setLevelStar(5, 2);
    // The flag comes before the level here, unlike in the two setters above. Swapped arguments
    // would still compile, because bool and int convert to each other.
    dm->setGetLevelReward(true, 5);
    EXPECT_EQ(dm->getLevelScore(5), 1200);
    EXPECT_EQ(dm->getLevelStar(5), 2);
    EXPECT_TRUE(dm->isGetLevelReward(5));
    EXPECT_EQ(dm->getLevelScore(6), 0);
    EXPECT_FALSE(dm->isGetLevelReward(6));
    // The level number is part of the saved key, which keeps level 5 apart from level 6.
    EXPECT_EQ(store().getInt("SCORE5", 0), 1200);
}

}  // namespace
