// Bubbles flying into the shooter queue: the revive's five, the add-three bubble's three.

#include "game/boosters/added_bubbles.h"
#include "booster_fixture.h"
#include "engine/graph/picture.h"
#include "ui/game_revive_ui.h"

namespace {

class AddedBubblesTest : public BoosterTest {
  protected:
    /// Flying bubbles on the level screen now.
    static int flying(const GameUI* ui) {
        int n = 0;
        for (const auto& c : ui->children()) {
            auto* p = dynamic_cast<const ge::Picture*>(c.get());
            n += p && !dynamic_cast<const Bubble*>(p) && p->pictureName() == "addBall_Bubble.png"
                     ? 1
                     : 0;
        }
        return n;
    }
    static GameReviveUI* offer(const GameUI* ui) {
        for (const auto& c : ui->children())
            if (auto* w = dynamic_cast<GameReviveUI*>(c.get()); w && !w->isClosed()) return w;
        return nullptr;
    }
    /// Shoots the whole queue away (straight up into the board).
    void emptyQueue(GameUI* ui) {
        while (!ui->m_shoot_vt.empty() && !::testing::Test::HasFatalFailure()) shoot(ui, {0, 1});
    }
};

TEST_F(AddedBubblesTest, AnAcceptedReviveAddsFiveAndPlayGoesOnToASecondResult) {
    data->saveItem(GameReviveUI::kPotion, 1);
    GameUI* ui = playing(20, rows(6), 2);
    ASSERT_NE(ui, nullptr);
    emptyQueue(ui);
    ASSERT_TRUE(ge::App::get().runUntil([ui] { return offer(ui) != nullptr; }, 120))
        << "the revive offer opens";
    EXPECT_FALSE(ui->m_playing);
    harness->seconds(0.5);  // the offer has appeared
    offer(ui)->onTouchBuyBtn();
    EXPECT_EQ(data->getItem(GameReviveUI::kPotion), 0) << "the potion is spent";
    EXPECT_TRUE(ui->m_adding_ball);
    EXPECT_TRUE(ui->m_revive_addBall);

    // One bubble leaves every 0.1 s and flies 1 s; input comes back with the fourth.
    std::vector<std::size_t> queue;
    for (int t = 0; t < 100; ++t) {
        harness->tick();
        queue.push_back(ui->m_shoot_vt.size());
        if (ui->m_shoot_vt.size() == 4 && t > 0 && queue[queue.size() - 2] == 3) {
            EXPECT_FALSE(ui->m_adding_ball) << "tick " << t;
            EXPECT_TRUE(ui->m_touch_on);
            EXPECT_TRUE(ui->m_playing);
            EXPECT_FALSE(ui->m_revive_addBall);
        }
        if (ui->m_shoot_vt.size() < 4) {
            EXPECT_TRUE(ui->m_adding_ball) << "tick " << t;
        }
    }
    ASSERT_EQ(ui->m_shoot_vt.size(), 5u);
    const auto first = std::find(queue.begin(), queue.end(), 1u) - queue.begin();
    const auto last = std::find(queue.begin(), queue.end(), 5u) - queue.begin();
    EXPECT_NEAR(first, 66, 2) << "0.1 s wait and the 1 s flight";
    EXPECT_NEAR(last - first, 24, 1) << "0.1 s apart";
    EXPECT_EQ(flying(ui), 0);
    EXPECT_EQ(ui->m_levelData.shots, 5);
    EXPECT_EQ(ui->m_shoot_vt.front()->position(), ui->launcherPoint())
        << "the first one takes the launcher";
    EXPECT_TRUE(ui->m_shoot_vt.front()->parent() == ui);
    for (const auto& b : ui->m_shoot_vt) EXPECT_TRUE(isColourCode(b->m_type));

    // Play goes on: the five are shot and the level is lost again.
    emptyQueue(ui);
    EXPECT_TRUE(ge::App::get().runUntil([ui] { return offer(ui) != nullptr; }, 120))
        << "a second result";
}

TEST_F(AddedBubblesTest, ThreeFlyFromWhereTheyComeAndInputReturnsWithTheSecond) {
    GameUI* ui = playing(20, rows(3), 10);
    ASSERT_NE(ui, nullptr);
    const std::size_t n = ui->m_shoot_vt.size();
    const ge::Pt2 from{100, 900};
    ui->add_ball(3, from);
    EXPECT_TRUE(ui->m_adding_ball);
    EXPECT_FALSE(ui->acceptsShot());
    harness->seconds(0.1);
    harness->tick();
    ASSERT_EQ(flying(ui), 1);
    for (const auto& c : ui->children()) {
        auto* p = dynamic_cast<const ge::Picture*>(c.get());
        if (p && p->pictureName() == "addBall_Bubble.png") {
            EXPECT_LT(p->position().distance(from), 50.0f) << "it starts where the bubble was";
            EXPECT_EQ(p->localZ(), 3);
        }
    }
    ASSERT_TRUE(ge::App::get().runUntil([ui, n] { return ui->m_shoot_vt.size() == n + 2; }, 200));
    EXPECT_FALSE(ui->m_adding_ball);
    ASSERT_TRUE(ge::App::get().runUntil([ui, n] { return ui->m_shoot_vt.size() == n + 3; }, 30));
    EXPECT_EQ(ui->m_levelData.shots, static_cast<int>(n + 2));
    harness->tick();
    EXPECT_EQ(flying(ui), 0);
    EXPECT_TRUE(ui->m_touch_on) << "outside a revive input was never taken away";
}

}  // namespace
