#pragma once
// The common ground of the level tests: a fresh player (an in-memory store, new progress
// singletons, the recording sound port) on the fixed clock with the real asset pack, and
// the level screen under test, taken down again after each test.

#include <gtest/gtest.h>

#include <memory>

#include "audio/audio_manager.h"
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

class LevelTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        // Armatures, fonts and picture sizes an earlier test could not find (another
        // asset root) are remembered as missing; these levels load them from the pack.
        ge::RigLibrary::get().clear();
        ge::FontLibrary::get().clear();
        ge::ImageInfo::clearCache();
        ge::KeyStore::installShared(ge::KeyStore::inMemory());
        ge::SoundPort::install(std::make_unique<ge::RecordingSound>());
        AudioManager::deleteInstance();
        UDManager::createInstance();
        DataManager* dm = DataManager::createInstance();
        dm->setCurrLevel(20);  // a level played as written, without a tutorial
    }

    void TearDown() override {
        if (ui) ui->removeFromParent();
        ui.reset();
        h.tick();
        DataManager::deleteInstance();
        UDManager::deleteInstance();
        PlatformManager::deleteInstance();
        AudioManager::deleteInstance();
        ge::SoundPort::install(nullptr);
    }

    ge::Harness h{{HEXBREW_ASSET_DIR, HEXBREW_GENERATED_ASSET_DIR}};
    ge::Shared<GameUI> ui;
};
