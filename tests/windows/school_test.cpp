// The magic school: brewing over the device clock, hurrying with gold, one potion at a
// time, the potion panel, the lock notice and the introduction at level 35.

#include "engine/core/wall_clock.h"
#include "ui/school/magic_explain.h"
#include "ui/school/magic_lock.h"
#include "ui/school/magic_school.h"
#include "ui/shop/shop_ui.h"
#include "ui/ui_support.h"
#include "ui/unlock_magic_level_ui.h"
#include "windows/windows_fixture.h"

namespace {

// Starts each test with the school unlocked at level 36, its introduction marked as already shown
// and no red potion in stock. The base set-up comes first, so these values have the last word.
class School : public WindowsFixture {
  public:
    void SetUp() override {
        WindowsFixture::SetUp();
        data->setLockMagic(false);
        data->setLevelLock(36);
        data->setShowMapLevel(36);
        data->setShowMagic(true);
        data->setMagic1(0);
    }
    MagicSchool* openSchool(MapUI* map) { return openOnMap(map, MagicSchool::create()); }
    // Reads either kind of label. Anything else, a null element included, gives "?", so a missing
    // label fails the comparison and does not crash the test.
    static std::string text(ge::Element* e) {
        if (auto* d = dynamic_cast<ge::DigitText*>(e)) return d->text();
        if (auto* f = dynamic_cast<ge::FontText*>(e)) return f->text();
        return "?";
    }
};

TEST_F(School, BrewingTakesTheBubblesAndTheTimeAndShowsThePrice) {
    data->setRedNum(80);
    MapUI* map = openReadyMap();
    MagicSchool* school = openSchool(map);
    tap(school->makeButton(0));
    // Potion 0 takes 80 red bubbles. State 1 means that a brew is running and 2 that it has ended;
    // the item number tells which potion it is.
    EXPECT_EQ(data->getRedNum(), 0);
    EXPECT_EQ(data->getMagicState(), 1);
    EXPECT_EQ(data->getItemMagic(), 0);
    EXPECT_EQ(data->getStartMagic(), kNow);
    ASSERT_TRUE(school->makingPanel()->isVisible());
    EXPECT_EQ(text(school->makingPanel()->findDeep("price")), "2000");
    EXPECT_FLOAT_EQ(school->brewTime(), 1800.0f);
    // The end time is held as a float, so the expected value goes through the same rounding.
    EXPECT_FLOAT_EQ(school->endTime(), static_cast<float>(kNow + 1800));

    // One second into 1800 leaves 1799, which is 29 minutes and 59 seconds. The brew follows the
    // fixed clock, and the short run afterwards only lets the window notice the change.
    ge::WallClock::setFixed(kNow + 1);
    harness->seconds(0.2);
    EXPECT_EQ(text(school->makingPanel()->findDeep("magicTimeFnt")), "00:,29:,59");
    ge::WallClock::setFixed(kNow + 1800);
    harness->seconds(0.2);
    EXPECT_EQ(data->getMagic1(), 1);  // brewed
    EXPECT_EQ(data->getMagicState(), 2);
    EXPECT_FALSE(school->makingPanel()->isVisible());
}

TEST_F(School, OnePotionAtATimeAndNotWhileOneIsInStock) {
    data->setRedNum(100);
    data->setBlueNum(250);
    // Blue is in stock while red will be brewing, so the second tap meets both conditions. Stock
    // wins: the school gives way to the start dialog, and the 250 blue bubbles stay.
    data->setMagic3(1);
    MapUI* map = openReadyMap();
    MagicSchool* school = openSchool(map);
    tap(school->makeButton(0));
    ASSERT_EQ(data->getMagicState(), 1);
    tap(school->makeButton(2));  // blue in stock: the level-start dialog of the map's level
    EXPECT_EQ(childOf<MagicSchool>(map), nullptr);
    EXPECT_NE(map->childByTag(MapUI::kStartDialogTag), nullptr);
    EXPECT_EQ(data->getBlueNum(), 250);
}

TEST_F(School, AnotherButtonWhileABrewRunsOpensTheBrewingPotionsPanel) {
    data->setRedNum(80);
    MapUI* map = openReadyMap();
    MagicSchool* school = openSchool(map);
    tap(school->makeButton(0));
    tap(school->makeButton(2));
    auto* panel = childOf<MagicExplain>(map);
    ASSERT_NE(panel, nullptr);
    // Button 2 was tapped, but the panel is for potion 0, the one being brewed.
    EXPECT_EQ(panel->potion(), 0);
    EXPECT_EQ(childOf<MagicSchool>(map), school);  // only the yellow button closes the school
    panel->removeFromParent();
    tap(school->makeButton(1));
    EXPECT_EQ(childOf<MagicSchool>(map), nullptr);
}

TEST_F(School, HurryingCostsThePriceOrOpensTheShop) {
    struct Case {
        int gold;
        bool finished;
        int goldAfter;
    };
    // 1999 is one short of the price of 2000 and opens the shop; 2000 is exactly enough and ends
    // at 0.
    for (Case c : {Case{1999, false, 1999}, Case{2000, true, 0}}) {
        SCOPED_TRACE(c.gold);
        // The stored data lives on from one round to the next, so bubbles, stock and brew state
        // are set again each time.
        data->setRedNum(80);
        data->setMagic1(0);
        data->setMagicState(0);
        data->setGold(c.gold);
        MapUI* map = openReadyMap();
        MagicSchool* school = openSchool(map);
        tap(school->makeButton(0));
        // Green is at 255 in white but not in red, so this one channel tells the two colours
        // apart.
        const ge::Rgb8 price = school->makingPanel()->findDeep("price")->colour();
        EXPECT_EQ(price.g == 255, c.finished) << "white when the gold is enough, red otherwise";
        tap(school->fastButton());
        EXPECT_EQ(data->getMagic1(), c.finished ? 1 : 0);
        EXPECT_EQ(data->getGold(), c.goldAfter);
        EXPECT_EQ(childOf<ShopUI>(map) != nullptr, !c.finished);
        // Clears the stage so that the next round opens a map and a school of its own.
        ge::App::get().reset();
    }
}

TEST_F(School, ABrewOverUnseenIsCreditedOnOpeningAndNeverPaidFor) {
    data->setItemMagic(2);
    data->setMagicState(1);
    // 7200 seconds have passed and potion 2 needs 5400, so opening the school is enough to credit
    // it.
    data->setStartMagic(kNow - 2 * 3600);  // two hours ago: past the 90 minutes
    data->setGold(10000);
    MapUI* map = openReadyMap();
    openSchool(map);
    EXPECT_EQ(data->getMagic3(), 1);
    EXPECT_EQ(data->getMagicState(), 2);

    // A hurry that comes after the brew ended on its own takes no gold.
    data->setMagicState(1);
    // Exactly 5400 seconds ago counts as finished. The hurry settles the brew first, finds nothing
    // left to speed up and leaves the 10000 gold alone, while the stock goes from 1 to 2.
    data->setStartMagic(kNow - 5400);
    EXPECT_EQ(data->hurryBrew(), DataManager::Hurry::notBrewing);
    EXPECT_EQ(data->getMagic3(), 2);
    EXPECT_EQ(data->getGold(), 10000);
}

TEST_F(School, AClockSetBackRestartsTheBrewFromNow) {
    data->setItemMagic(0);
    data->setMagicState(1);
    data->setStartMagic(kNow + 600);  // the device clock went back ten minutes
    // Measured from a start in the future, the wait would be 600 + 1800 = 2400 seconds. The check
    // moves the start to the present, so it is never longer than one full brew of 1800.
    EXPECT_FALSE(data->checkBrew());
    EXPECT_EQ(data->getStartMagic(), kNow);
    EXPECT_EQ(data->brewSecondsLeft(), 1800);
}

TEST_F(School, TheClockLabelShowsHoursMinutesAndSeconds) {
    // 3725 = 1 x 3600 + 2 x 60 + 5. A negative time is shown as zero.
    EXPECT_EQ(ui::hoursClock(3725), "01:,02:,05");
    EXPECT_EQ(ui::hoursClock(0), "00:,00:,00");
    EXPECT_EQ(ui::hoursClock(-4), "00:,00:,00");
}

TEST_F(School, ThePotionPanelBrewsUsesAndHurriesItsPotion) {
    data->setYellowNum(170);
    data->setGold(3000);
    MapUI* map = openReadyMap();
    MagicSchool* school = openSchool(map);
    tap(school->infoButton(1));
    auto* panel = childOf<MagicExplain>(map);
    ASSERT_NE(panel, nullptr);
    appear(panel);
    tap(panel->produceButton());  // brew: the school hears of it
    // Potion 1 takes 160 yellow bubbles, 170 - 160 = 10, and brews for an hour. The school below
    // the panel has to show the brew without being opened again.
    EXPECT_EQ(data->getYellowNum(), 10);
    EXPECT_EQ(data->getItemMagic(), 1);
    EXPECT_FLOAT_EQ(school->brewTime(), 3600.0f);
    EXPECT_TRUE(school->makingPanel()->isVisible());
    harness->seconds(0.2);
    // With its own potion brewing, the panel offers no second brew, only the hurry.
    EXPECT_FALSE(panel->produceButton()->isEnabled());
    tap(panel->speedUpButton());  // 3000 gold: done at once
    EXPECT_EQ(data->getMagic2(), 1);
    EXPECT_EQ(data->getGold(), 0);
    EXPECT_TRUE(panel->isBought());
    harness->seconds(0.5);
    EXPECT_EQ(childOf<MagicExplain>(map), nullptr);  // a bought panel closes
}

TEST_F(School, ThePotionPanelOfTheStartDialogRedrawsItsSlotWhenBought) {
    // Potion 0 is already brewing, there are no red bubbles for another, and the gold is exactly
    // the hurry price. This leads the produce button to hurry the brew.
    data->setItemMagic(0);
    data->setMagicState(1);
    data->setStartMagic(kNow);
    data->setGold(2000);
    data->setRedNum(0);
    MapUI* map = openReadyMap();
    map->Show_StartLevelByLevel(36);
    auto* dialog = dynamic_cast<UnlockMagicLevelUI*>(map->childByTag(MapUI::kStartDialogTag));
    appear(dialog);
    auto* icon = dynamic_cast<ge::Widget*>(widget(dialog, "magic_0")->childByName("Icon"));
    EXPECT_FALSE(icon->isBright());
    tap(widget(dialog, "magic_0")->childByName("helpBtn"));
    auto* panel = childOf<MagicExplain>(map);
    ASSERT_NE(panel, nullptr);
    EXPECT_GT(panel->localZ(), dialog->localZ());  // not hidden behind the dialog
    appear(panel);
    tap(panel->produceButton());  // too few bubbles, the brew is this potion's: hurry
    EXPECT_EQ(data->getMagic1(), 1);
    harness->seconds(0.5);
    // The icon belongs to the dialog that was open all along, so buying in the panel must have
    // redrawn it.
    EXPECT_TRUE(icon->isBright());
}

TEST_F(School, TheStartDialogsHelpShowsTheBrewingPotionWithoutChangingTheBrew) {
    data->setItemMagic(2);
    data->setMagicState(1);
    data->setStartMagic(kNow);
    MapUI* map = openReadyMap();
    map->Show_StartLevelByLevel(36);
    auto* dialog = dynamic_cast<UnlockMagicLevelUI*>(map->childByTag(MapUI::kStartDialogTag));
    appear(dialog);
    tap(widget(dialog, "magic_1")->childByName("helpBtn"));  // yellow: none in stock
    auto* panel = childOf<MagicExplain>(map);
    ASSERT_NE(panel, nullptr);
    // Help was asked for potion 1, but the panel shows potion 2, which is brewing. Merely looking
    // must not write the item number or the start time, or the running brew would change or begin
    // again.
    EXPECT_EQ(panel->potion(), 2);
    EXPECT_EQ(data->getItemMagic(), 2);
    EXPECT_EQ(data->getStartMagic(), kNow);
}

TEST_F(School, WhileLockedTheMagicButtonShowsTheNoticeAndBubblesStillCount) {
    // Takes back what the fixture unlocked.
    data->setLockMagic(true);
    data->setLevelLock(3);
    data->setShowMapLevel(3);
    MapUI* map = openReadyMap();
    tap(map->layoutRoot()->findDeep("MagicBtn"));
    auto* notice = childOf<MagicLock>(map);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(data->getShow_Win());
    appear(notice);
    tapName(notice, "YesBtn");
    harness->seconds(0.5);
    EXPECT_EQ(childOf<MagicLock>(map), nullptr);
    EXPECT_FALSE(data->getShow_Win());

    // Credited once while locked and once unlocked, and both count: 3 + 3 = 6, 4 + 4 = 8, 5 + 5 =
    // 10.
    data->creditSchoolBubbles(3, 4, 5);
    data->setLockMagic(false);
    data->creditSchoolBubbles(3, 4, 5);
    EXPECT_EQ(data->getRedNum(), 6);
    EXPECT_EQ(data->getYellowNum(), 8);
    EXPECT_EQ(data->getBlueNum(), 10);
    data->creditSchoolBubbles(-1, 0, 0);  // refused
    EXPECT_EQ(data->getRedNum(), 6);
}

TEST_F(School, LevelThirtyFiveIntroducesTheSchoolOnceThenOffersTheLevel) {
    data->setLevelLock(35);
    data->setShowMapLevel(35);
    // With the flag unset, the introduction is due at the same moment as the start dialog asked
    // for on the next line. The school goes first, and the dialog waits until it is closed.
    data->setShowMagic(false);
    data->setShowStart(true);  // back from a won level
    MapUI* map = openReadyMap();
    auto* school = childOf<MagicSchool>(map);
    ASSERT_NE(school, nullptr);
    EXPECT_EQ(map->childByTag(MapUI::kStartDialogTag), nullptr);
    appear(school);
    tapName(school, "ExitBtn");
    harness->seconds(0.5);
    // The flag is now set, which keeps the introduction from coming up again.
    EXPECT_TRUE(data->isShowMagic());
    EXPECT_NE(map->childByTag(MapUI::kStartDialogTag), nullptr);
}

}  // namespace
