#pragma once
// A level screen on the fixed clock: an asset root written by the test (the level file),
// an in-memory store, the recording sound port, a 720 × 1280 screen and a fixed seed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "app/app_manager.h"
#include "engine/app/app.h"
#include "engine/sound/recording_sound.h"
#include "engine/store/key_store.h"
#include "engine/testkit/harness.h"
#include "game/game_ui.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"

class GameUIFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/hexbrew-game-XXXXXX";
        root = mkdtemp(pattern);
        harness = std::make_unique<ge::Harness>(std::vector<std::string>{root});
        ge::KeyStore::installShared(ge::KeyStore::inMemory());
        ge::SoundPort::install(std::make_unique<ge::RecordingSound>());
        ge::App::get().setFrameSize({720, 1280});
        ge::App::get().setDesignResolution({720, 1280}, ge::FitPolicy::fixedHeight);
        AppManager::getInstance()->appStart();
        GameUI::setRandomSeed(7);
    }
    void TearDown() override {
        ge::App::get().reset();
        GameUI::setRandomSeed(-1);
        AppManager::getInstance()->appEnd();
        AppManager::deleteInstance();
        ge::SoundPort::install(nullptr);
        ge::KeyStore::installShared(nullptr);
        harness.reset();
        std::string cmd = "rm -rf '" + root + "'";
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "could not remove " << root;
    }

    void write(const std::string& name, const std::string& text) {
        std::string path = root + "/" + name;
        std::string dir = path.substr(0, path.rfind('/'));
        std::string cmd = "mkdir -p '" + dir + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::ofstream(path) << text;
    }

    /// A level file: the nine header numbers and one "type,col,row,attach" line per bubble.
    void writeLevel(int level, const std::string& header, const std::string& bubbles) {
        char name[40];
        std::snprintf(name, sizeof name, "LevelData/Level_%03d.csv", level);
        write(name, "level for tests,,,,,,,,\n" + header + "\ntype,col,row,attach,,,,,\n" + bubbles);
    }

    /// Loads the level's file as the start dialog does, builds the level's stage and runs
    /// it; returns the level screen.
    GameUI* start(int level, int itemChoice = 0, bool addTen = false, bool lava = false,
                  bool butterfly = false) {
        DataManager::getInstance()->Readm_propslist(level);
        ge::Stage* stage = GameUI::scene(level, itemChoice, addTen, lava, butterfly);
        ge::App::get().runStage(stage);
        return dynamic_cast<GameUI*>(stage->childByTag(GameUI::kTag));
    }

    /// Board bubbles in row `row`.
    static int inRow(const GameUI* ui, int row) {
        int n = 0;
        for (const auto& [cell, bubble] : ui->m_bubble_map) n += cell.second == row ? 1 : 0;
        return n;
    }

    std::string root;
    std::unique_ptr<ge::Harness> harness;
};
