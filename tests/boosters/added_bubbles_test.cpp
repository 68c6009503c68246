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

// The last bubble of the queue is in flight when three are added (it popped an add-three
// bubble): two arrive and play resumes, the first of them is shot, and the third arrives
// during that flight, when the queue with its flying shot counts more than the slots
// show. Every one of them still comes onto the launcher and flies.
TEST_F(AddedBubblesTest, ABubbleArrivingWhileAShotFliesIsShotLikeAnyOther) {
    GameUI* ui = playing(20, rows(4), 1);
    ASSERT_NE(ui, nullptr);
    const auto fire = [&](ge::Pt2 direction) {
        ASSERT_TRUE(ge::App::get().runUntil([ui] { return ui->acceptsShot(); }, 600));
        harness->tap(ui->toWorld(ui->launcherPoint() + direction * 300));
        harness->tick();
        ASSERT_TRUE(ui->m_shooting);
    };
    fire({0, 1});
    ui->add_ball(3, {100, 900});
    ASSERT_TRUE(ge::App::get().runUntil([ui] { return ui->m_shoot_vt.size() == 2 && ui->acceptsShot(); }, 300))
        << "two have arrived and play resumes";
    fire({0.3f, 0.95f});
    ASSERT_TRUE(ge::App::get().runUntil([ui] { return ui->m_shoot_vt.size() == 3; }, 30))
        << "the third arrives during the flight";
    ASSERT_TRUE(ui->m_shooting);
    ASSERT_TRUE(ge::App::get().runUntil([ui] { return !ui->m_shooting && !ui->m_shot_landing; }, 600));
    for (int shot = 0; shot < 2; ++shot) {
        SCOPED_TRACE(shot);
        ASSERT_FALSE(ui->m_shoot_vt.empty());
        const Bubble* front = ui->m_shoot_vt.front();
        EXPECT_EQ(front->parent(), ui) << "the bubble on the launcher is on the screen";
        shoot(ui, {shot - 0.5f, 1});
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(ui->m_shoot_vt.empty() || ui->m_shoot_vt.front() != front) << "the shot left the queue";
    }
}
}  // namespace
