#pragma once
// A blank engine on the fixed clock with the asset pack, a fresh player and the
// recording sound port: enough to build bubbles and run their animations.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "board/bubble.h"
#include "engine/gfx/frames.h"
#include "engine/gfx/image_info.h"
#include "engine/rig/rig_library.h"
#include "engine/sound/recording_sound.h"
#include "engine/store/key_store.h"
#include "engine/testkit/harness.h"
#include "progress/data_manager.h"
#include "progress/ud_manager.h"

class BoardTest : public ::testing::Test {
  protected:
    /// `withAssets` false: an empty asset root, so every picture is missing (size 0).
    void start(bool withAssets) {
        std::vector<std::string> roots{"/nonexistent/hexbrew-assets"};
        if (withAssets) roots = {HEXBREW_GENERATED_ASSET_DIR, HEXBREW_ASSET_DIR};
        harness = std::make_unique<ge::Harness>(roots);
        ge::FrameRegistry::get().clear();
        ge::FlipbookLibrary::get().clear();
        ge::RigLibrary::get().clear();
        ge::ImageInfo::clearCache();  // picture sizes are cached by name
        ge::KeyStore::installShared(ge::KeyStore::inMemory());
        auto port = std::make_unique<ge::RecordingSound>();
        sound = port.get();
        ge::SoundPort::install(std::move(port));
        UDManager::createInstance();
        DataManager::createInstance();
        DataManager::getInstance()->m_mode = 0;
        DataManager::getInstance()->m_colorNum = 5;
        DataManager::getInstance()->setbubbleposPY(1);
        if (withAssets) {
            ge::FrameRegistry::get().addSheet("Bubble/GameBubble.plist");
            ge::FrameRegistry::get().addSheet("Anis/FrameAni/FrameAni.plist");
            ge::Flipbook burst;
            for (int i = 0; i < 6; ++i) burst.frames.push_back("BallDie_" + std::to_string(i) + ".png");
            burst.delay = 0.05f;
            ge::FlipbookLibrary::get().add("BallDie", burst);
        }
        layer = ge::Element::create();
        harness->stage()->addChild(layer);
    }

    void SetUp() override { start(true); }

    void TearDown() override {
        Bubble::setHost(nullptr);
        layer = nullptr;
        harness.reset();
        ge::FrameRegistry::get().clear();
        ge::FlipbookLibrary::get().clear();
        ge::RigLibrary::get().clear();
        AudioManager::deleteInstance();
        DataManager::deleteInstance();
        UDManager::deleteInstance();
        ge::SoundPort::install(nullptr);
        ge::KeyStore::installShared(nullptr);
    }

    /// A bubble of that record on the test layer, held by the test.
    ge::Shared<Bubble> place(int type, int attach = 0, int col = 3, int row = 2) {
        ge::Shared<Bubble> b = Bubble::create(BallData(type, attach, col, row));
        layer->addChild(b);
        return b;
    }

    /// Ticks until `pred` holds; the number of ticks taken, or -1 after `max` ticks.
    template <class Pred>
    int ticksUntil(Pred pred, int max = 600) {
        for (int n = 0; n <= max; ++n) {
            if (pred()) return n;
            harness->tick();
        }
        return -1;
    }

    static float cell() { return 720.0f / 11.0f; }

    std::unique_ptr<ge::Harness> harness;
    ge::Shared<ge::Element> layer;
    ge::RecordingSound* sound = nullptr;
};
