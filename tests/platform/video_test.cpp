// Rewarded videos and their loading: answers, refusals, placements and their counters.

#include "platform/platform_fixture.h"

// Requests go out through pm, the host's replies come in through host_callbacks, and a test calls
// tick() before it looks at what the game heard. Heard gathers answers as (placement, result)
// pairs, where 2 is success and 1 is failure, while host.count tells what was sent to the host.
// Showing and loading share one pending callback, so a request made before the earlier one is
// answered or released is refused. A finished video uses up the loaded flag and may set a
// placement counter to 0; an offer needs both the flag and a counter back at its limit of 3.
TEST_F(PlatformTest, AVideoOfferNeedsALoadedVideoAndEnoughLevelStarts) {
    EXPECT_FALSE(pm->canShowVideo()) << "nothing loaded yet";
    host_callbacks::videoAvailable(1);
    EXPECT_FALSE(pm->canShowVideo()) << "the host's word arrives at the next tick";
    tick();
    EXPECT_TRUE(pm->canShowVideo()) << "counts and limits both start at 3";
    Heard heard;
    pm->showVideo(0, heard.callback());
    EXPECT_EQ(host.count("CJ_ShowVideo(0)"), 1);
    host_callbacks::videoCallback(2);
    tick();
    EXPECT_EQ(heard.answers, (std::vector<std::pair<int, int>>{{0, 2}}));
    // A new video is loaded first, so in the loop below the level counter alone can hold the offer
    // back.
    host_callbacks::videoAvailable(1);
    tick();
    // The check comes before the start is counted, so it sees 0, 1 and 2, all below the limit of
    // 3. The third start brings the counter to 3 and the offer returns.
    for (int start = 1; start <= 3; ++start) {
        EXPECT_FALSE(pm->canShowVideo()) << "after " << start - 1 << " level starts";
        pm->StatisticsLevel(0, start);
    }
    EXPECT_TRUE(pm->canShowVideo());
}

// Placements 0, 2 and 16 share the general video counter, while 4, 6 and 8 each have their own.
// Placements 10 and 12 restart none, so all four stay at 3.
TEST_F(PlatformTest, EachPlacementRestartsItsOwnCounter) {
    struct Case {
        int placement;
        int video, heart, revive, doubleGold;  // counters after the video (from 3 each)
    };
    const Case cases[] = {
        {0, 0, 3, 3, 3},  {2, 0, 3, 3, 3},  {16, 0, 3, 3, 3}, {4, 3, 0, 3, 3},
        {6, 3, 3, 0, 3},  {8, 3, 3, 3, 0},  {10, 3, 3, 3, 3}, {12, 3, 3, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        for (int result : {2, 1}) {  // a failed video uses its chance up too
            // The fixture is rebuilt by hand to put the counters back at 3. Otherwise a 0 left by
            // an earlier case would still be there for the next one.
            TearDown();
            SetUp();
            // The flag is set beforehand so that finding it false at the end proves the answer
            // cleared it.
            pm->setVideoReady(true);
            pm->showVideo(c.placement, [](int, int) {});
            host_callbacks::videoCallback(result);
            tick();
            EXPECT_EQ(pm->getVideoNum(), c.video);
            EXPECT_EQ(pm->getHeartVideoNum(), c.heart);
            EXPECT_EQ(pm->getReviveVideoNum(), c.revive);
            EXPECT_EQ(pm->getDoubleGoldVideoNum(), c.doubleGold);
            EXPECT_FALSE(pm->getIsVideo()) << "the video is used up";
        }
    }
}

TEST_F(PlatformTest, AVideoAnswerOtherThanSuccessIsAFailureAfterTheNoVideoMessage) {
    for (int result : {2, 1, 0, -5, 7}) {
        SCOPED_TRACE(result);
        // Recorded calls are cleared so that the message count below covers this result alone.
        pm->clearCalls();
        Heard heard;
        pm->showVideo(6, heard.callback());
        host_callbacks::videoCallback(result);
        tick();
        // This must be an ASSERT, because the next line reads answers[0] and would run past an
        // empty vector.
        ASSERT_EQ(heard.answers.size(), 1u);
        EXPECT_EQ(heard.answers[0].second, result == 2 ? 2 : 1);
        EXPECT_EQ(recorded("ShowMsgUI(3, 1, 1)"), result == 2 ? 0 : 1);
        // A failure has to free the callback as well, or the next round's showVideo would be
        // refused.
        EXPECT_FALSE(pm->hasVideoCallback());
    }
}

TEST_F(PlatformTest, ASecondVideoWhileOneIsPendingIsRefusedWithAFailure) {
    Heard first, second;
    pm->showVideo(6, first.callback());
    pm->showVideo(8, second.callback());
    EXPECT_EQ(host.count("CJ_ShowVideo(8)"), 0);
    tick();
    EXPECT_EQ(second.answers, (std::vector<std::pair<int, int>>{{8, 1}}));
    EXPECT_TRUE(first.answers.empty()) << "the pending video is left alone";
    // The refused request must not overwrite the stored placement: the first caller's answer is
    // still expected as {6, 2}, not {8, 2}.
    EXPECT_EQ(pm->getVideoPlacement(), 6);
    host_callbacks::videoCallback(2);
    tick();
    EXPECT_EQ(first.answers, (std::vector<std::pair<int, int>>{{6, 2}}));
    EXPECT_EQ(second.answers.size(), 1u);
}

TEST_F(PlatformTest, AReleasedOrRepeatedVideoAnswerReachesNobody) {
    pm->setVideoReady(true);
    Heard heard;
    pm->showVideo(6, heard.callback());
    // Releasing drops the callback before the host answers. The late answer then leaves the revive
    // counter at 3 and the video still loaded.
    pm->releaseVideoCallback();
    host_callbacks::videoCallback(2);
    tick();
    EXPECT_TRUE(heard.answers.empty());
    EXPECT_EQ(pm->getReviveVideoNum(), 3) << "without a callback nothing happens";
    EXPECT_TRUE(pm->getIsVideo());

    pm->showVideo(8, heard.callback());
    host_callbacks::videoCallback(2);
    // Both answers arrive before one tick. The first uses up the callback, so the second finds
    // nobody to tell.
    host_callbacks::videoCallback(2);
    tick();
    EXPECT_EQ(heard.answers.size(), 1u);
}

TEST_F(PlatformTest, AHostWithoutTheVideoMethodsFailsTheRequestAtTheNextTick) {
    host.missing = {HostMethod::ShowVideo, HostMethod::LoadVideo};
    Heard video, load;
    pm->showVideo(6, video.callback());
    tick();
    EXPECT_EQ(video.answers, (std::vector<std::pair<int, int>>{{6, 1}}));
    // This load is accepted as a request because the failed show has already given up its
    // callback. Load answers carry placement 16.
    pm->loadVideo(load.callback());
    tick();
    EXPECT_EQ(load.answers, (std::vector<std::pair<int, int>>{{16, 1}}));
    EXPECT_FALSE(pm->hasVideoCallback()) << "a later video is not refused";
}

TEST_F(PlatformTest, ALoadAnswerIsTwoOrOne) {
    for (int result : {2, 1, 0, 3}) {
        SCOPED_TRACE(result);
        pm->clearCalls();
        // The host log outlives a round, so without clearing it the count of one load call would
        // fail from the second round on.
        host.log.clear();
        Heard heard;
        pm->loadVideo(heard.callback());
        EXPECT_EQ(host.count("CJ_LoadVideo()"), 1);
        host_callbacks::loadVideoCallback(result);
        tick();
        EXPECT_EQ(heard.answers, (std::vector<std::pair<int, int>>{{16, result == 2 ? 2 : 1}}));
        EXPECT_EQ(recorded("ShowMsgUI(3, 1, 1)"), result == 2 ? 0 : 1);
    }
}

TEST_F(PlatformTest, ALoadIsRefusedWhileAVideoIsPending) {
    Heard video, load;
    pm->showVideo(0, video.callback());
    pm->loadVideo(load.callback());
    tick();
    EXPECT_EQ(host.count("CJ_LoadVideo()"), 0);
    EXPECT_EQ(load.answers, (std::vector<std::pair<int, int>>{{16, 1}}));
    // The refused load fails towards its own caller and leaves the pending video's callback in
    // place.
    EXPECT_TRUE(pm->hasVideoCallback());
}

TEST_F(PlatformTest, TheHostSaysWhetherAVideoIsLoaded) {
    // Any value but 0 means loaded, so 5 and -1 count too. The zeros in between show that the flag
    // is also taken back.
    for (int available : {1, 0, 5, -1, 0}) {
        host_callbacks::videoAvailable(available);
        tick();
        EXPECT_EQ(pm->getIsVideo(), available != 0) << available;
    }
}
