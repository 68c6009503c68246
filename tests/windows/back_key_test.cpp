// The back key: the topmost window first, then the screen (the exit dialog on the map,
// the pause window in a level); nothing while a screen switch is under way.

#include "game/game_ui.h"
#include "ui/dialogs/exit_game_ui.h"
#include "ui/dialogs/pause_ui.h"
#include "ui/dialogs/set_ui.h"
#include "ui/level_start_dialog.h"
#include "ui/shop/heart_ui.h"
#include "ui/shop/shop_ui.h"
#include "windows/windows_fixture.h"

namespace {

using BackKey = WindowsFixture;

ExitGameUI* exitDialog() {
    return dynamic_cast<ExitGameUI*>(ge::App::get().runningStage()->childByTag(ExitGameUI::kTag));
}

TEST_F(BackKey, OnTheMapItClosesTheTopmostWindowFirstThenOpensTheExitDialog) {
    MapUI* map = openReadyMap();
    auto* hearts = openOnMap(map, HeartUI::CreateLife(true));
    auto* shop = openOnMap(map, ShopUI::createBuy(false), 20);

    back();
    harness->seconds(0.5);
    EXPECT_EQ(childOf<ShopUI>(map), nullptr);
    EXPECT_EQ(childOf<HeartUI>(map), hearts);
    EXPECT_EQ(exitDialog(), nullptr);
    (void)shop;

    back();
    harness->seconds(0.5);
    EXPECT_EQ(childOf<HeartUI>(map), nullptr);
    EXPECT_EQ(exitDialog(), nullptr);

    back();
    ASSERT_NE(exitDialog(), nullptr);
    back();  // still coming out: swallowed, and no second dialog
    EXPECT_NE(exitDialog(), nullptr);
    appear(exitDialog());
    back();  // "KeepBtn"
    harness->seconds(0.5);
    EXPECT_EQ(exitDialog(), nullptr);
}

TEST_F(BackKey, AnOpenSettingsPanelFoldsFirstAFoldedOneLetsTheKeyPass) {
    MapUI* map = openReadyMap();
    auto* panel = childOf<SetUI>(map);
    tap(panel->layoutRoot()->findDeep("SetBtn"));
    ASSERT_TRUE(panel->isOpen());
    back();
    EXPECT_FALSE(panel->isOpen());
    EXPECT_EQ(exitDialog(), nullptr);
    back();
    EXPECT_NE(exitDialog(), nullptr);
}

TEST_F(BackKey, LeavesTheLevelStartDialogAsItsExitButtonDoes) {
    data->setLockAdd(false);
    data->saveItem(3, 0);
    data->setGold(2500);
    MapUI* map = openReadyMap();
    map->Show_StartLevelByLevel(1);
    auto* dialog = dynamic_cast<LevelStartDialog*>(map->childByTag(MapUI::kStartDialogTag));
    appear(dialog);
    tap(dialog->slotButton(0));  // bought here for 2000
    ASSERT_EQ(data->getGold(), 500);
    back();
    EXPECT_EQ(data->getGold(), 2500);  // given back
    harness->seconds(0.5);
    EXPECT_EQ(map->childByTag(MapUI::kStartDialogTag), nullptr);
    EXPECT_TRUE(started.empty());
}

TEST_F(BackKey, DoesNothingWhileTheCurtainClosesTowardsAnotherScreen) {
    MapUI* map = openReadyMap();
    map->loadScene(7, 1, 0, false, false, false);
    back();
    EXPECT_EQ(exitDialog(), nullptr);
}

TEST_F(BackKey, InALevelItPausesAndAgainResumes) {
    data->setCurrLevel(20);
    data->Readm_propslist(20);
    ge::App::get().replaceStage(GameUI::scene(20, 0, false, false, false));
    harness->tick();
    auto* ui = ge::App::get().runningStage()->childByTagAs<GameUI>(GameUI::kTag);
    ASSERT_NE(ui, nullptr);
    auto* settings = dynamic_cast<SetUI*>(ui->childByName("SetUI"));
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isInGame());
    EXPECT_FALSE(settings->isTouchable());  // inert while the level is introduced
    ASSERT_TRUE(ge::App::get().runUntil([ui] { return ui->m_playing; }, 60 * 30));
    EXPECT_TRUE(settings->isTouchable());
    harness->seconds(1.0);  // the level's curtain has opened

    back();
    auto* pause = dynamic_cast<PauseUI*>(ui->childByName(PauseUI::kName));
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->localZ(), PauseUI::kZOrder);
    EXPECT_TRUE(pause->holdsPause());
    EXPECT_TRUE(ui->isPaused());
    back();
    EXPECT_FALSE(ui->isPaused());
    harness->seconds(0.5);
    EXPECT_EQ(ui->childByName(PauseUI::kName), nullptr);

    // The settings panel's exit button opens the pause window too.
    tap(settings->layoutRoot()->findDeep("SetBtn"));
    harness->seconds(0.3);
    tap(settings->layoutRoot()->findDeep("ExitBtn"));
    pause = dynamic_cast<PauseUI*>(ui->childByName(PauseUI::kName));
    ASSERT_NE(pause, nullptr);
    harness->seconds(0.5);
    tapName(pause, "ExitBtn");  // giving up: the lose screen, and nothing stays paused
    EXPECT_TRUE(ui->m_gameOver_shown);
    EXPECT_FALSE(ui->isPaused());
}

}  // namespace
