#pragma once
// A level in play with the pack's layouts and animations, for the boosters, the items,
// the added bubbles and the tutorial: the level text is written by the test.

#include <string>
#include <vector>

#include "engine/assets/asset_files.h"
#include "game/boosters/boosters.h"
#include "game/boosters/game_bottom_ui.h"
#include "game/game_ui_fixture.h"
#include "platform/host_callbacks.h"
#include "ui/buy_prop_ui.h"
#include "ui/lead_layer.h"

class BoosterTest : public GameUIFixture {
  protected:
    void SetUp() override {
        GameUIFixture::SetUp();
        ge::AssetFiles::get().setSearchPaths(
            {root, HEXBREW_ASSET_DIR, HEXBREW_GENERATED_ASSET_DIR});
        data = DataManager::getInstance();
        // A rewarded video is loaded (the in-game booster offer needs one); the tests
        // answer the host's side themselves (platform/host_callbacks.h).
        PlatformManager::GetInstance()->setVideoReady(true);
    }

    /// One bubble line "type,col,row,0" per cell.
    static std::string cells(const std::vector<std::pair<int, std::pair<int, int>>>& list) {
        std::string out;
        for (const auto& [type, cell] : list)
            out += std::to_string(type) + "," + std::to_string(cell.first) + "," +
                   std::to_string(cell.second) + ",0,,,,,\n";
        return out;
    }

    /// Row 0 full of three colours (blue, green, red by column), then `rows` more rows of
    /// the same pattern below it.
    static std::string rows(int count) {
        std::string out;
        for (int r = 0; r < count; ++r) {
            const int n = r % 2 == 0 ? 11 : 10;
            for (int c = 0; c < n; ++c)
                out += std::to_string(c % 3) + "," + std::to_string(c) + "," + std::to_string(r) +
                       ",0,,,,,\n";
        }
        return out;
    }

    /// Writes level `level` (a classic header with `shots` and three colours, target 11)
    /// and starts it; runs until play starts.
    GameUI* playing(int level, const std::string& bubbles, int shots = 20, int itemChoice = 0,
                    bool addTen = false, bool lava = false, bool butterfly = false) {
        writeLevel(level, "0," + std::to_string(shots) + ",3,11,1000,2000,3000,0,0", bubbles);
        GameUI* ui = start(level, itemChoice, addTen, lava, butterfly);
        if (ui) {
            EXPECT_TRUE(ge::App::get().runUntil([ui] { return ui->m_playing; }, 1800))
                << "play starts";
        }
        return ui;
    }

    /// Unlocks the three ball boosters with the stocks given.
    void unlockBoosters(int rainbow, int fire, int magic) {
        data->setWinLockRain(false);
        data->setWinLockFire(false);
        data->setWinLockMagic(false);
        data->saveItem(0, rainbow);
        data->saveItem(1, fire);
        data->saveItem(2, magic);
    }

    /// A finger's tap on booster button `index`.
    void tapBooster(GameUI* ui, int index) {
        GameBottomUI* bar = ui->bottomBar();
        ASSERT_NE(bar, nullptr);
        harness->tap(bar->getPropPosition(index));
        harness->tick();
    }

    /// A shot along `direction` through the touch path (waits until the level takes one),
    /// then until it has settled and the after-shot sequence ran.
    void shoot(GameUI* ui, ge::Pt2 direction) {
        ASSERT_TRUE(ge::App::get().runUntil([ui] { return ui->acceptsShot(); }, 600))
            << "the level takes a shot";
        const ge::Pt2 at = ui->toWorld(ui->launcherPoint() + direction.normalized() * 300);
        harness->tap(at);
        ASSERT_TRUE(
            ge::App::get().runUntil([ui] { return !ui->m_shooting && !ui->m_shot_landing; }, 600));
        harness->tick();
    }

    static std::vector<int> types(const GameUI::BubbleList& list) {
        std::vector<int> out;
        for (const auto& b : list) out.push_back(b->m_type);
        return out;
    }

    static int onBoard(const GameUI* ui, GameUI::Cell cell) {
        auto it = ui->m_bubble_map.find(cell);
        return it == ui->m_bubble_map.end() ? -1 : it->second->m_type;
    }

    DataManager* data = nullptr;
};
