// The small dialogs: the exit dialog, the rating prompt, the settings panel and the
// pause window.

#include "audio/audio_manager.h"
#include "engine/motion/action.h"
#include "ui/dialogs/exit_game_ui.h"
#include "ui/dialogs/laud_ui.h"
#include "ui/dialogs/pause_ui.h"
#include "ui/dialogs/set_ui.h"
#include "windows/windows_fixture.h"

namespace {

using Dialogs = WindowsFixture;

TEST_F(Dialogs, ExitDialogOpensOnceSavesAndActsOnlyOnceItHasAppeared) {
    openReadyMap();
    // Both calls come without a frame between them, so the second must already find the first
    // dialog.
    PlatformManager::GetInstance()->ExitGame();
    PlatformManager::GetInstance()->ExitGame();  // one dialog only
    ge::Stage* stage = ge::App::get().runningStage();
    auto* dialog = dynamic_cast<ExitGameUI*>(stage->childByTag(ExitGameUI::kTag));
    ASSERT_NE(dialog, nullptr);
    int dialogs = 0;
    // Counted by type, because a lookup by tag gives one child back and would not reveal a second
    // dialog.
    for (const auto& c : stage->children())
        dialogs += dynamic_cast<ExitGameUI*>(c.get()) != nullptr;
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(dialog->localZ(), ExitGameUI::kTag);

    harness->tick();  // the buttons start wobbling a frame after the dialog is added
    ge::Element* keep = widget(dialog, "KeepBtn");
    ASSERT_NE(keep, nullptr);
    EXPECT_GT(keep->runningActionCount(), 0);
    tapName(dialog, "QuitBtn");  // still coming out: nothing
    EXPECT_FALSE(ge::App::get().quitRequested());
    // The buttons act only from here on; the same tap on "QuitBtn" did nothing a moment ago.
    appear(dialog);
    tapName(dialog, "KeepBtn");
    harness->seconds(0.5);
    EXPECT_EQ(stage->childByTag(ExitGameUI::kTag), nullptr);

    // A closed dialog does not block a new one: the next request puts a fresh dialog under the
    // same tag.
    PlatformManager::GetInstance()->ExitGame();
    dialog = dynamic_cast<ExitGameUI*>(stage->childByTag(ExitGameUI::kTag));
    appear(dialog);
    tapName(dialog, "QuitBtn");
    EXPECT_TRUE(ge::App::get().quitRequested());
}

TEST_F(Dialogs, RatingPromptClosesOnlyWhenRated) {
    MapUI* map = openReadyMap();
    auto* prompt = openOnMap(map, LaudUI::create(), LaudUI::kTag);
    // Result 1 leaves the prompt on the map and result 2 closes it. The wait after each call gives
    // a closing animation time to end, so a prompt that was wrongly closing would be noticed.
    prompt->onLaudResult(1);
    harness->seconds(0.5);
    EXPECT_TRUE(prompt->isRunning());
    prompt->onLaudResult(2);
    harness->seconds(0.5);
    EXPECT_EQ(childOf<LaudUI>(map), nullptr);

    prompt = openOnMap(map, LaudUI::create(), LaudUI::kTag);
    // The exit button closes the prompt too, without a rating result.
    tapName(prompt, "ExitBtn");
    harness->seconds(0.5);
    EXPECT_EQ(childOf<LaudUI>(map), nullptr);
}

TEST_F(Dialogs, SettingsPanelFoldsOutAndInAndStoresItsSwitches) {
    MapUI* map = openReadyMap();
    auto* panel = childOf<SetUI>(map);
    ASSERT_NE(panel, nullptr);
    ge::LayoutRoot* root = panel->layoutRoot();
    ge::Element* setBtn = root->findDeep("SetBtn");
    ge::Element* setPanel = root->findDeep("SetPanel");

    // The same point is tapped again at the end with the panel open, where it folds the panel in.
    harness->tap({300, 640});  // folded in: the root takes no touch
    EXPECT_FALSE(panel->isOpen());
    tap(setBtn);
    EXPECT_TRUE(panel->isOpen());
    EXPECT_TRUE(root->isTouchEnabled());
    harness->seconds(0.3);
    EXPECT_TRUE(setPanel->isVisible());
    tap(setBtn);  // the second tap folds it in
    // isOpen() changes with the tap itself, while the panel is hidden only when the folding is
    // over; hence the wait before visibility is checked.
    EXPECT_FALSE(panel->isOpen());
    harness->seconds(0.3);
    EXPECT_FALSE(setPanel->isVisible());

    tap(setBtn);
    harness->seconds(0.3);
    auto* music = dynamic_cast<ge::Widget*>(root->findDeep("MusicBtn"));
    ASSERT_TRUE(music->isBright());
    // A bright button means the switch is on. One tap has to change three things together: the
    // button, the audio manager's switch and the stored flag.
    tap(music);
    EXPECT_FALSE(music->isBright());
    EXPECT_FALSE(AudioManager::GetInstance()->getMusicSwitchSet());
    EXPECT_FALSE(data->getVoiceFlag());  // stored
    tap(music);
    EXPECT_TRUE(music->isBright());
    EXPECT_TRUE(data->getVoiceFlag());
    auto* sound = dynamic_cast<ge::Widget*>(root->findDeep("SoundBtn"));
    tap(sound);
    EXPECT_FALSE(data->getEffectFlag());

    harness->tap({300, 640});  // a tap outside the buttons folds it in
    EXPECT_FALSE(panel->isOpen());
}

TEST_F(Dialogs, AnUntouchablePanelIgnoresEveryButton) {
    MapUI* map = openReadyMap();
    auto* panel = childOf<SetUI>(map);
    // False makes the panel untouchable and true gives the touch back, so the same tap is tried
    // under both.
    panel->setCannotouch(false);
    tap(panel->layoutRoot()->findDeep("SetBtn"));
    EXPECT_FALSE(panel->isOpen());
    panel->setCannotouch(true);
    tap(panel->layoutRoot()->findDeep("SetBtn"));
    EXPECT_TRUE(panel->isOpen());
}

TEST_F(Dialogs, PauseStopsEverythingOfTheStageAndResumesItWhereItStood) {
    openReadyMap();
    ge::Stage* stage = ge::App::get().runningStage();
    // A bare layer takes the place of the level. Its counter, scheduled with interval 0, and the
    // moving element show whether schedules and actions stand still.
    auto* level = ge::Layer::create();
    stage->addChild(level);
    int ticks = 0;
    level->schedule(
        "count", [&ticks](float) { ++ticks; }, 0);
    auto* mover = ge::Element::create();
    level->addChild(mover);
    // 1000 units in 10 seconds is about 50 in the first half second, so the move is far from over
    // when the pause begins and can be seen to go on afterwards.
    mover->runAction(ge::moveBy(10.0, {1000, 0}));
    harness->seconds(0.5);

    auto* pause = PauseUI::create();
    level->addChild(pause, PauseUI::kZOrder);
    harness->seconds(0.5);
    EXPECT_TRUE(pause->isReady());  // its own animation ran while the rest stood still
    // Read only after the window has come out, so that the second measured below lies wholly
    // within the pause.
    const int ticksAtPause = ticks;
    const float xAtPause = mover->x();
    harness->seconds(1.0);
    // One tick of slack is allowed for the counter; the position has to match exactly.
    EXPECT_LE(ticks, ticksAtPause + 1);
    EXPECT_FLOAT_EQ(mover->x(), xAtPause);

    tapName(pause, "ResumeBtn");
    harness->seconds(1.0);
    // More than 30 ticks in the second after the tap leave room for the resume to take a moment,
    // yet rule out a level that is still paused.
    EXPECT_GT(ticks, ticksAtPause + 30);
    EXPECT_GT(mover->x(), xAtPause);
    EXPECT_EQ(level->childByName(PauseUI::kName), nullptr);
}

TEST_F(Dialogs, PauseLeftByAnyWayGivesThePauseBack) {
    openReadyMap();
    auto* level = ge::Layer::create();
    ge::App::get().runningStage()->addChild(level);
    int ticks = 0;
    level->schedule(
        "count", [&ticks](float) { ++ticks; }, 0);
    auto* pause = PauseUI::create();
    level->addChild(pause, PauseUI::kZOrder);
    harness->seconds(0.5);
    back();  // the back key resumes, as "ResumeBtn" does
    // Read straight after the key, so the ticks counted from here come from the resumed level.
    const int before = ticks;
    harness->seconds(0.5);
    EXPECT_GT(ticks, before + 20);
    EXPECT_EQ(level->childByName(PauseUI::kName), nullptr);

    pause = PauseUI::create();
    level->addChild(pause, PauseUI::kZOrder);
    harness->seconds(0.5);
    // No button or key is involved here: leaving the parent alone must lift the pause, or the
    // level under it would stand still for good. The pointer is not used after this line.
    pause->removeFromParent();  // taken away (a scene switch): nothing stays paused
    const int after = ticks;
    harness->seconds(0.5);
    EXPECT_GT(ticks, after + 20);
}

}  // namespace
