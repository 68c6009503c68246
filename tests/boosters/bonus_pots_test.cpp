// The bonus run after a win: each bubble left goes into the pots and scores there.

#include <algorithm>
#include <map>

#include "booster_fixture.h"
#include "game/modes/bat_control.h"
#include "ui/game_win_ui.h"

namespace {

using BonusPots = BoosterTest;

TEST_F(BonusPots, EveryBubbleLeftScoresInItsPotAndNoneLeavesTheTop) {
    GameUI* ui = playing(20, rows(2), 7);
    ASSERT_NE(ui, nullptr);
    // The bats called at the start fly off: a bonus bubble striking one would score too.
    harness->seconds(1.0);
    while (!ui->m_batControl->m_bat_vt.empty()) ui->m_batControl->bat_fly();
    harness->seconds(1.0);
    // Row 0 empties at once: the target is reached with nothing else left to fall.
    for (auto it = ui->m_bubble_map.begin(); it != ui->m_bubble_map.end();)
        it = it->first.second >= 0 ? ui->m_bubble_map.erase(it) : std::next(it);
    const GameUI::BubbleList queue = ui->m_shoot_vt;
    ASSERT_EQ(queue.size(), 7u);
    const int before = ui->m_score;
    ui->check_target();
    ASSERT_TRUE(ui->m_target_done);

    // Where each bonus bubble was last seen falling, and how high any went.
    std::map<const Bubble*, ge::Pt2> last;
    std::map<const Bubble*, int> paid;
    float highest = 0;
    GameWinUI* win = nullptr;
    for (int t = 0; t < 1800 && !win; ++t) {
        harness->tick();
        for (const auto& b : queue) {
            if (ui->m_box2d->fallingOf(b.get())) {
                last[b.get()] = b->position();
                paid[b.get()] = ui->m_box2d->potScore(b->x()) * (ui->m_double_score ? 2 : 1);
            }
            if (b->parent() == ui) highest = std::max(highest, b->y());
        }
        for (const auto& c : ui->children())
            if (auto* w = dynamic_cast<GameWinUI*>(c.get())) win = w;
    }
    ASSERT_NE(win, nullptr) << "the win screen opens";
    EXPECT_TRUE(ui->m_shoot_vt.empty());
    EXPECT_FALSE(ui->hasFallingBodies()) << "only once every bonus bubble was caught";
    EXPECT_EQ(last.size(), queue.size()) << "every bubble went through the physics world";
    int sum = 0;
    for (const auto& [b, points] : paid) sum += points;
    EXPECT_EQ(ui->m_score - before, sum);
    EXPECT_GE(sum, 100 * 7);
    EXPECT_LT(highest, ui->m_height) << "no bubble flies off the top";
    const int collected = ui->m_collect_vt[0] + ui->m_collect_vt[1] + ui->m_collect_vt[2] +
                          ui->m_collect_vt[3] + ui->m_collect_vt[4];
    EXPECT_EQ(collected, 7) << "each caught bubble counts for its colour";
}

// The winning shot popped an add-three bubble: its bubbles arrive after the bonus run of
// the queue is over, and go into the pots by a run of their own before the win screen.
TEST_F(BonusPots, BubblesAddedAfterTheBonusRunFollowIntoThePots) {
    GameUI* ui = playing(20, rows(2), 1);
    ASSERT_NE(ui, nullptr);
    for (auto it = ui->m_bubble_map.begin(); it != ui->m_bubble_map.end();)
        it = it->first.second >= 0 ? ui->m_bubble_map.erase(it) : std::next(it);
    ui->check_target();
    ASSERT_TRUE(ui->m_target_done);
    ui->add_ball(3, {100, 900});
    ASSERT_TRUE(ge::App::get().runUntil([ui] { return !ui->m_bonus_running; }, 120))
        << "the queue's own run ends before the flights arrive";
    GameWinUI* win = nullptr;
    std::size_t most = 0;
    for (int t = 0; t < 1800 && !win; ++t) {
        harness->tick();
        most = std::max(most, ui->m_shoot_vt.size());
        for (const auto& c : ui->children())
            if (auto* w = dynamic_cast<GameWinUI*>(c.get())) win = w;
    }
    EXPECT_GE(most, 1u) << "the added bubbles reached the queue";
    ASSERT_NE(win, nullptr) << "the win screen opens";
    EXPECT_TRUE(ui->m_shoot_vt.empty());
    const int collected = ui->m_collect_vt[0] + ui->m_collect_vt[1] + ui->m_collect_vt[2] +
                          ui->m_collect_vt[3] + ui->m_collect_vt[4];
    EXPECT_EQ(collected, 4) << "the queue's bubble and the three added";
}

}  // namespace
