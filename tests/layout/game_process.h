#pragma once
// A fresh game process on a screen of a given pixel size, for tests that look at whole
// screens: the real asset pack, an in-memory store, the recording sound port, the fixed
// wall clock, new singletons, and (on request) everything the loading screen loads.
// The screen tests of tests/layout and the pixel checks of tests/desktop build on it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app_manager.h"
#include "app/load_pipeline.h"
#include "audio/audio_manager.h"
#include "data/level_headers.h"
#include "engine/core/wall_clock.h"
#include "engine/gfx/fonts.h"
#include "engine/gfx/image_info.h"
#include "engine/rig/rig_library.h"
#include "engine/sound/recording_sound.h"
#include "engine/store/key_store.h"
#include "engine/testkit/harness.h"
#include "game/game_ui.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"
#include "progress/ud_manager.h"
#include "ui/map_ui.h"

class GameProcess {
  public:
    static constexpr long kNow = 1700000000;

    /// Starts the process on a screen of `frame` pixels (the screen class follows it).
    explicit GameProcess(ge::Extent frame) {
        ge::RigLibrary::get().clear();
        ge::FontLibrary::get().clear();
        ge::ImageInfo::clearCache();
        harness = std::make_unique<ge::Harness>(
            std::vector<std::string>{HEXBREW_ASSET_DIR, HEXBREW_GENERATED_ASSET_DIR});
        ge::App::get().setFrameSize(frame);
        AppManager::getInstance()->fitScreen();
        ge::KeyStore::installShared(ge::KeyStore::inMemory());
        ge::SoundPort::install(std::make_unique<ge::RecordingSound>());
        ge::WallClock::setFixed(kNow);
        PlatformManager::deleteInstance();
        AudioManager::deleteInstance();
        UDManager::createInstance();
        DataManager::createInstance();
        LevelHeaders::createInstance();
        LoadPipeline::get().reset();
        GameUI::setRandomSeed(7);
    }
    ~GameProcess() {
        ge::App::get().reset();
        harness.reset();
        LoadPipeline::get().reset();
        GameUI::setRandomSeed(-1);
        AppManager::getInstance()->appEnd();
        AppManager::deleteInstance();
        ge::SoundPort::install(nullptr);
        ge::KeyStore::installShared(nullptr);
        ge::WallClock::useReal();
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    void loadEverything() { LoadPipeline::get().loadAllNow(); }
    /// Makes `stage` the running one (at the end of the next tick, which this runs).
    void run(ge::Stage* stage) {
        ge::App::get().replaceStage(stage);
        harness->tick();
    }
    ge::Stage* plainStage() {
        run(ge::Stage::create());
        return ge::App::get().runningStage();
    }
    /// The map, opened, ready and with its curtain gone.
    MapUI* openMap() {
        loadEverything();
        run(MapUI::scene());
        harness->seconds(1.5);
        return dynamic_cast<MapUI*>(ge::App::get().runningStage()->childByTag(MapUI::kTag));
    }
    /// Level `level` as its start dialog starts it, played up to the first shot and until
    /// the bats called at its start have reached their perches.
    GameUI* openLevel(int level) {
        loadEverything();
        DataManager::getInstance()->Readm_propslist(level);
        run(GameUI::scene(level, 0, false, false, false));
        auto* ui = ge::App::get().runningStage()->childByTagAs<GameUI>(GameUI::kTag);
        EXPECT_NE(ui, nullptr);
        if (ui) ge::App::get().runUntil([ui] { return ui->acceptsShot(); }, 60 * 30);
        harness->seconds(2.0);
        return ui;
    }
    /// Caught bubbles for the result screens.
    static BubbleNum someCounts() { return BubbleNum{12, 7, 30, 4, 19}; }

    std::unique_ptr<ge::Harness> harness;
};
