#pragma once
// Levels played by the bot on the fixed clock: an asset root written by the test (level
// files) in front of the pack, an in-memory store and the recording sound port.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app_manager.h"
#include "engine/app/app.h"
#include "engine/assets/asset_files.h"
#include "engine/sound/recording_sound.h"
#include "engine/store/key_store.h"
#include "engine/testkit/harness.h"
#include "game/bot/bot.h"
#include "game/game_ui.h"
#include "game/trace/trace_recorder.h"
#include "progress/data_manager.h"

class BotFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/hexbrew-bot-XXXXXX";
        root = mkdtemp(pattern);
        harness = std::make_unique<ge::Harness>(std::vector<std::string>{root});
        ge::AssetFiles::get().setSearchPaths({root, HEXBREW_ASSET_DIR, HEXBREW_GENERATED_ASSET_DIR});
        ge::KeyStore::installShared(ge::KeyStore::inMemory());
        ge::SoundPort::install(std::make_unique<ge::RecordingSound>());
        ge::App::get().setFrameSize({720, 1280});
        ge::App::get().setDesignResolution({720, 1280}, ge::FitPolicy::fixedHeight);
        AppManager::getInstance()->appStart();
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

    /// A level file: the nine header numbers and one "type,col,row,attach" line per bubble.
    void writeLevel(int level, const std::string& header, const std::string& bubbles) {
        char name[40];
        std::snprintf(name, sizeof name, "/LevelData/Level_%03d.csv", level);
        ASSERT_EQ(std::system(("mkdir -p '" + root + "/LevelData'").c_str()), 0);
        std::ofstream(root + name) << "level for tests,,,,,,,,\n" << header << "\ntype,col,row,attach,,,,,\n"
                                   << bubbles;
    }

    /// Builds the level as its start dialog does, seeded, and runs its opening until the
    /// turn loop plays. The recorder and the bot watch it from its first tick.
    GameUI* start(int level, long seed) {
        GameUI::setRandomSeed(seed);
        DataManager::getInstance()->Readm_propslist(level);
        ge::Stage* stage = GameUI::scene(level, 0, false, false, false);
        ge::App::get().runStage(stage);
        ui = dynamic_cast<GameUI*>(stage->childByTag(GameUI::kTag));
        if (!ui) return nullptr;
        trace.str("");
        recorder = std::make_unique<TraceRecorder>(trace, seed);
        bot = std::make_unique<Bot>();
        ui->addObserver(recorder.get());
        ui->addObserver(bot.get());
        EXPECT_TRUE(ge::App::get().runUntil([this] { return ui->m_playing; }, 1200));
        return ui;
    }

    /// The bot plays the level to its result (or `maxTicks`); returns the trace.
    std::string play(int level, long seed, int maxTicks = 20000) {
        if (!start(level, seed)) return {};
        for (int t = 0; t < maxTicks && !bot->finished(); ++t) {
            bot->beforeTick(*ui);
            ge::App::get().tick();
        }
        EXPECT_TRUE(bot->finished()) << "level " << level << " seed " << seed << " did not end";
        return trace.str();
    }

    static std::vector<nlohmann::ordered_json> records(const std::string& text) {
        std::vector<nlohmann::ordered_json> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
        return out;
    }

    /// A classic level of `rows` full rows in four colours, in a pattern without long
    /// runs of one colour.
    static std::string generatedBubbles(int rows) {
        std::string out;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 11 - (r % 2); ++c)
                out += std::to_string((c / 2 + r + (c * r) % 3) % 4) + "," + std::to_string(c) + "," +
                       std::to_string(r) + ",0,,,,,\n";
        return out;
    }

    std::string root;
    std::unique_ptr<ge::Harness> harness;
    GameUI* ui = nullptr;
    std::ostringstream trace;
    std::unique_ptr<TraceRecorder> recorder;
    std::unique_ptr<Bot> bot;
};
