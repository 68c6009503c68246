// The banner, interstitials, the offer checks, remote configuration, rating and sharing.

#include "engine/graph/emitter.h"
#include "platform/platform_fixture.h"

// Exercises what the game offers around play: the banner, interstitials, video offers, the rating
// prompt, sharing and the coin burst. Most checks set the manager's counters and the player's data
// directly, then ask whether an offer is due, with rows on either side of a limit. Those limits
// have defaults that remote configuration can replace. Answers sent through host_callbacks take
// effect at the next tick, whereas the return from the rating page is judged at once in
// enterForeground.
TEST_F(PlatformTest, TheBannerFollowsTheGameAndTheHostCanAskForIt) {
    EXPECT_FALSE(host_callbacks::canShowBanner());
    pm->showBanner();
    EXPECT_TRUE(pm->canShowBanner());
    EXPECT_TRUE(host_callbacks::canShowBanner());
    host_callbacks::updateBanner();
    tick();
    pm->closeBanner();
    EXPECT_FALSE(host_callbacks::canShowBanner());
    // An update request repeats the banner's current state instead of toggling it, so it sends a
    // second hide here just as it sent a second show above.
    host_callbacks::updateBanner();
    tick();
    EXPECT_EQ(host.log, (std::vector<std::string>{"CJ_ShowBanner()", "CJ_ShowBanner()", "CJ_HideBanner()",
                                                   "CJ_HideBanner()"}));
}

TEST_F(PlatformTest, InterstitialsWaitForTheLevelLimitAndTheCount) {
    struct Case {
        int level, starts;
        bool shown;
    };
    // The default limits are level 5 and two starts, and both must be met: level 4 fails after
    // five starts, level 5 fails after one, and level 5 passes after two.
    const Case cases[] = {{4, 5, false}, {5, 1, false}, {5, 2, true}, {6, 3, true}, {300, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " after " << c.starts << " starts");
        host.log.clear();
        pm->setIadNum(0);
        // A level start, type 0, adds one to the interstitial count. It is also logged by the
        // host, so the log is cleared again before the call under test.
        for (int i = 0; i < c.starts; ++i) pm->StatisticsLevel(0, c.level);
        data->setCurrLevel(c.level);
        host.log.clear();
        pm->showInterstitial(0);
        EXPECT_EQ(host.count("CJ_ShowInterstitial()"), c.shown ? 1 : 0);
        // Showing one starts the count again from 0; a refusal keeps it, so the starts so far
        // still count towards the next try.
        EXPECT_EQ(pm->getIadNum(), c.shown ? 0 : c.starts);
    }
}

TEST_F(PlatformTest, RemoteConfigurationChangesOnlyTheValuesGiven) {
    struct Case {
        int a, b, c, d;
        int levelLimit, limit, reviveLimit, videoLimit;
    };
    // The defaults are 5, 2, 3 and 3. In the first row -1 keeps the level limit and the revive
    // limit, while 4 and 1 replace the other two, giving 5, 4, 3, 1. Zero is a value like any
    // other and does replace.
    const Case cases[] = {
        {-1, 4, -1, 1, 5, 4, 3, 1},
        {7, -1, 0, -1, 7, 2, 0, 3},
        {-5, -100, -2, -2147483647, 5, 2, 3, 3},  // any negative value keeps
        {0, 0, 9, 2, 0, 0, 9, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "," << c.b << "," << c.c << "," << c.d);
        // Limits stay with the manager, so a new one is made for each row; otherwise a kept value
        // would be the previous row's and not the default. The pointer has to be fetched again, as
        // the old manager is gone.
        PlatformManager::deleteInstance();
        pm = PlatformManager::GetInstance();
        host_callbacks::remoteConfig(c.a, c.b, c.c, c.d);
        tick();
        EXPECT_EQ(pm->getIadLevelLimit(), c.levelLimit);
        EXPECT_EQ(pm->getIadLimit(), c.limit);
        EXPECT_EQ(pm->getReviveVideoLimit(), c.reviveLimit);
        EXPECT_EQ(pm->getVideoLimit(), c.videoLimit);
    }
}

TEST_F(PlatformTest, ALevelStartCountsForEveryOfferAndALossForTheTip) {
    pm->StatisticsLevel(0, 12);
    EXPECT_EQ(host.log, (std::vector<std::string>{"CJ_StatisticsLevel(0, 12)"}));
    // After one start these four counts stand at 4, already past the 3 that the offer checks ask
    // for, so a new player can be offered a video once one is loaded.
    EXPECT_EQ(pm->getVideoNum(), 4);
    EXPECT_EQ(pm->getDoubleGoldVideoNum(), 4);
    EXPECT_EQ(pm->getReviveVideoNum(), 4);
    EXPECT_EQ(pm->getHeartVideoNum(), 4);
    EXPECT_EQ(pm->getLaudNum(), 1);
    EXPECT_EQ(pm->getIadNum(), 1);
    EXPECT_FALSE(pm->canTipPreGameItem());
    pm->StatisticsLevel(1, 12);
    EXPECT_FALSE(pm->canTipPreGameItem()) << "a win is no reason";
    pm->StatisticsLevel(2, 12);
    EXPECT_TRUE(pm->canTipPreGameItem());
    // Neither the win nor the loss moved the rating count: it follows starts alone.
    EXPECT_EQ(pm->getLaudNum(), 1);
    EXPECT_EQ(host.count("CJ_StatisticsLevel(2, 12)"), 1);
}

TEST_F(PlatformTest, EachOfferNeedsALoadedVideoAndItsOwnCount) {
    struct Case {
        const char* name;
        std::function<bool()> check;
        std::function<void(int)> setCount;
    };
    const Case cases[] = {
        {"video", [this] { return pm->canShowVideo(); }, [this](int n) { pm->setVideoNum(n); }},
        {"heart", [this] { return pm->canHeartVideo(); }, [this](int n) { pm->setHeartVideoNum(n); }},
        {"double gold", [this] { return pm->canDoubleGoldVideo(); },
         [this](int n) { pm->setDoubleGoldVideoNum(n); }},
        {"revive", [this] { return pm->isReviveVideo(); }, [this](int n) { pm->setReviveVideoNum(n); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pm->setVideoReady(false);
        // With the default limit, 3 is the lowest count that passes and 2 the highest that fails.
        // The count is set while no video is loaded, to show that it is not enough by itself.
        c.setCount(3);
        EXPECT_FALSE(c.check());
        pm->setVideoReady(true);
        EXPECT_TRUE(c.check());
        c.setCount(2);
        EXPECT_FALSE(c.check());
    }
}

TEST_F(PlatformTest, BoosterVideoOffersNeedAVideoAndAnOpenDailyOffer) {
    for (bool ready : {false, true}) {
        // Any negative index means that no daily offer is open; 0 is a real item and must count as
        // open.
        for (int index : {-3, -2, -1, 0, 4}) {
            SCOPED_TRACE(testing::Message() << "ready " << ready << " index " << index);
            pm->setVideoReady(ready);
            data->SetPreGameItemIndex(index);
            data->SetInGameItemIndex(index);
            EXPECT_EQ(pm->canPreGameItemVideo(), ready && index >= 0);
            EXPECT_EQ(pm->canInGameItemVideo(), ready && index >= 0);
        }
    }
}

TEST_F(PlatformTest, TheRatingPromptWaitsForStartsAndTheUnlockedLevel) {
    struct Case {
        bool rated;
        int starts, unlocked;
        bool due;
    };
    // The prompt is due from 8 starts with level 11 unlocked, for a player who has not rated. The
    // second, third and fourth rows each spoil one of those conditions.
    const Case cases[] = {{false, 8, 11, true}, {false, 7, 11, false}, {false, 8, 10, false},
                          {true, 8, 11, false}, {false, 20, 300, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rated << " " << c.starts << " " << c.unlocked);
        data->setLaud(c.rated);
        data->setLevelLock(c.unlocked);
        pm->setLaudNum(c.starts);
        EXPECT_EQ(pm->canShowLaud(), c.due);
    }
}

TEST_F(PlatformTest, RatingCountsOnlyAfterTenSecondsAway) {
    // 9 and 10 seconds lie on either side of the limit: 9 is answered with 1 and leaves the player
    // unrated, 10 is answered with 2 and marks the rating.
    for (int away : {9, 10, 60}) {
        SCOPED_TRACE(away);
        data->setLaud(false);
        std::vector<int> heard;
        pm->laud([&](int r) { heard.push_back(r); });
        EXPECT_TRUE(pm->getGotoLaud());
        EXPECT_EQ(host.count("CJ_RateGame()"), 1);
        pm->enterBackground();
        // The fixture fixes the wall clock, so time away passes only by this step; stepping the
        // harness is not needed.
        ge::WallClock::advance(away);
        pm->enterForeground();
        EXPECT_EQ(heard, std::vector<int>{away >= 10 ? 2 : 1});
        EXPECT_EQ(data->isLaud(), away >= 10);
        EXPECT_FALSE(pm->getGotoLaud());
        // A second trip to the background must not answer again, since the first return ended the
        // wait for the rating.
        pm->enterBackground();
        pm->enterForeground();
        EXPECT_EQ(heard.size(), 1u) << "answered once";
        // The count of CJ_RateGame calls above expects 1 in each round, so the log must start
        // empty.
        host.log.clear();
    }
}

TEST_F(PlatformTest, ARatingPageThatCannotOpenIsNotARating) {
    host.missing = {HostMethod::RateGame};
    std::vector<int> heard;
    pm->laud([&](int r) { heard.push_back(r); });
    EXPECT_FALSE(pm->getGotoLaud());
    pm->enterBackground();
    // 30 seconds would be enough for a rating had the page opened. The failed call never set the
    // waiting flag, so the time away proves nothing.
    ge::WallClock::advance(30);
    pm->enterForeground();
    EXPECT_TRUE(heard.empty()) << "told at the next tick, not by the foreground";
    tick();
    EXPECT_EQ(heard, std::vector<int>{1});
    EXPECT_FALSE(data->isLaud());
}

TEST_F(PlatformTest, ASharerHearsOnlyASuccessfulShare) {
    for (int result : {2, 1, 0}) {
        SCOPED_TRACE(result);
        std::vector<int> heard;
        pm->shareGame([&](int r) { heard.push_back(r); });
        host_callbacks::shareCallback(result);
        // For 1 and 0 this later success must stay unheard too: a failed share drops its callback
        // without a word, so the sharer gets no answer at all.
        host_callbacks::shareCallback(2);  // a repeat finds the callback gone
        tick();
        EXPECT_EQ(heard, result == 2 ? std::vector<int>{2} : std::vector<int>{});
    }
    EXPECT_EQ(host.count("CJ_ShareGame()"), 3);
}

TEST_F(PlatformTest, GoldParticlesBurstOverTheSceneAndGo) {
    ge::Stage* stage = harness->stage();
    const std::size_t before = stage->childCount();
    pm->showGoldParticle();
    ASSERT_EQ(stage->childCount(), before + 1);
    // The stage owns the emitter and this is a plain pointer to it. Once the burst has removed
    // itself the pointer is dead, so the last checks ask the stage alone.
    auto* coins = dynamic_cast<ge::Emitter*>(stage->children().back().get());
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->config().texture, "UI/Kit/icon_coin.png");
    harness->seconds(0.3);
    EXPECT_GT(coins->particleCount(), 0);
    harness->seconds(2);
    EXPECT_EQ(stage->childCount(), before) << "the burst removes itself";
    EXPECT_TRUE(harness->warnings().empty());
}
