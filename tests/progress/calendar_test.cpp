// Calendar days, the map's new-day rule and the daily sign-in.

#include "progress_fixture.h"

namespace {

using CalendarTest = ProgressTest;

// These tests set the wall clock, call checkNewDay as a map visit would, and read the sign-in day,
// its state and the saved flags. State 1 means the day's reward can be taken and 2 that it has
// been. A later calendar date reopens the reward, and the day number moves on only if the previous
// reward was taken. The same check restarts the online reward cycle, so the clock has to be moved
// before checkNewDay for anything to change.
TEST_F(CalendarTest, ALaterCalendarDayCountsNotTwentyFourHours) {
    struct Case {
        std::int64_t now, stamp;
        bool reset;
    } const cases[] = {
        {utc(2024, 3, 10, 12), 0, true},
        {utc(2024, 3, 10, 12), utc(2024, 3, 10, 0, 1), false},
        {utc(2024, 3, 10, 0, 1), utc(2024, 3, 9, 23, 59), true},  // two minutes, new day
        {utc(2024, 1, 1, 0, 5), utc(2023, 12, 31, 23, 0), true},  // new year, smaller yday
        {utc(2025, 1, 1), utc(2024, 12, 31), true},               // after a leap year
        {utc(2024, 3, 10), utc(2024, 3, 11), false},              // stamp in the future
        {utc(2024, 3, 10), utc(2025, 1, 1), false},
    };
    for (const Case& c : cases) {
        // canResetTime receives just the old stamp and compares it with the current time, so the
        // clock must be fixed before the call.
        ge::WallClock::setFixed(c.now);
        EXPECT_EQ(dm->canResetTime(static_cast<long>(c.stamp)), c.reset)
            << c.now << " vs " << c.stamp;
    }
    // The result is the day of the month, here 29 for a leap day.
    EXPECT_EQ(dm->localDay(static_cast<long>(utc(2024, 2, 29))), 29);
}

TEST_F(CalendarTest, NewYearAfterThirtyFirstOfDecemberIsANewDay) {
    ge::WallClock::setFixed(utc(2023, 12, 31, 22));
    dm->checkNewDay();
    dm->takeDailyReward(1);
    // Eleven hours later the day of the year has dropped from the 365th to the 1st. A comparison
    // that ignored the year would take this for an earlier day and keep the sign-in closed.
    ge::WallClock::setFixed(utc(2024, 1, 1, 9));
    dm->checkNewDay();
    EXPECT_EQ(dm->getDailyDay(), 2);
    EXPECT_EQ(dm->GetRailyRewardState(), 1);
    EXPECT_TRUE(dm->isCanDailyReward());
}

TEST_F(CalendarTest, SameDayChangesNothing) {
    dm->checkNewDay();
    dm->takeDailyReward(1);
    // The 3 is a marker: a new day puts the reward item back to 1, so finding 3 afterwards shows
    // that no restart ran.
    dm->SetRewardItem(3);
    ge::WallClock::advance(3600);
    dm->checkNewDay();
    EXPECT_EQ(dm->getDailyDay(), 1);
    EXPECT_EQ(dm->GetRailyRewardState(), 2);
    EXPECT_EQ(dm->GetRewardItem(), 3);
}

TEST_F(CalendarTest, UntakenRewardKeepsTheDay) {
    dm->checkNewDay();
    // Day 4 is open but never taken. The next day must neither skip to 5 nor fall back to 1, and
    // the reward stays available in state 1.
    dm->setDailyDay(4);
    ge::WallClock::advance(86400);
    dm->checkNewDay();
    EXPECT_EQ(dm->getDailyDay(), 4);
    EXPECT_EQ(dm->GetRailyRewardState(), 1);
}

TEST_F(CalendarTest, SignInWrapsToDayOneAfterDaySeven) {
    dm->checkNewDay();
    std::vector<int> days;
    for (int i = 0; i < 9; ++i) {
        days.push_back(dm->getDailyDay());
        ASSERT_TRUE(dm->isCanDailyReward()) << "visit " << i;
        EXPECT_FALSE(dm->takeDailyReward(dm->getDailyDay()).empty());
        EXPECT_FALSE(dm->isCanDailyReward());
        // Each pass ends by opening the following day, so the next visit can take its reward at
        // once. Day 7 is followed by day 1, which is why visits 8 and 9 read 1 and 2.
        ge::WallClock::advance(86400);
        dm->checkNewDay();
    }
    EXPECT_EQ(days, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1, 2}));
    // The bits of the old week are gone from the saved set as well.
    EXPECT_EQ(store().getInt("INT_DAILYREWARD", -1), 1 << 1 | 1 << 2);
}

TEST_F(CalendarTest, NewDayRestartsTheOnlineCycleAndClearsItsPopupMarks) {
    dm->checkNewDay();
    dm->SetRewardItem(5);
    // All seven bits are set, a mask of 127. The new day clears bits 2 to 5, which leaves 1 + 2 +
    // 64 = 67.
    for (int bit : {0, 1, 2, 3, 4, 5, 6}) dm->setOnLineFlag(bit);
    dm->setShowFree(true);
    ge::WallClock::advance(86400);
    dm->checkNewDay();
    EXPECT_EQ(dm->GetRewardItem(), 1);
    EXPECT_EQ(dm->GetRewardItemTime(), 300.0f);
    EXPECT_EQ(dm->getItemTime(), 300.0f);
    EXPECT_EQ(dm->GetOnlineTime(), 300.0f);
    for (int bit = 2; bit <= 5; ++bit) EXPECT_FALSE(dm->getOnLineFlag(bit)) << bit;
    EXPECT_TRUE(dm->getOnLineFlag(0) && dm->getOnLineFlag(1) && dm->getOnLineFlag(6));
    EXPECT_EQ(store().getInt("INT_ONLINE_FLAG_NUM", 0), 1 << 0 | 1 << 1 | 1 << 6);
    EXPECT_FALSE(dm->getShowFree());
    EXPECT_FALSE(store().getBool("BOOL_FREE_TIME", true));
}

TEST_F(CalendarTest, TakingTheSignInGrantsWithTheMark) {
    dm->checkNewDay();
    // Earlier calls are dropped so that the exact list below holds nothing but the report of this
    // grant.
    PlatformManager::GetInstance()->clearCalls();
    const long now = dm->getCurrentTime();
    const std::vector<Prop_Info> got = dm->takeDailyReward(3);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, 5);
    EXPECT_EQ(dm->getItem(5), 2);
    EXPECT_EQ(dm->GetRailyRewardState(), 2);
    EXPECT_TRUE(dm->getDailyRewardFlag(3));
    EXPECT_EQ(store().getInt("INT_DAILYREWARD", 0), 1 << 3);
    EXPECT_EQ(dm->getDailyRewardTime(), now);
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"StatisticsBonusItem(5, 1, 2000, 1)"}));
    // Taken once only.
    EXPECT_TRUE(dm->takeDailyReward(3).empty());
    EXPECT_EQ(dm->getItem(5), 2);

    // Day 7 is still granted although the state is already 2, so the refusal of a second day 3
    // goes by the day asked for, not by the state. The three rewards add one each to types 3, 4
    // and 5; type 5 goes from 1 through 2 to 3.
    const std::vector<Prop_Info> week = dm->takeDailyReward(7);
    EXPECT_EQ(week.size(), 3u);
    EXPECT_EQ(dm->getItem(3), 2);
    EXPECT_EQ(dm->getItem(4), 2);
    EXPECT_EQ(dm->getItem(5), 3);
    // Days run from 1 to 7, and a day just outside either end gives an empty list.
    EXPECT_TRUE(dm->takeDailyReward(0).empty());
    EXPECT_TRUE(dm->takeDailyReward(8).empty());
}

}  // namespace
