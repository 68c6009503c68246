// The bot with boosters and revives, and what the trace says of them.

#include "bot_fixture.h"
#include "ui/game_revive_ui.h"

namespace {

using json = nlohmann::ordered_json;

class BotBoosters : public BotFixture {
  protected:
    /// The bot of start() replaced by one that accepts a revive when `revive`.
    void botWith(bool revive) {
        ui->removeObserver(bot.get());
        bot = std::make_unique<Bot>(revive);
        ui->addObserver(bot.get());
    }
    void run(int maxTicks = 20000) {
        for (int t = 0; t < maxTicks && !bot->finished(); ++t) {
            bot->beforeTick(*ui);
            ge::App::get().tick();
        }
    }
    /// Two full rows in three colours that never leave three of a kind to a plain shot.
    static std::string twoRows() {
        std::string out;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 11 - r; ++c)
                out += std::to_string(c % 3) + "," + std::to_string(c) + "," + std::to_string(r) +
                       ",0,,,,,\n";
        return out;
    }
};

TEST_F(BotBoosters, WithReviveOnALostLevelGetsFiveMoreShotsAndASecondResult) {
    struct Case {
        bool revive;
        int shots;
    } cases[] = {{false, 2}, {true, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.revive);
        // Two shots cannot empty row 0 of eleven bubbles.
        writeLevel(30, "0,2,3,11,1000,2000,3000,0,0", twoRows());
        // No host answers here: the offer takes the potion in stock.
        DataManager::getInstance()->saveItem(GameReviveUI::kPotion, 1);
        ASSERT_NE(start(30, 5), nullptr);
        botWith(c.revive);
        run();
        ASSERT_TRUE(bot->finished());
        EXPECT_FALSE(bot->won());
        EXPECT_EQ(bot->revived(), c.revive);
        EXPECT_EQ(bot->shotsFired(), c.shots);
        const std::vector<json> r = records(trace.str());
        ASSERT_FALSE(r.empty());
        EXPECT_EQ(r.back()["record"], "result");
        EXPECT_EQ(r.back()["shots_fired"], c.shots);
        if (c.revive) {
            EXPECT_EQ(DataManager::getInstance()->getItem(GameReviveUI::kPotion), 0)
                << "the potion was used";
        }
        TearDown();
        SetUp();
    }
}

TEST_F(BotBoosters, UsesABoosterThatClearsMoreAndTheTraceNamesIt) {
    DataManager* data = DataManager::getInstance();
    data->setWinLockMagic(false);
    data->saveItem(2, 1);
    writeLevel(30, "0,6,3,11,1000,2000,3000,0,0", twoRows());
    ASSERT_NE(start(30, 5), nullptr);
    run();
    ASSERT_TRUE(bot->finished());
    EXPECT_EQ(data->getItem(2), 0) << "the magic ball was fired";
    const std::vector<json> r = records(trace.str());
    int boosters = 0;
    for (const json& x : r) {
        if (x["record"] != "shot") continue;
        if (x["booster"].is_null()) {
            EXPECT_NE(x["bubble"], MAGIC);
            continue;
        }
        ++boosters;
        EXPECT_EQ(x["booster"], 2);
        EXPECT_EQ(x["bubble"], MAGIC);
        EXPECT_EQ(x["shot"], 1) << "the first shot clears a whole row";
        EXPECT_GE(x["cleared"].size() + x["dropped"].size(), 10u);
    }
    EXPECT_EQ(boosters, 1);
}

TEST_F(BotBoosters, KeepsItsBoostersWhenThePlainShotDoesAsWell) {
    DataManager* data = DataManager::getInstance();
    data->setWinLockRain(false);
    data->saveItem(0, 1);
    // Two blues hang under the ceiling beside an empty cell: a blue shot there pops three.
    writeLevel(30, "0,1,1,11,1000,2000,3000,0,0", "0,4,0,0,,,,,\n0,5,0,0,,,,,\n");
    ASSERT_NE(start(30, 5), nullptr);
    EXPECT_EQ(Bot::boosterWorthUsing(*ui), -1);
}

TEST_F(BotBoosters, TheStartRecordListsTheMagicAndTheItems) {
    writeLevel(30, "0,12,3,11,1000,2000,3000,0,0", twoRows());
    DataManager::getInstance()->Readm_propslist(30);
    GameUI::setRandomSeed(4);
    ge::Stage* stage = GameUI::scene(30, 1, true, true, false);
    ge::App::get().runStage(stage);
    ui = dynamic_cast<GameUI*>(stage->childByTag(GameUI::kTag));
    ASSERT_NE(ui, nullptr);
    recorder = std::make_unique<TraceRecorder>(trace, 4);
    ui->addObserver(recorder.get());
    ASSERT_TRUE(ge::App::get().runUntil([this] { return ui->m_playing; }, 1800));
    const std::vector<json> r = records(trace.str());
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["magic"], 1);
    EXPECT_EQ(r[0]["items"], json::array({3, 4}));
    EXPECT_EQ(r[0]["queue"].size(), 17u) << "twelve and the five extra";
    EXPECT_EQ(r[0]["queue"][0], LAVA);
}

}  // namespace
