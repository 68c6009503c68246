// The booster bar: buttons by lock and stock, the video offer, loading, taking back,
// switching, spending, buying and the hint.

#include <algorithm>

#include "booster_fixture.h"
#include "engine/ui/text_widgets.h"

namespace {

// Drives the booster bar through real levels and checks what each tap does to the shot queue, the
// stock, the gold and the stored video offer. A tap loads a special bubble at the front of the
// queue, a second tap or a reached target takes it out again, and stock falls only when the shot
// is fired. Without stock the tap leads to a video or the purchase window, and a video's answer
// comes back through the host callback. The tests share the saved data, so stock, locks and offer
// are set before the tap or bar that reads them.
class BoosterBar : public BoosterTest {
  protected:
    // A null button or a missing child counts as not shown, so an expected false also passes when
    // the child does not exist.
    static bool shown(ge::Element* button, const char* child) {
        ge::Element* e = button ? button->childByName(child) : nullptr;
        return e && e->isVisible();
    }
    static std::string num(ge::Element* button) {
        ge::Element* panel = button->childByName("numPanel");
        auto* d = panel ? dynamic_cast<ge::DigitText*>(panel->childByName("num")) : nullptr;
        return d ? d->text() : "<none>";
    }
    GameUI* level() { return playing(20, rows(3)); }
    PlatformManager* host() { return PlatformManager::GetInstance(); }
    // Counts recorded host calls equal to the whole line, arguments included, since the log was
    // last cleared.
    int calls(const std::string& line) {
        const auto& c = host()->calls();
        return static_cast<int>(std::count(c.begin(), c.end(), line));
    }
};

TEST_F(BoosterBar, ButtonsShowLockStockOrTheBuyBadge) {
    struct Case {
        bool locked;
        int stock;
        int offer;  // the stored video offer index
        bool lock, numPanel, add, videoPanel;
        const char* text;
    } cases[] = {
        {true, 2, -2, true, false, false, false, "2"},
        {false, 3, -2, false, true, false, false, "3"},
        {false, 0, -2, false, false, true, false, "0"},
        // Out of stock with the day's video offer on this booster: the offer stands there.
        {false, 0, 0, false, false, false, true, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.locked) + " " + std::to_string(c.stock) + " " +
                     std::to_string(c.offer));
        // Lock, stock and offer are stored before the bar is created, because the checks below
        // follow creation with no update in between.
        data->setWinLockRain(c.locked);
        data->saveItem(0, c.stock);
        data->SetInGameItemIndex(c.offer);
        ge::Shared<GameBottomUI> bar(GameBottomUI::create());
        harness->stage()->addChild(bar);
        ge::Button* b = bar->button(0);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->tag(), 0);
        EXPECT_EQ(shown(b, "lock"), c.lock);
        EXPECT_EQ(shown(b, "numPanel"), c.numPanel);
        EXPECT_EQ(shown(b, "add"), c.add);
        EXPECT_EQ(num(b), c.text);
        EXPECT_EQ(bar->videoPanel()->isVisible(), c.videoPanel);
        if (c.videoPanel) {
            // The panel sits 50 left of and 50 below the button's position: a button at (200, 100)
            // puts it at (150, 50).
            EXPECT_EQ(bar->videoPanel()->position(), (b->position() - ge::Pt2{50, 50}));
        }
        bar->removeFromParent();
    }
    // Warnings gathered while the bars were built fail the test too, even if each button looked
    // right.
    for (const std::string& w : harness->warnings()) ADD_FAILURE() << w;
}

TEST_F(BoosterBar, TheVideoOfferMovesOffABoosterWithStock) {
    // Stocks are 2, 0 and 3 while the offer starts on booster 0, so creating the bar is enough to
    // move it to booster 1.
    unlockBoosters(2, 0, 3);
    data->SetInGameItemIndex(0);
    ge::Shared<GameBottomUI> bar(GameBottomUI::create());
    EXPECT_EQ(data->GetInGameItemIndex(), 1) << "the only unlocked booster out of stock";
    data->saveItem(1, 1);
    // Booster 1's stock changed but the update names booster 0: the offer is judged again over the
    // whole bar, not just for the booster passed in.
    bar->updatePropNum(0);
    EXPECT_EQ(data->GetInGameItemIndex(), -1) << "none is out of stock";
    // 725 seconds is 12 * 60 + 5, shown as 12 minutes and a zero-padded 05. The comma after the
    // colon is part of the expected text.
    data->setMInGameItemTime(725);
    data->saveItem(1, 0);
    data->SetInGameItemIndex(1);
    bar->updatePropNum(0);
    EXPECT_EQ(dynamic_cast<ge::FontText*>(bar->videoTime())->text(), "12:,05");
    EXPECT_EQ(GameBottomUI::videoClock(3599), "59:,59");
}

TEST_F(BoosterBar, ATapLoadsASecondTakesBackAnotherSwitches) {
    unlockBoosters(3, 3, 3);
    GameUI* ui = level();
    ASSERT_NE(ui, nullptr);
    // A copy, so the take-back below can be compared with the same bubbles in the same order as
    // before loading.
    const GameUI::BubbleList queue = ui->m_shoot_vt;
    const int shots = ui->m_levelData.shots;

    tapBooster(ui, 0);
    ASSERT_EQ(ui->m_shoot_vt.size(), queue.size() + 1);
    EXPECT_EQ(ui->m_shoot_vt.front()->m_type, RAINBOW);
    EXPECT_TRUE(ui->m_item_loaded);
    EXPECT_EQ(ui->m_item_type, RAINBOW);
    EXPECT_EQ(ui->m_levelData.shots, shots + 1);
    EXPECT_EQ(ui->m_shoot_vt.front()->position(), ui->launcherPoint());
    EXPECT_EQ(ui->m_buy_index, 1);

    // The same button takes it back: queue and count as before, stock untouched.
    tapBooster(ui, 0);
    EXPECT_EQ(ui->m_shoot_vt, queue);
    EXPECT_FALSE(ui->m_item_loaded);
    EXPECT_EQ(ui->m_item_type, -1);
    EXPECT_EQ(ui->m_levelData.shots, shots);

    // Another booster's button turns the loaded bubble in place.
    tapBooster(ui, 0);
    // Holding a reference keeps this bubble alive, so the equal pointer after the switch proves it
    // is the same object and not a new one at a reused address.
    ge::Shared<Bubble> loaded = ui->m_shoot_vt.front();
    tapBooster(ui, 2);
    EXPECT_EQ(ui->m_shoot_vt.front(), loaded);
    EXPECT_EQ(loaded->m_type, MAGIC);
    EXPECT_EQ(ui->m_item_type, MAGIC);
    EXPECT_EQ(ui->m_shoot_vt.size(), queue.size() + 1);
    EXPECT_EQ(ui->m_levelData.shots, shots + 1);
    EXPECT_EQ((std::vector<int>{data->getItem(0), data->getItem(1), data->getItem(2)}),
              (std::vector<int>{3, 3, 3}));

    // Swapping is refused while a booster is loaded.
    ui->change_ball(nullptr, ge::TouchPhase::began);
    EXPECT_EQ(ui->m_shoot_vt.front(), loaded);
}

TEST_F(BoosterBar, TapsOnLockedButtonsOrWithoutShotsDoNothing) {
    GameUI* ui = level();
    ASSERT_NE(ui, nullptr);
    const std::size_t n = ui->m_shoot_vt.size();
    for (int i = 0; i < 3; ++i) tapBooster(ui, i);
    EXPECT_EQ(ui->m_shoot_vt.size(), n);
    EXPECT_EQ(ui->childByName(BuyPropUI::kName), nullptr);

    // Every booster now has stock, so only the flag set before each tap can hold it back. The
    // first flag is cleared before the second is set, to test each alone.
    unlockBoosters(1, 1, 1);
    ui->m_no_shoot = true;
    tapBooster(ui, 1);
    EXPECT_EQ(ui->m_shoot_vt.size(), n);
    ui->m_no_shoot = false;
    ui->m_adding_ball = true;
    tapBooster(ui, 1);
    EXPECT_EQ(ui->m_shoot_vt.size(), n) << "held while bubbles are added";
}

TEST_F(BoosterBar, AShotSpendsOneOnlyWhenThereIsStock) {
    // With 3 in stock the shot leaves 2; with 0 it leaves 0 and does not go down to -1.
    struct Case {
        int stockAtShot;
        int after;
    } cases[] = {{3, 2}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stockAtShot);
        // One in stock lets the tap load the rainbow; the case's own stock is written only
        // afterwards, just before the shot.
        unlockBoosters(1, 0, 0);
        data->setGold(5000);  // a booster without stock is shot only when it could be bought
        GameUI* ui = level();
        ASSERT_NE(ui, nullptr);
        tapBooster(ui, 0);
        ASSERT_EQ(ui->m_shoot_vt.front()->m_type, RAINBOW);
        data->saveItem(0, c.stockAtShot);
        shoot(ui, {0, 1});
        EXPECT_EQ(data->getItem(0), c.after);
        EXPECT_EQ(data->getGold(), 5000) << "shooting never takes gold";
        EXPECT_FALSE(ui->m_item_loaded);
        ui->removeFromParent();
        harness->tick();
    }
}

TEST_F(BoosterBar, WithoutStockTheTapOffersTheVideoOrThePurchaseWindow) {
    unlockBoosters(0, 3, 0);
    data->SetInGameItemIndex(-2);  // today's offer is used
    GameUI* ui = level();
    ASSERT_NE(ui, nullptr);
    tapBooster(ui, 0);
    ge::Element* window = ui->childByName(BuyPropUI::kName);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->localZ(), 152);
    tapBooster(ui, 0);
    int windows = 0;
    for (const auto& c : ui->children()) windows += c->name() == BuyPropUI::kName ? 1 : 0;
    EXPECT_EQ(windows, 1) << "one purchase window at a time";
    window->removeFromParent();

    // The offer on the rainbow: the video plays (2 s on the desktop host) and gives it.
    data->SetInGameItemIndex(0);
    // Cleared so that the count below covers this tap alone.
    host()->clearCalls();
    tapBooster(ui, 0);
    EXPECT_EQ(calls("showVideo(12)"), 1);
    EXPECT_EQ(ui->boosters()->videoRequest(), 0);
    // The test answers for the host instead of waiting for the video. The answer 2 grants the
    // reward, while 1 in the next test gives nothing.
    host_callbacks::videoCallback(2);
    harness->tick();
    // The reward is credited and loaded in one go, yet the stock still reads 1 because loading
    // does not spend it.
    EXPECT_EQ(data->getItem(0), 1);
    EXPECT_EQ(ui->m_shoot_vt.front()->m_type, RAINBOW);
    EXPECT_EQ(data->GetInGameItemIndex(), -2);
}

TEST_F(BoosterBar, AVideoNotWatchedToTheEndOrNotLoadedGivesNothing) {
    unlockBoosters(0, 3, 0);
    data->SetInGameItemIndex(0);
    GameUI* ui = level();
    ASSERT_NE(ui, nullptr);
    const std::size_t n = ui->m_shoot_vt.size();
    tapBooster(ui, 0);
    host_callbacks::videoCallback(1);
    harness->tick();
    EXPECT_EQ(data->getItem(0), 0);
    EXPECT_EQ(ui->m_shoot_vt.size(), n);
    EXPECT_EQ(data->GetInGameItemIndex(), 0) << "the offer stays";
    harness->seconds(1.5);  // the bridge's "no video" message takes touches while it shows

    // Without a loaded video the tap opens the purchase window instead.
    host()->setVideoReady(false);
    // The offer still stands on booster 0, so the missing video is the only reason the tap turns
    // to the window.
    host()->clearCalls();
    tapBooster(ui, 0);
    EXPECT_EQ(calls("showVideo(12)"), 0);
    EXPECT_NE(ui->childByName(BuyPropUI::kName), nullptr);
}

TEST_F(BoosterBar, AVideoAnsweredAfterTheLevelMovedOnCreditsButLoadsNothing) {
    unlockBoosters(0, 3, 0);
    data->SetInGameItemIndex(0);
    GameUI* ui = level();
    ASSERT_NE(ui, nullptr);
    const std::size_t n = ui->m_shoot_vt.size();
    tapBooster(ui, 0);
    ASSERT_EQ(ui->boosters()->videoRequest(), 0);
    data->SetInGameItemIndex(-3);  // the offer ran out meanwhile
    tapBooster(ui, 1);             // and a fire ball was loaded
    ASSERT_EQ(ui->m_shoot_vt.front()->m_type, FIREBALL);
    host_callbacks::videoCallback(2);
    harness->tick();
    // The credit follows the request noted at the tap, not the stored offer, which was -3 by the
    // time the answer came.
    EXPECT_EQ(data->getItem(0), 1) << "credited to the booster asked for";
    EXPECT_EQ(ui->m_shoot_vt.front()->m_type, FIREBALL);
    EXPECT_EQ(ui->m_shoot_vt.size(), n + 1) << "only the fire ball was loaded";
    EXPECT_EQ(data->GetInGameItemIndex(), -2);
}

TEST_F(BoosterBar, ALoadedBoosterNobodyCanPayForOpensTheWindowInsteadOfAiming) {
    unlockBoosters(1, 0, 0);
    data->setGold(0);
    GameUI* ui = level();
    ASSERT_NE(ui, nullptr);
    // Loaded while one is in stock; dropping the stock to 0 with no gold then leaves a loaded
    // bubble that can be neither spent nor bought.
    tapBooster(ui, 0);
    data->saveItem(0, 0);
    EXPECT_FALSE(ui->acceptsShot()) << "asking opens nothing";
    EXPECT_EQ(ui->childByName(BuyPropUI::kName), nullptr);
    harness->seconds(0.2);
    // The tap is given in world coordinates, so the point 300 above the launcher is converted from
    // the level's own space first.
    harness->tap(ui->toWorld(ui->launcherPoint() + ge::Pt2{0, 300}));
    EXPECT_FALSE(ui->m_shooting);
    EXPECT_NE(ui->childByName(BuyPropUI::kName), nullptr);
    EXPECT_EQ(ui->m_buy_index, 1);
}

TEST_F(BoosterBar, ReachingTheTargetTakesTheLoadedBoosterBackUnspent) {
    unlockBoosters(2, 2, 2);
    GameUI* ui = level();
    ASSERT_NE(ui, nullptr);
    tapBooster(ui, 1);
    ASSERT_EQ(ui->m_shoot_vt.front()->m_type, FIREBALL);
    // Emptying row 0 meets the target without a shot, so the booster is still loaded when the
    // check runs. Taking the iterator from erase keeps the loop valid.
    for (auto it = ui->m_bubble_map.begin(); it != ui->m_bubble_map.end();)
        it = it->first.second == 0 ? ui->m_bubble_map.erase(it) : std::next(it);
    ui->check_target();
    EXPECT_TRUE(ui->m_target_done);
    EXPECT_NE(ui->m_shoot_vt.front()->m_type, FIREBALL);
    EXPECT_FALSE(ui->m_item_loaded);
    EXPECT_EQ(data->getItem(1), 2);
}

TEST_F(BoosterBar, FiveBubblesLeftShowTheHintUnlessAllAreLocked) {
    // The locked pass goes first, since the loop unlocks the boosters and does not lock them
    // again.
    for (bool unlocked : {false, true}) {
        SCOPED_TRACE(unlocked);
        if (unlocked) unlockBoosters(1, 0, 0);
        // Six bubbles put the limit between the two shots: the first is fired with six queued and
        // shows no hint, the second with five and does.
        GameUI* ui = playing(20, rows(3), 6);
        ASSERT_NE(ui, nullptr);
        ASSERT_EQ(ui->m_shoot_vt.size(), 6u);
        shoot(ui, {0, 1});
        EXPECT_EQ(ui->bottomBar()->hint(), nullptr) << "six in the queue at the shot";
        shoot(ui, {0, 1});
        ge::Rig* hint = ui->bottomBar()->hint();
        if (!unlocked) {
            EXPECT_EQ(hint, nullptr);
        } else {
            ASSERT_NE(hint, nullptr);
            EXPECT_EQ(hint->armatureName(), "UI_XSYD_Am");
            EXPECT_FLOAT_EQ(hint->scaleX(), 0.7f);
            // On the video offer (one of the two out of stock) when there is one.
            const int offer = data->GetInGameItemIndex();
            // Stocks are 1, 0 and 0, so either booster 1 or 2 may carry the offer; the test
            // accepts both and checks the hint against the one stored.
            EXPECT_TRUE(offer == 1 || offer == 2) << offer;
            // The hint's position is relative to the bar, so it is turned into world coordinates
            // before the comparison.
            EXPECT_EQ(ui->bottomBar()->toWorld(hint->position()),
                      ui->bottomBar()->getPropPosition(offer));
        }
        ui->removeFromParent();
        harness->tick();
    }
}

}  // namespace
