#pragma once
// A game process for the map and its windows: the real asset pack, an in-memory store,
// the recording sound port, the fixed wall clock, and the start-up tables read.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app_manager.h"
#include "app/cloud_load_ui.h"
#include "app/load_pipeline.h"
#include "data/level_headers.h"
#include "engine/core/wall_clock.h"
#include "engine/sound/recording_sound.h"
#include "engine/store/key_store.h"
#include "engine/testkit/harness.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"
#include "ui/map_ui.h"

class UiFixture : public ::testing::Test {
public:
    static constexpr long kNow = 1700000000;  // a fixed moment of the wall clock

    void SetUp() override {
        harness = std::make_unique<ge::Harness>(std::vector<std::string>{HEXBREW_ASSET_DIR, HEXBREW_GENERATED_ASSET_DIR});
        ge::KeyStore::installShared(ge::KeyStore::inMemory());
        ge::SoundPort::install(std::make_unique<ge::RecordingSound>());
        ge::WallClock::setFixed(kNow);
        LoadPipeline::get().reset();
        data = DataManager::createInstance();
        data->ReadButtonList();
        LevelHeaders::readJson();
        // Today's sign-in is taken, so the map opens no daily window over the taps of
        // tests that are about something else (the sign-in's own tests undo this).
        data->setDailyRewardTime(kNow);
        data->setDailyRewardFlag(data->getDailyDay());
        data->setDailyReward();
        data->SetRailyRewardState(2);
        PlatformManager::GetInstance()->clearCalls();
        CloudLoadUI::registerScene(7, [this](const SceneArgs& a) -> ge::Stage* {
            started.push_back(a);
            return nullptr;  // the level screen is not built here
        });
    }
    void TearDown() override {
        CloudLoadUI::registerScene(7, nullptr);
        ge::App::get().reset();
        harness.reset();
        LoadPipeline::get().reset();
        AppManager::getInstance()->appEnd();
        AppManager::deleteInstance();
        ge::SoundPort::install(nullptr);
        ge::KeyStore::installShared(nullptr);
        ge::WallClock::useReal();
    }

    /// A map scene made running; the map right after its creation (not ready yet).
    MapUI* openMap() {
        ge::App::get().replaceStage(MapUI::scene());
        harness->tick();
        return dynamic_cast<MapUI*>(ge::App::get().runningStage()->childByTag(MapUI::kTag));
    }
    /// Opened, ready and with the curtain gone.
    MapUI* openReadyMap() {
        MapUI* map = openMap();
        harness->seconds(1.5);
        return map;
    }

    /// `n` hearts with the refill clock started now (no heart is due yet).
    void setHearts(int n) {
        data->setLife(n);
        data->setStartGame(true);
        data->setLastTime(kNow);
    }

    static ge::Pt2 centreOf(const ge::Element* e) { return e->toWorld({e->size().w / 2, e->size().h / 2}); }
    void tap(const ge::Element* e) {
        ASSERT_NE(e, nullptr);
        harness->tap(centreOf(e));
    }

    int callsStartingWith(const std::string& prefix) const {
        int n = 0;
        for (const std::string& c : PlatformManager::GetInstance()->calls()) n += c.rfind(prefix, 0) == 0;
        return n;
    }

    std::unique_ptr<ge::Harness> harness;
    DataManager* data = nullptr;
    std::vector<SceneArgs> started;  // scene 7 requests that reached the switch
};
