// What a player sees on the very first run, and the defaults that depend on it.

#include "progress_fixture.h"

namespace {

using FreshInstallTest = ProgressTest;

TEST_F(FreshInstallTest, StartsWithTheDocumentedValues) {
    EXPECT_EQ(dm->getLife(), 10);
    EXPECT_EQ(dm->getMaxLife(), 10);
    EXPECT_EQ(dm->getLevelLock(), 1);
    EXPECT_EQ(dm->getGold(), 0);
    EXPECT_TRUE(dm->getVoiceFlag());
    EXPECT_TRUE(dm->getEffectFlag());
    // Two of each in-game booster, one of each pre-level item, no revive.
    const int items[] = {2, 2, 2, 1, 1, 1, 0};
    for (int type = 0; type < DataManager::kItemTypes; ++type)
        EXPECT_EQ(dm->getItem(type), items[type]) << "type " << type;
    EXPECT_EQ(dm->getMagic1(), 1);
    EXPECT_EQ(dm->getMagic2(), 0);
    EXPECT_EQ(dm->getMagic3(), 0);
    EXPECT_EQ(dm->getItemMagic(), -1);
    EXPECT_TRUE(dm->isLockMagic());
    EXPECT_TRUE(dm->isWinLockRain() && dm->isWinLockFire() && dm->isWinLockMagic());
    EXPECT_TRUE(dm->isLockAdd() && dm->isLockLava() && dm->isLockSprite());
    EXPECT_EQ(dm->GetRewardItem(), -1);
    EXPECT_EQ(dm->getDailyDay(), 1);
    EXPECT_TRUE(dm->isFirstLogin());
    EXPECT_EQ(dm->getShowMapLevel(), 1);
    EXPECT_EQ(dm->getLimiteType(), 1);
    EXPECT_FALSE(dm->getShow_Win());
    EXPECT_EQ(dm->getLevelScore(1), 0);
    EXPECT_EQ(dm->getLevelStar(1), 0);
    // Every booster is locked, so the first day's offers have no candidate; the timers
    // and day stamps are set all the same.
    EXPECT_EQ(dm->GetPreGameItemIndex(), -1);
    EXPECT_EQ(dm->GetInGameItemIndex(), -1);
    EXPECT_EQ(dm->getMPreGameItemTime(), 3600.0f);
    EXPECT_EQ(dm->GetInGameDaily(), utc(2024, 3, 10));
}

TEST_F(FreshInstallTest, FirstMapVisitStartsTheSignInAtDayOne) {
    dm->checkNewDay();
    EXPECT_EQ(dm->getDailyDay(), 1);
    EXPECT_EQ(dm->GetRailyRewardState(), 1);
    EXPECT_EQ(dm->getDailyRewardTime(), utc(2024, 3, 10));
    EXPECT_TRUE(dm->isCanDailyReward());
    const int limit = dm->getLimiteType();
    EXPECT_TRUE(limit >= 0 && limit < 5) << limit;
}

// The booster bar reads the in-game booster keys with its own default of 1.
TEST_F(FreshInstallTest, OneBoosterKeyHasTwoReadings) {
    for (int tag = 0; tag < 3; ++tag) {
        EXPECT_EQ(dm->getItem(tag), 2);
        EXPECT_EQ(dm->getItemNumByTag(tag), 1);
    }
    EXPECT_EQ(dm->getItemNumByTag(3), 0);
    EXPECT_EQ(dm->getItemNumByTag(-1), 0);
    dm->saveItem(0, 5);
    EXPECT_EQ(dm->getItem(0), 5);
    EXPECT_EQ(dm->getItemNumByTag(0), 5);
    dm->saveItem(1, 0);
    EXPECT_EQ(dm->getItem(1), 0);
    EXPECT_EQ(dm->getItemNumByTag(1), 0);
    EXPECT_EQ(store().getInt("INT_ITEM_RAINBOWBALL_NUM", -1), 5);
}

// Booster locks default to the magic lock as read when the manager was made.
TEST_F(FreshInstallTest, BoosterLocksFollowTheStartUpMagicLock) {
    dm->setLockMagic(false);
    EXPECT_TRUE(dm->isWinLockFire());  // this run still has the lock it started with
    restart();
    EXPECT_FALSE(dm->isWinLockFire());
    EXPECT_FALSE(dm->isLockLava());
    EXPECT_FALSE(dm->getItemIsLockByTag(0));
    EXPECT_TRUE(dm->getItemIsLockByTag(3));  // not a booster bar tag
    dm->setWinLockRain(true);
    EXPECT_TRUE(dm->getItemIsLockByTag(0));
}

}  // namespace
