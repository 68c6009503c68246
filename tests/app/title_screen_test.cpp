// The title screen with the real asset pack: it loads over several frames and ends ready
// to start, with the title music playing.

#include <gtest/gtest.h>

#include "app/app_manager.h"
#include "app/cloud_load_ui.h"
#include "app/load_pipeline.h"
#include "app/load_ui.h"
#include "engine/sound/recording_sound.h"
#include "engine/store/key_store.h"
#include "engine/testkit/harness.h"
#include "engine/ui/progress_bar.h"
#include "progress/data_manager.h"

namespace {

TEST(TitleScreen, LoadsThePackAndShowsTheStartButton) {
    ge::Harness h({HEXBREW_ASSET_DIR, HEXBREW_GENERATED_ASSET_DIR});
    ge::KeyStore::installShared(ge::KeyStore::inMemory());
    auto port = std::make_unique<ge::RecordingSound>();
    ge::RecordingSound* sound = port.get();
    ge::SoundPort::install(std::move(port));
    LoadPipeline::get().reset();

    ge::App::get().setFrameSize({622, 1280});
    AppManager::getInstance()->onCreate();
    EXPECT_EQ(AppManager::getInstance()->getPhoneMode(), 2);
    auto* ui = dynamic_cast<LoadUI*>(ge::App::get().runningStage()->childByName("LoadUI"));
    ASSERT_NE(ui, nullptr);
    // The loading bar fills with the loading, frame by frame, and never goes back.
    auto* bar = dynamic_cast<ge::ProgressBar*>(ui->layoutRoot()->findDeep("loadBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->percent(), 0);
    float shown = 0;
    int rises = 0;
    ASSERT_TRUE(ge::App::get().runUntil(
        [&] {
            EXPECT_GE(bar->percent(), shown);
            rises += bar->percent() > shown ? 1 : 0;
            shown = bar->percent();
            EXPECT_LE(bar->percent(), 100 * LoadPipeline::get().progress() + 1e-3) << "never ahead";
            return LoadPipeline::get().isFinished();
        },
        2000));
    EXPECT_GE(LoadPipeline::get().armatureTotal(), 25);
    EXPECT_GE(rises, 25) << "one step per finished armature at least";
    h.tick();
    EXPECT_FLOAT_EQ(bar->percent(), 100);
    h.seconds(1);
    EXPECT_EQ(ui->layoutRoot()->file(), "UI/LoadUI_Min.json");
    ASSERT_NE(ui->startButton(), nullptr);
    EXPECT_TRUE(ui->startButton()->isVisible());
    EXPECT_EQ(sound->musicPath(), "music/Game_scene.mp3");
    // Nothing in the pack is missing.
    for (const std::string& w : h.warnings()) ADD_FAILURE() << w;

    // Start plays the tap and closes the curtain (the map screen arrives later).
    ge::Pt2 at = ui->startButton()->toWorld({ui->startButton()->size().w / 2, ui->startButton()->size().h / 2});
    h.tap(at);
    EXPECT_NE(ui->childByTag(CloudLoadUI::kTag), nullptr);
    EXPECT_GE(sound->count("playEffect"), 1);

    LoadPipeline::get().reset();
    ge::App::get().reset();
    AppManager::getInstance()->appEnd();
    AppManager::deleteInstance();
    ge::SoundPort::install(nullptr);
    ge::KeyStore::installShared(nullptr);
}

}  // namespace
