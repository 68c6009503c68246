// The level-start dialogs: items ticked or bought and refunded, the potion choice, the
// start guard, the start itself and the case without a heart.

#include <cstdlib>

#include "engine/ui/check_box.h"
#include "platform/host_callbacks.h"
#include "ui/lock_magic_level_ui.h"
#include "ui/ui_fixture.h"
#include "ui/unlock_magic_level_ui.h"

namespace {

using LevelStart = UiFixture;

// Opens the dialog of `level` over a ready map and waits until it can start.
LevelStartDialog* openDialog(UiFixture& f, MapUI*& map, int level, bool wait = true) {
    // The map goes back to the caller through the reference, because the tests look the dialog up
    // again under it, by tag, to see whether it has closed.
    map = f.openReadyMap();
    map->Show_StartLevelByLevel(level);
    auto* dialog = dynamic_cast<LevelStartDialog*>(map->childByTag(MapUI::kStartDialogTag));
    // 0.6 s takes the dialog past its half-second start guard. The guard's own test passes wait as
    // false and counts the time itself.
    if (wait) f.harness->seconds(0.6);
    return dialog;
}

// Searches the whole layout below the dialog's root by name. The fixture's tap() reports a null
// result as a failure, so callers can pass it straight on.
ge::Element* find(LevelStartDialog* d, const std::string& name) { return d->layoutRoot()->findDeep(name); }

// Slots 0, 1 and 2 hold item types 3, 4 and 5. The test follows the gold through single ticks and
// then through an exit with two bought items and one from stock still ticked.
TEST_F(LevelStart, ItemsOutOfStockCostTwoThousandAndComeBackOnUntickOrExit) {
    data->setLevelLock(5);
    data->setShowMapLevel(5);
    data->setLockAdd(false);
    data->setLockLava(false);
    data->setLockSprite(false);
    data->saveItem(3, 0);
    data->saveItem(4, 0);
    data->saveItem(5, 2);  // in stock: ticked for free
    data->setGold(4500);
    MapUI* map = nullptr;
    LevelStartDialog* d = openDialog(*this, map, 3);
    ASSERT_NE(d, nullptr);

    tap(d->slotButton(0));
    EXPECT_TRUE(d->isTicked(0));
    EXPECT_EQ(data->getGold(), 2500);
    tap(d->slotButton(0));  // untick: refunded
    EXPECT_FALSE(d->isTicked(0));
    EXPECT_EQ(data->getGold(), 4500);
    // The stock is still zero after the refund, so the slot shows its price again.
    EXPECT_TRUE(d->slotButton(0)->childByName("BuyPanel")->isVisible());

    tap(d->slotButton(2));
    EXPECT_TRUE(d->isTicked(2));
    EXPECT_EQ(data->getGold(), 4500);
    EXPECT_FALSE(d->slotButton(2)->childByName("NumPanel")->isVisible());

    // Slot 2 stays ticked from stock while the other two are bought: 4500 - 2 * 2000 = 500. The
    // exit must then tell bought items from owned ones, giving gold for the first two and leaving
    // the stock of type 5 at 2.
    tap(d->slotButton(0));
    tap(d->slotButton(1));
    EXPECT_EQ(data->getGold(), 500);
    tap(find(d, "ExitBtn"));  // two bought here: 4000 back
    EXPECT_EQ(data->getGold(), 4500);
    EXPECT_EQ(data->getItem(5), 2);
    // The closed dialog is removed from the map a little later, so the check for its absence has
    // to wait.
    harness->seconds(0.5);
    EXPECT_EQ(map->childByTag(MapUI::kStartDialogTag), nullptr);
    EXPECT_TRUE(started.empty());
}

// 1999 is one short of the price of 2000, which pins the comparison at its edge: the tick is
// refused and no gold is taken.
TEST_F(LevelStart, WithoutEnoughGoldTheItemStaysUnticked) {
    data->setLockAdd(false);
    data->saveItem(3, 0);
    data->setGold(1999);
    MapUI* map = nullptr;
    LevelStartDialog* d = openDialog(*this, map, 1);
    tap(d->slotButton(0));
    EXPECT_FALSE(d->isTicked(0));
    EXPECT_EQ(data->getGold(), 1999);
}

// One item comes from stock and one is bought, so that the two ways of paying can be told apart
// after the start: type 3 goes from 2 to 1, while type 4 ends at 0 with the gold spent.
TEST_F(LevelStart, StartSpendsAHeartAndTheItemsAndLoadsTheLevel) {
    data->setLevelLock(5);
    data->setShowMapLevel(5);
    data->setLockAdd(false);
    data->setLockLava(false);
    data->saveItem(3, 2);
    data->saveItem(4, 0);
    data->setGold(2000);
    setHearts(5);
    MapUI* map = nullptr;
    LevelStartDialog* d = openDialog(*this, map, 4);
    tap(d->slotButton(0));
    tap(d->slotButton(1));  // bought for 2000
    EXPECT_EQ(data->getGold(), 0);
    // Drops the calls recorded while the map opened and the items were ticked. The purchase
    // counted below is therefore the one reported by the start itself, and the item from stock
    // must not be reported as bought.
    PlatformManager::GetInstance()->clearCalls();

    tap(find(d, "StartBtn"));
    tap(find(d, "StartBtn"));  // the dialog is closing: nothing more is spent
    EXPECT_EQ(data->getLife(), 4);
    EXPECT_TRUE(data->getIsStart());
    EXPECT_EQ(data->getLastLifeTime(), kNow);
    EXPECT_EQ(data->getItem(3), 1);
    EXPECT_EQ(data->getItem(4), 0);  // bought, then used
    EXPECT_EQ(data->getGold(), 0);   // nothing refunded, nothing charged again
    EXPECT_EQ(callsStartingWith("StatisticsBuyItem(4"), 1);
    EXPECT_EQ(callsStartingWith("StatisticsBuyItem(3"), 0);
    EXPECT_EQ(d->chosenLevel(), 4);

    // The level is requested some time after the tap. The fixture's handler for scene 7 records
    // the arguments and builds no stage, and a size of 1 also proves that the second tap asked for
    // nothing.
    harness->seconds(1.0);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].level, 4);
    EXPECT_EQ(started[0].value, 0);
    // The flags follow the slots in order: 0 ticked from stock, 1 bought, 2 left alone.
    EXPECT_TRUE(started[0].flag1);
    EXPECT_TRUE(started[0].flag2);
    EXPECT_FALSE(started[0].flag3);
}

// The first two cases stand on either side of the half second with hearts in hand; the third waits
// long enough but has none, so only the missing heart can stop it.
TEST_F(LevelStart, StartWaitsHalfASecondAndNeedsAHeart) {
    struct Case {
        int hearts;
        double wait;
        bool starts;
    };
    for (Case c : {Case{3, 0.45, false}, Case{3, 0.55, true}, Case{0, 1.0, false}}) {
        SCOPED_TRACE(testing::Message() << c.hearts << " hearts after " << c.wait << " s");
        // The cases share one fixture, so requests left by an earlier case would be counted again.
        started.clear();
        setHearts(c.hearts);
        MapUI* map = nullptr;
        LevelStartDialog* d = openDialog(*this, map, 1, false);
        // Takes off one tick of 1/60 s for the tap: the 0.45 s case waits 26 ticks and taps in the
        // 27th, still short of the 30 that make half a second.
        harness->seconds(c.wait - 1.0 / 60);  // the tap lands in the tick after this
        tap(find(d, "StartBtn"));
        harness->seconds(1.0);
        EXPECT_EQ(started.size(), c.starts ? 1u : 0u);
        EXPECT_EQ(data->getLife(), c.starts ? c.hearts - 1 : c.hearts);
        // A refused start must leave the dialog open, and an accepted one must have removed it by
        // now.
        EXPECT_EQ(map->childByTag(MapUI::kStartDialogTag) != nullptr, !c.starts);
        ge::App::get().reset();
    }
}

TEST_F(LevelStart, PotionChoiceIsExclusiveAndIsPassedToTheLevel) {
    data->setLockMagic(false);
    data->setLockAdd(true);  // no item offer draws: the potion pick is the first draw
    data->setLockLava(true);
    data->setLockSprite(true);
    data->setMagic1(1);  // red
    data->setMagic2(0);  // yellow
    data->setMagic3(2);  // blue
    MapUI* map = openReadyMap();
    // Looks for a seed whose first draw is even, so the test does not depend on the values a
    // particular C library produces.
    long seed = 0;
    for (;; ++seed) {
        srand48(seed);
        if (lrand48() % 2 == 0) break;
    }
    // The search used up the first draw, so the seed is set again. This has to come after the map
    // is opened and right before the dialog, or other draws could shift the one that picks the
    // potion.
    srand48(seed);
    map->Show_StartLevelByLevel(1);
    auto* d = dynamic_cast<UnlockMagicLevelUI*>(map->childByTag(MapUI::kStartDialogTag));
    ASSERT_NE(d, nullptr);
    harness->seconds(0.6);
    EXPECT_TRUE(d->isMagicChosen(0));  // even draw: the lower of red and blue
    EXPECT_FALSE(d->isMagicChosen(2));
    auto* blue = find(d, "magic_2");
    tap(blue);
    EXPECT_FALSE(d->isMagicChosen(0));
    EXPECT_TRUE(d->isMagicChosen(2));
    EXPECT_TRUE(dynamic_cast<ge::CheckBox*>(blue->childByName("check"))->isSelected());
    // A second tap on the chosen potion clears the choice, leaving none chosen.
    tap(blue);
    EXPECT_FALSE(d->isMagicChosen(2));
    tap(find(d, "magic_1"));  // none in stock: no choice
    EXPECT_FALSE(d->isMagicChosen(1));
    tap(blue);
    // Start spends the potion chosen last: blue goes from 2 to 1, and red, picked at the opening,
    // keeps its 1.
    tap(find(d, "StartBtn"));
    EXPECT_EQ(data->getMagic3(), 1);
    EXPECT_EQ(data->getMagic1(), 1);
    harness->seconds(1.0);
    ASSERT_EQ(started.size(), 1u);
    // Blue has index 2 in the dialog but reaches the level as 3; the start test, where no potion
    // is picked, gets 0.
    EXPECT_EQ(started[0].value, 3);
}

TEST_F(LevelStart, AnItemEarnedByVideoIsNeitherRefundedNorBought) {
    data->setLockLava(false);
    data->saveItem(4, 0);
    data->setGold(100);
    MapUI* map = nullptr;
    LevelStartDialog* d = openDialog(*this, map, 1);
    // The first argument is the video's result and the second the item type, so type 4 is expected
    // to tick slot 1.
    d->onPreGameVideoResult(1, 4);  // not watched to the end: nothing
    EXPECT_FALSE(d->isTicked(1));
    d->onPreGameVideoResult(2, 4);
    EXPECT_TRUE(d->isTicked(1));
    EXPECT_EQ(d->count(1), 1);
    EXPECT_EQ(data->GetPreGameItemIndex(), -2);
    PlatformManager::GetInstance()->clearCalls();
    // The earned item is used up by the start: the stock ends at 0, the gold stays at 100 and no
    // purchase is reported.
    tap(find(d, "StartBtn"));
    EXPECT_EQ(data->getGold(), 100);
    EXPECT_EQ(data->getItem(4), 0);
    EXPECT_EQ(callsStartingWith("StatisticsBuyItem"), 0);
}

TEST_F(LevelStart, TheOfferedItemComesByVideoWhenOneIsLoaded) {
    data->setLockAdd(false);
    data->setLockLava(false);
    data->setLockSprite(false);
    for (int t : {3, 4, 5}) data->saveItem(t, 0);
    // The offer is given as an item type, so 5 means slot 2. It is set, like the ready video,
    // before the dialog opens.
    data->SetPreGameItemIndex(5);
    data->setGold(100);
    PlatformManager* platform = PlatformManager::GetInstance();
    platform->setVideoReady(true);
    MapUI* map = nullptr;
    LevelStartDialog* d = openDialog(*this, map, 1);
    harness->seconds(0.2);
    EXPECT_FALSE(d->slotButton(2)->childByName("BuyPanel")->isVisible()) << "the video badge stands there";
    EXPECT_TRUE(find(d, "VideoPanel")->isVisible());

    tap(d->slotButton(0));  // any item out of stock plays the offer's video
    EXPECT_EQ(callsStartingWith("showVideo(10)"), 1);
    data->SetPreGameItemIndex(3);  // the offer moved on before the answer
    host_callbacks::videoCallback(2);
    harness->tick();
    // Slot 0 was tapped and the offer now says type 3, which is also slot 0. A tick on slot 2
    // proves that the type was kept from the moment of the request.
    EXPECT_TRUE(d->isTicked(2)) << "the item offered when the video was asked for";
    EXPECT_FALSE(d->isTicked(0));
    EXPECT_EQ(data->getItem(5), 1);
    EXPECT_EQ(data->getGold(), 100);

    tap(find(d, "ExitBtn"));
    EXPECT_TRUE(platform->getIsPropGift()) << "the map offers the booster gift next";
    harness->seconds(0.5);
    // The dialog must let go of the video callback once as it goes away, or a later answer could
    // reach a dialog that no longer exists.
    EXPECT_EQ(callsStartingWith("releaseVideoCallback"), 1);
}

TEST_F(LevelStart, TheItemHintComesAfterALostLevelAndOnlyOnce) {
    data->setLockAdd(false);
    PlatformManager* platform = PlatformManager::GetInstance();
    // This report of a level's result makes the hint due; the assertion confirms it before the
    // dialog opens, so the checks at the end show a real change.
    platform->StatisticsLevel(2, 4);
    ASSERT_TRUE(platform->canTipPreGameItem());
    MapUI* map = nullptr;
    openDialog(*this, map, 1);
    EXPECT_EQ(platform->getPreGameItemTipNum(), 0);
    EXPECT_FALSE(platform->canTipPreGameItem());
}

}  // namespace
