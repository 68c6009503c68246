// The unlock shows of levels 2, 5, 8, 10, 15 and 25 on a fresh save, and their absence
// once the item is unlocked.

#include "game/boosters/unlock_show.h"
#include "booster_fixture.h"

namespace {

// Plays levels through the real game scene and compares what the save, the bubble queue and the
// tutorial layer show before and after an unlock. The first test starts each level twice on one
// save: the first start must clear the item's lock and give its effect, the second must find
// nothing left to show. The second test stops inside the fire show to check that the lock and the
// queue change only once the flight is over.
class UnlockShows : public BoosterTest {
  protected:
    // Codes without a case of their own end in the default, so kButterfly reads isLockSprite(),
    // and so would an unknown code or -1.
    bool locked(int code) {
        switch (code) {
            case UnlockShow::kRainbow:
                return data->isWinLockRain();
            case UnlockShow::kFire:
                return data->isWinLockFire();
            case UnlockShow::kMagic:
                return data->isWinLockMagic();
            case UnlockShow::kAddTen:
                return data->isLockAdd();
            case UnlockShow::kLava:
                return data->isLockLava();
            default:
                return data->isLockSprite();
        }
    }
};

TEST_F(UnlockShows, EachLevelUnlocksItsItemOnceAndItTakesEffect) {
    struct Case {
        int level;
        int code;
        int frontType;  // the queue's front when play starts (-1: a colour)
        int lead;       // the tutorial shown (-1: none)
    } cases[] = {
        {2, UnlockShow::kRainbow, RAINBOW, LEAD_RAINBOW},
        {5, UnlockShow::kFire, FIREBALL, LEAD_FIRE},
        {8, UnlockShow::kMagic, MAGIC, LEAD_MAGIC},
        {10, UnlockShow::kAddTen, -1, -1},
        {15, UnlockShow::kLava, LAVA, -1},
        {25, UnlockShow::kButterfly, -1, -1},
    };
    // The cases share one save, so every lock cleared here stays cleared for the later ones; an
    // item must still be locked when its own level comes up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ASSERT_TRUE(locked(c.code)) << "locked on a fresh save";
        EXPECT_EQ(UnlockShow::unlockCodeOf(c.level), c.code);
        GameUI* ui = playing(c.level, rows(3), 10);
        ASSERT_NE(ui, nullptr);
        EXPECT_FALSE(locked(c.code)) << "the lock key is cleared";
        // The same call gave c.code before the level was played, so the answer depends on the
        // saved lock as well as on the level number.
        EXPECT_EQ(UnlockShow::unlockCodeOf(c.level), -1);
        const int front = ui->m_shoot_vt.front()->m_type;
        if (c.frontType >= 0) {
            EXPECT_EQ(front, c.frontType);
        } else {
            EXPECT_TRUE(isColourCode(front)) << front;
        }
        LeadLayer* lead = LeadLayer::on(ui);
        EXPECT_EQ(lead ? static_cast<int>(lead->leadType()) : -1, c.lead);
        switch (c.code) {
            case UnlockShow::kRainbow:
            case UnlockShow::kFire:
            case UnlockShow::kMagic:
                EXPECT_TRUE(ui->m_unlock_shown);
                EXPECT_TRUE(ui->m_item_loaded);
                // Ten shots of the level plus the booster: the gift does not use up one of the
                // ten.
                EXPECT_EQ(ui->m_shoot_vt.size(), 11u) << "one booster bubble more, given";
                EXPECT_EQ(ui->childByName("daojujiesuo"), nullptr);
                break;
            case UnlockShow::kAddTen:
                // The extra bubbles join over several ticks, hence the wait: 10 + 5 = 15.
                ASSERT_TRUE(
                    ge::App::get().runUntil([ui] { return ui->m_shoot_vt.size() == 15; }, 300))
                    << "five extra bubbles";
                EXPECT_TRUE(ui->m_pre_addten);
                break;
            case UnlockShow::kLava:
                EXPECT_TRUE(ui->m_pre_lava);
                break;
            default:
                EXPECT_TRUE(ui->m_pre_butterfly);
                harness->tick(2);
                EXPECT_NE(ui->childByName("XJL_FX_Effect"), nullptr) << "the elf is on its way";
                break;
        }
        // The first run is taken off the stage and a tick passes before the level starts again
        // with the same arguments, which leaves the save as the difference between the two starts.
        ui->removeFromParent();
        harness->tick();

        // The next start of the level shows nothing.
        GameUI* again = playing(c.level, rows(3), 10);
        ASSERT_NE(again, nullptr);
        // Back to the plain ten: neither the booster bubble nor the five extra ones are given
        // twice.
        EXPECT_EQ(again->m_shoot_vt.size(), 10u);
        EXPECT_FALSE(again->m_unlock_shown);
        EXPECT_FALSE(again->m_pre_addten || again->m_pre_lava || again->m_pre_butterfly);
        EXPECT_EQ(LeadLayer::on(again), nullptr);
        again->removeFromParent();
        harness->tick();
    }
}

TEST_F(UnlockShows, TheBallBoosterFliesToItsButtonBeforeItIsLoaded) {
    // The level is written and started by hand because playing() returns when the show has already
    // gone, as the first test checks.
    writeLevel(5, "0,10,3,11,1000,2000,3000,0,0", rows(3));
    GameUI* ui = start(5);
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(
        ge::App::get().runUntil([ui] { return ui->childByName("daojujiesuo") != nullptr; }, 600));
    auto* show = dynamic_cast<ge::Rig*>(ui->childByName("daojujiesuo"));
    EXPECT_EQ(show->movement(), "huoyanqiu");
    EXPECT_EQ(show->tag(), UnlockShow::kFire);
    EXPECT_EQ(show->localZ(), 25);
    EXPECT_EQ(show->position(), (ge::Pt2{360, 640}));
    EXPECT_TRUE(data->isWinLockFire());
    ASSERT_TRUE(
        ge::App::get().runUntil([show] { return show->movement() == "huoyanqiu_daiji"; }, 600));
    EXPECT_TRUE(data->isWinLockFire()) << "still flying";
    // The reference keeps the rig alive after it leaves the scene, so its parent and last position
    // can still be read below.
    ge::Shared<ge::Rig> keep(show);
    harness->seconds(0.5);
    harness->tick();
    EXPECT_EQ(show->parent(), nullptr);
    // The rig has no parent any more, but its position is still in the coordinates of ui, so ui
    // converts it for the comparison.
    EXPECT_EQ(ui->toWorld(show->position()), ui->bottomBar()->getPropPosition(1))
        << "it ends on the fire button";
    EXPECT_FALSE(data->isWinLockFire());
    EXPECT_EQ(ui->m_shoot_vt.front()->m_type, FIREBALL);
}

}  // namespace
