// The win screen: what it records, its timeline, its buttons and the double-gold video.

#include "platform/host_callbacks.h"
#include "results/results_fixture.h"
#include "engine/ui/progress_bar.h"
#include "ui/game_win_ui.h"

namespace {

using WinScreen = ResultsFixture;

// A win is a first win when the level equals the unlocked one: it pays the gold, moves the map
// level and opens the next level, except at 300, where the lock stays. A replay changes only the
// records and the heart. Score and stars each keep their own best: 900 points with 1 star over a
// stored 500 with 3 give 900 and 3.
TEST_F(WinScreen, RecordsBestScoreStarsUnlockAndTheHeart) {
    struct Case {
        const char* what;
        int unlocked, level, storedScore, storedStars, score, stars;
        int bestScore, bestStars, unlockedAfter, gold;
    };
    const Case cases[] = {
        {"first win of the highest level", 5, 5, 0, 0, 1200, 2, 1200, 2, 6, 100},
        {"replay, worse on both", 5, 3, 5000, 3, 1000, 1, 5000, 3, 5, 0},
        {"replay, better on both", 5, 3, 500, 1, 900, 2, 900, 2, 5, 0},
        {"replay, better score, fewer stars", 5, 3, 500, 3, 900, 1, 900, 3, 5, 0},
        {"the last level stays the last", 300, 300, 0, 0, 10, 1, 10, 1, 300, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data = DataManager::createInstance();
        data->setLevelLock(c.unlocked);
        data->setShowMapLevel(1);
        data->setLevelScore(c.level, c.storedScore);
        data->setLevelStar(c.level, c.storedStars);
        data->setCurrLevel(c.level);
        data->setGold(50);
        data->setLife(4);
        // createWin does the booking itself: the checks below read the data although the window is
        // never shown and no tick runs.
        GameWinUI* w = GameWinUI::createWin(c.score, c.stars, BubbleNum{});
        EXPECT_EQ(data->getLevelScore(c.level), c.bestScore);
        EXPECT_EQ(data->getLevelStar(c.level), c.bestStars);
        EXPECT_EQ(data->getLevelLock(), c.unlockedAfter);
        // The gold column also marks a first win. The map level was set to 1 above, so a replay
        // must leave it there.
        EXPECT_EQ(data->getShowMapLevel(), c.gold > 0 ? c.level : 1);
        EXPECT_EQ(data->getGold(), 50 + c.gold);
        EXPECT_EQ(w->isReplay(), c.gold == 0);
        EXPECT_EQ(data->getLife(), 5) << "a win always gives the heart back";
        ge::Shared<GameWinUI> drop(w);
    }
}

// From 9 of 10 hearts the win fills the lives, and from 10 it goes to 11, past the maximum. Both
// restart the clock at the current time.
TEST_F(WinScreen, TheHeartThatFillsTheLivesRestartsTheRefillClock) {
    for (int before : {9, 10}) {
        data = DataManager::createInstance();
        data->setMaxLife(10);
        data->setLife(before);
        data->setLastTime(kNow - 500);
        data->setCurrLevel(1);
        ge::Shared<GameWinUI> w(GameWinUI::createWin(100, 1, BubbleNum{}));
        EXPECT_EQ(data->getLife(), before + 1);
        EXPECT_EQ(data->getLastLifeTime(), kNow);
    }
    // The data of the last round still holds the maximum of 10, so 3 hearts become 4, short of
    // full, and the time set 500 s back must stay.
    data->setLife(3);
    data->setLastTime(kNow - 500);
    ge::Shared<GameWinUI> w(GameWinUI::createWin(100, 1, BubbleNum{}));
    EXPECT_EQ(data->getLastLifeTime(), kNow - 500) << "below the maximum the clock runs on";
}

TEST_F(WinScreen, StarsThenScoreThenGoldThenTheNextButton) {
    data->setLevelLock(4);
    data->setCurrLevel(4);
    GameWinUI* w = show(GameWinUI::createWin(7, 3, BubbleNum{}));
    ge::Element* next = find(w, "NextBtn");
    ge::Element* gold = find(w, "gold");
    ASSERT_NE(next, nullptr);
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(w->scoreStep(), 1) << "a score below 15 still counts up";

    auto starsVisible = [&] {
        int n = 0;
        for (const char* s : {"star0", "star1", "star2"}) n += find(w, s)->isVisible() ? 1 : 0;
        return n;
    };
    // The waits add up to 0.85, 0.95, 1.45 and 1.95 s, so the first star is pinned to the 0.1 s
    // between the first two. The later ones end at 2.35, 2.95 and 3.1 s, the last two on either
    // side of the 3 s at which the buttons appear.
    harness->seconds(0.85);
    EXPECT_EQ(starsVisible(), 0);
    harness->seconds(0.1);
    EXPECT_EQ(starsVisible(), 1);
    harness->seconds(0.5);
    EXPECT_EQ(starsVisible(), 2);
    EXPECT_EQ(labelText(find(w, "score")), "0") << "no counting before 1.5 s";
    harness->seconds(0.5);
    EXPECT_EQ(starsVisible(), 3);

    // From 1.5 s one step per 0.05 s: 7 points in 7 ticks of the counter, then the gold.
    harness->seconds(0.4);
    EXPECT_EQ(labelText(find(w, "score")), "7");
    EXPECT_TRUE(gold->isVisible());
    harness->seconds(0.6);
    EXPECT_EQ(labelText(gold), "100");
    EXPECT_FALSE(next->isVisible()) << "buttons wait for the 3 s";
    EXPECT_FALSE(w->isReady());

    harness->seconds(0.15);
    EXPECT_TRUE(w->isReady());
    EXPECT_TRUE(next->isVisible());
    EXPECT_FLOAT_EQ(next->y(), 270);
    // This is a first win, so it is the lack of a ready video that keeps this button hidden.
    EXPECT_FALSE(find(w, "VideoBtn")->isVisible());
    EXPECT_EQ(AudioManager::GetInstance()->getCurrentMusic(), 3);
    EXPECT_EQ(callCount("StatisticsLevel(1, 4)"), 1);
    EXPECT_TRUE(data->getShow_Win());
}

TEST_F(WinScreen, ButtonsReturnToTheMapThroughTheCurtain) {
    struct Case {
        const char* button;
        int level;
        bool showStart;
        int winWond;
        int currLevelAfter;
        int propGiftCalls;
    };
    // Next moves on to the following level with the start flag set, but 300 stays 300. Exit keeps
    // level 12, clears the flag and makes the setIsPropGift call.
    const Case cases[] = {
        {"NextBtn", 12, true, 1, 13, 0},
        {"NextBtn", 300, true, 1, 300, 0},
        {"ExitBtn", 12, false, 0, 12, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " on level " + std::to_string(c.level));
        ge::App::get().reset();
        PlatformManager::deleteInstance();
        data = DataManager::createInstance();
        mapBuilt = 0;
        data->setLevelLock(c.level + 1);  // a replay: no video offer
        data->setCurrLevel(c.level);
        // The flag starts at the opposite value, so the tap must be what sets it.
        data->setShowStart(!c.showStart);
        GameWinUI* w = show(GameWinUI::createWin(1000, 2, BubbleNum{}));
        harness->seconds(1);
        tap(find(w, c.button));  // not ready yet: nothing
        EXPECT_EQ(curtain(), nullptr);
        harness->seconds(2.1);
        ASSERT_TRUE(w->isReady());
        tap(find(w, c.button));
        EXPECT_EQ(data->getShowStart(), c.showStart);
        EXPECT_EQ(data->getWinWond(), c.winWond);
        EXPECT_EQ(data->m_currLevel, c.currLevelAfter);
        // One call in all also shows that the early tap at 1 s had no effect.
        EXPECT_EQ(callCount("showInterstitial()"), 1);
        EXPECT_EQ(callCount("setIsPropGift(1)"), c.propGiftCalls);
        EXPECT_FALSE(w->isReady());
        ASSERT_NE(curtain(), nullptr);
        EXPECT_EQ(curtain()->sceneId(), 4);
        // The map is built some time after the tap, behind the curtain. The fixture's builder
        // counts its runs, and the count must be exactly 1.
        harness->seconds(0.9);
        EXPECT_EQ(mapBuilt, 1);
    }
}

TEST_F(WinScreen, DoubleGoldVideoOnAFirstWinPaysAndMovesOnEitherWay) {
    for (int result : {2, 1}) {
        SCOPED_TRACE(result == 2 ? "video watched" : "video failed");
        ge::App::get().reset();
        PlatformManager::deleteInstance();
        data = DataManager::createInstance();
        // Set after the old bridge is deleted, which would take the flag with it, and before the
        // win window is made.
        PlatformManager::GetInstance()->setVideoReady(true);
        data->setLevelLock(8);
        data->setCurrLevel(8);
        data->setGold(0);
        GameWinUI* w = show(GameWinUI::createWin(300, 1, BubbleNum{}));
        harness->tick();
        EXPECT_EQ(w->videoState(), 2) << "a video was already loaded";
        harness->seconds(3.1);
        ge::Element* video = find(w, "VideoBtn");
        ASSERT_TRUE(video->isVisible());
        EXPECT_FALSE(find(w, "NextBtn")->isVisible());
        EXPECT_FLOAT_EQ(video->y(), 270);
        EXPECT_FLOAT_EQ(dynamic_cast<ge::ProgressBar*>(find(w, "loadingBar"))->percent(), 100);

        tap(video);
        EXPECT_EQ(callCount("showVideo(8)"), 1);
        host_callbacks::videoCallback(result);  // the host's answer, run at the next tick
        harness->tick();
        // The first win has already paid 100, so a watched video (2) makes 200 and a failed one
        // (1) leaves 100.
        EXPECT_EQ(data->getGold(), result == 2 ? 200 : 100);
        EXPECT_EQ(labelText(find(w, "gold")), result == 2 ? "200" : "100");
        EXPECT_EQ(callCount("showPropInfoUI(6x200)"), result == 2 ? 1 : 0);
        EXPECT_EQ(curtain(), nullptr) << "the next level comes 1.5 s later";
        // Both answers lead on to the map: just past the 1.5 s wait the curtain is up and the
        // level has gone from 8 to 9.
        harness->seconds(1.55);
        ASSERT_NE(curtain(), nullptr);
        EXPECT_EQ(curtain()->sceneId(), 4);
        EXPECT_EQ(data->m_currLevel, 9);
        EXPECT_TRUE(data->getShowStart());
        EXPECT_EQ(PlatformManager::GetInstance()->getDoubleGoldVideoNum(), 0);
    }
}

TEST_F(WinScreen, AReplayPaysNoGoldAndNeverOffersTheVideo) {
    PlatformManager* platform = PlatformManager::GetInstance();
    data->setLevelLock(8);
    platform->setVideoReady(true);
    data->setCurrLevel(3);  // already passed
    GameWinUI* replay = show(GameWinUI::createWin(300, 1, BubbleNum{}));
    // Past the 3 s at which the buttons appear, and with a video ready, a hidden video button can
    // only mean that the replay does not offer it.
    harness->seconds(3.1);
    EXPECT_FALSE(find(replay, "VideoBtn")->isVisible());
    EXPECT_TRUE(find(replay, "NextBtn")->isVisible());
    EXPECT_EQ(replay->goldReward(), 0);
}

}  // namespace
