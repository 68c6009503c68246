// The online reward cycle: first start, popups, and taking the four rewards.

#include "progress_fixture.h"

namespace {

using OnlineRewardTest = ProgressTest;

TEST_F(OnlineRewardTest, FirstRunStartsStepOneWithFiveMinutes) {
    dm->startOnlineReward();
    EXPECT_EQ(dm->GetRewardItem(), 1);
    EXPECT_EQ(dm->getItemTime(), 300.0f);
    EXPECT_EQ(dm->GetRewardItemTime(), 300.0f);
    EXPECT_EQ(dm->GetOnlineTime(), 300.0f);
    // Step 3 stands for a cycle already under way. A second start that took no notice of it would
    // send the player back to step 1.
    dm->SetRewardItem(3);
    dm->startOnlineReward();  // only from -1
    EXPECT_EQ(dm->GetRewardItem(), 3);
}

TEST_F(OnlineRewardTest, PopupOpensOncePerStepWhenTheCountdownIsOver) {
    dm->startOnlineReward();
    EXPECT_FALSE(dm->checkOnlinePopup());  // still counting
    // A little below zero is a countdown that has run out between two frames. By the time the
    // popup has opened, the timer reads exactly 0.
    dm->setItemTime(-0.3f);
    dm->setShow_Win(true);
    EXPECT_FALSE(dm->checkOnlinePopup());  // a result window is open
    dm->setShow_Win(false);
    EXPECT_TRUE(dm->checkOnlinePopup());
    EXPECT_EQ(dm->getItemTime(), 0.0f);
    // The shown mark of a step is bit step + 1, so step 1 sets bit 2. That mark is what keeps the
    // next call from opening the popup again.
    EXPECT_TRUE(dm->getOnLineFlag(2));
    EXPECT_FALSE(dm->checkOnlinePopup());  // shown already for this step
    dm->SetRewardItem(5);
    // Bit 6 would be the shown mark of step 5. With it cleared, the false below can only come from
    // the step being past the last reward.
    dm->clearOnLineFlag(6);
    EXPECT_FALSE(dm->checkOnlinePopup());  // all taken
}

TEST_F(OnlineRewardTest, TakingEachStepStartsTheNextCountdown) {
    dm->startOnlineReward();
    // Entry step - 1 is the countdown that begins once that step is taken: taking step 1 starts
    // 1200 seconds, and taking step 4 still starts 5400 although no reward follows.
    const float expected[] = {1200.0f, 2700.0f, 3600.0f, 5400.0f};
    for (int step = 1; step <= 4; ++step) {
        // Each take has just started a new countdown, so it is brought to zero again before the
        // next one.
        dm->setItemTime(0.0f);
        EXPECT_EQ(dm->takeOnlineReward(), step);
        EXPECT_EQ(dm->GetRewardItem(), step + 1);
        EXPECT_EQ(dm->getItemTime(), expected[step - 1]);
        EXPECT_EQ(dm->GetRewardItemTime(), expected[step - 1]);
        EXPECT_EQ(dm->GetOnlineTime(), expected[step - 1]);
    }
    EXPECT_EQ(dm->takeOnlineReward(), -1);
    EXPECT_EQ(dm->GetRewardItem(), 5);
}

TEST_F(OnlineRewardTest, TakingSavesTheBitSets) {
    dm->startOnlineReward();
    dm->setLockShowFlag(1);
    dm->setDailyRewardFlag(2);
    dm->setOnLineFlag(2);
    dm->setItemTime(0.0f);  // the reward is due
    dm->takeOnlineReward();
    // Bit n is stored as 1 << n, so flag 1 reads as 2 and flag 2 as 4. The store is read with no
    // teardown in between, so the take itself has to save the sets.
    EXPECT_EQ(store().getInt("INT_SHOW_FLAG_NUM", 0), 1 << 1);
    EXPECT_EQ(store().getInt("INT_DAILYREWARD", 0), 1 << 2);
    EXPECT_EQ(store().getInt("INT_ONLINE_FLAG_NUM", 0), 1 << 2);
}

// Windows can overlap (the school opens the level-start dialog over itself).
TEST_F(OnlineRewardTest, ResultShownCountsOpenWindows) {
    dm->setShow_Win(true);
    dm->setShow_Win(true);
    dm->setShow_Win(false);
    EXPECT_TRUE(dm->getShow_Win());
    dm->setShow_Win(false);
    EXPECT_FALSE(dm->getShow_Win());
    // A close with no window open must not push the count below zero. At -1 the next open would
    // only bring it back to 0 and the window would read as closed.
    dm->setShow_Win(false);
    dm->setShow_Win(true);
    EXPECT_TRUE(dm->getShow_Win());
}

TEST_F(OnlineRewardTest, BitNumbersOutsideTheSetAreIgnored) {
    // The usable bits are 0 to 30. Bit 31 is the sign bit of a 32-bit int, and shifting one by a
    // negative count or by 32 and more is undefined in C++.
    for (int bit : {-1, 31, 32, 1000}) {
        dm->setOnLineFlag(bit);
        dm->setLockFlag(bit);
        EXPECT_FALSE(dm->getOnLineFlag(bit));
    }
    dm->setOnLine();
    dm->setFlag();
    // The fallback is -1, so a 0 here shows that the set was written and is empty, not that the
    // key is absent.
    EXPECT_EQ(store().getInt("INT_ONLINE_FLAG_NUM", -1), 0);
    EXPECT_EQ(store().getInt("INT_FLAG_NUM", -1), 0);
}

}  // namespace
