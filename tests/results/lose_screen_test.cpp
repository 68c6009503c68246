// The lose screen, and the caught bubbles both result screens show.

#include "results/results_fixture.h"
#include "ui/game_over_ui.h"
#include "ui/game_win_ui.h"

namespace {

using LoseScreen = ResultsFixture;

TEST_F(LoseScreen, BothScreensShowTheCaughtBubblesBlueGreenRedVioletYellow) {
    // red 1, yellow 2, blue 3, green 4, violet 5
    const BubbleNum counts{1, 2, 3, 4, 5};
    // The panel order differs from the field order of BubbleNum. Slot 0 is blue, the third field,
    // and shows 3; slot 4 is yellow, the second field, and shows 2. As all five counts differ, any
    // swap is noticed.
    const char* expected[5] = {"3", "4", "1", "5", "2"};
    data->setCurrLevel(2);
    PopupWindow* screens[] = {show(GameWinUI::createWin(100, 1, counts)), show(GameOverUI::createOver(counts), 130)};
    for (PopupWindow* w : screens) {
        SCOPED_TRACE(w->layoutPath());
        ge::Element* panel = find(w, "BubblePanel");
        ASSERT_NE(panel, nullptr);
        for (int i = 0; i < 5; ++i) {
            ge::Element* slot = panel->findDeep("BubbleNum_" + std::to_string(i));
            ASSERT_NE(slot, nullptr);
            EXPECT_EQ(labelText(slot->findDeep("Num")), expected[i]) << "slot " << i;
        }
    }
}

TEST_F(LoseScreen, RecordsTheLossAndPlaysTheLoseMusicThenTheResultMusic) {
    data->setCurrLevel(17);
    // The unlocked level equals the one being lost, so an unlock by mistake would move it away
    // from 17.
    data->setLevelLock(17);
    GameOverUI* w = show(GameOverUI::createOver(BubbleNum{}), 130);
    EXPECT_EQ(callCount("StatisticsLevel(2, 17)"), 1);
    EXPECT_EQ(callCount("closeBanner()"), 1);
    EXPECT_EQ(AudioManager::GetInstance()->getCurrentMusic(), 1);
    EXPECT_TRUE(data->getShow_Win());
    // 7.9 and then 0.2 seconds put the music change between 7.9 and 8.1 seconds after the screen
    // is shown. Changing the length of the lose music's turn means changing both steps.
    harness->seconds(7.9);
    EXPECT_EQ(AudioManager::GetInstance()->getCurrentMusic(), 1);
    harness->seconds(0.2);
    EXPECT_EQ(AudioManager::GetInstance()->getCurrentMusic(), 3);
    EXPECT_EQ(data->getLevelLock(), 17) << "a loss unlocks nothing";
    w->removeFromParent();
    // Removing the window has to take back its entry in the count of open windows. If it stayed,
    // the online reward popup would be held back from then on.
    EXPECT_FALSE(data->getShow_Win());
}

TEST_F(LoseScreen, AgainAndExitLeaveForTheMap) {
    struct Case {
        const char* button;
        bool showStart;
        int propGiftCalls;
    };
    // Again asks for the start dialog on the map and makes no prop gift call; Exit leaves the
    // dialog off and makes one.
    for (const Case& c : {Case{"AgainBtn", true, 0}, Case{"ExitBtn", false, 1}}) {
        SCOPED_TRACE(c.button);
        ge::App::get().reset();
        // The host calls are recorded by this singleton. Dropping it makes the counts below apply
        // to one button at a time.
        PlatformManager::deleteInstance();
        data = DataManager::createInstance();
        mapBuilt = 0;
        data->setCurrLevel(9);
        // Starts from the opposite of the expected value, so the button itself has to set it.
        data->setShowStart(!c.showStart);
        GameOverUI* w = show(GameOverUI::createOver(BubbleNum{}), 130);
        tap(find(w, c.button));  // still appearing: nothing
        EXPECT_EQ(curtain(), nullptr);
        harness->seconds(1);
        ASSERT_TRUE(w->isReady());
        tap(find(w, c.button));
        EXPECT_EQ(data->getShowStart(), c.showStart);
        EXPECT_EQ(data->m_currLevel, 9) << "the level stays";
        EXPECT_EQ(callCount("showInterstitial()"), 1);
        EXPECT_EQ(callCount("setIsPropGift(1)"), c.propGiftCalls);
        ASSERT_NE(curtain(), nullptr);
        EXPECT_EQ(curtain()->sceneId(), 4);
        // The interstitial and the curtain were already started by the first tap. A second scene
        // change would build the map twice, which the count after the wait would show.
        tap(find(w, c.button));  // leaving: a second tap starts nothing more
        harness->seconds(0.9);
        EXPECT_EQ(mapBuilt, 1);
    }
}

}  // namespace
