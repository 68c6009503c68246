// Each booster loaded from the bar and fired straight up, and what it does to the board.

#include "booster_fixture.h"

namespace {

class BoosterEffects : public BoosterTest {
  protected:
    /// Loads booster `index` from the bar, fires it straight up and waits until its
    /// effects are over.
    void fire(GameUI* ui, int index) {
        tapBooster(ui, index);
        ASSERT_EQ(ui->m_shoot_vt.front()->m_type, index + RAINBOW);
        shoot(ui, {0, 1});
        ASSERT_TRUE(ge::App::get().runUntil(
            [ui] { return !ui->m_effect_busy && ui->m_erasr_vt.empty(); }, 600));
        harness->seconds(1.5);
    }
    static int count(const GameUI* ui, int type) {
        int n = 0;
        for (const auto& [cell, b] : ui->m_bubble_map) n += b->m_type == type ? 1 : 0;
        return n;
    }
};

TEST_F(BoosterEffects, TheRainbowPopsTheGroupsOfEveryColourItTouches) {
    unlockBoosters(1, 1, 1);
    // Row 0: four blue, then green at 4 and 5, red from 6 on. Straight up the shot
    // settles under columns 5 and 6, beside a green and a red.
    std::vector<std::pair<int, std::pair<int, int>>> board;
    for (int c = 0; c < 11; ++c) board.push_back({c < 4 ? BLUE : c < 6 ? GREEN : RED, {c, 0}});
    GameUI* ui = playing(20, cells(board));
    ASSERT_NE(ui, nullptr);
    fire(ui, 0);
    EXPECT_EQ(count(ui, GREEN), 0);
    EXPECT_EQ(count(ui, RED), 0);
    EXPECT_EQ(count(ui, BLUE), 4) << "the group it did not touch stays";
    EXPECT_EQ(count(ui, RAINBOW), 0);
    EXPECT_EQ(data->getItem(0), 0);
}

TEST_F(BoosterEffects, TheFireBallBurnsItsWayUpToTheCeiling) {
    unlockBoosters(1, 1, 1);
    // Row 0 full, and a chain of mixed colours hanging under column 5.
    std::vector<std::pair<int, std::pair<int, int>>> board;
    for (int c = 0; c < 11; ++c) board.push_back({c % 3, {c, 0}});
    board.push_back({BLUE, {5, 1}});
    board.push_back({GREEN, {5, 2}});
    board.push_back({BLUE, {5, 3}});
    board.push_back({GREEN, {5, 4}});
    GameUI* ui = playing(20, cells(board));
    ASSERT_NE(ui, nullptr);
    fire(ui, 1);
    for (int r = 0; r <= 4; ++r) EXPECT_EQ(onBoard(ui, {5, r}), -1) << "row " << r;
    EXPECT_NE(onBoard(ui, {0, 0}), -1);
    EXPECT_NE(onBoard(ui, {10, 0}), -1);
    EXPECT_NE(onBoard(ui, {5, -1}), -1) << "the ceiling stays";
    EXPECT_EQ(count(ui, FIREBALL), 0);
}

TEST_F(BoosterEffects, TheMagicBallClearsTheRowItTouches) {
    unlockBoosters(1, 1, 1);
    GameUI* ui = playing(20, rows(2));
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(inRow(ui, 1), 10);
    fire(ui, 2);
    EXPECT_EQ(inRow(ui, 1), 0);
    EXPECT_EQ(inRow(ui, 0), 11);
    EXPECT_EQ(count(ui, MAGIC), 0);
}

}  // namespace
