// The gold shop, the hearts window and the two gift packs: what each offer costs and
// gives, the refusals, and what happens to an answer that comes after its window.

#include "ui/level_start_dialog.h"
#include "ui/shop/gift_ui.h"
#include "ui/shop/heart_ui.h"
#include "ui/shop/shop_ui.h"
#include "windows/windows_fixture.h"

namespace {

using Shop = WindowsFixture;

PlatformManager* host() {
    return PlatformManager::GetInstance();
}

TEST_F(Shop, HeartOffersSpendTheirGoldOrOpenTheShop) {
    struct Case {
        int offer;
        int gold;
        int hearts;
        bool bought;
        int heartsAfter;
        int goldAfter;
    };
    for (Case c : {Case{1, 2400, 3, false, 3, 2400}, Case{1, 2500, 3, true, 8, 0},
                   Case{0, 500, 0, true, 1, 0},
                   Case{2, 5000, 9, true, 19, 0} /* not capped by the maximum */}) {
        SCOPED_TRACE(testing::Message() << "offer " << c.offer << " with " << c.gold << " gold");
        data->setGold(c.gold);
        setHearts(c.hearts);
        MapUI* map = openReadyMap();
        auto* window = openOnMap(map, HeartUI::CreateLife(true));
        tap(window->offerButton(c.offer));
        EXPECT_EQ(data->getLife(), c.heartsAfter);
        EXPECT_EQ(data->getGold(), c.goldAfter);
        EXPECT_EQ(childOf<HeartUI>(map) == nullptr, c.bought)
            << "a purchase closes the window at once";
        EXPECT_EQ(childOf<ShopUI>(map) != nullptr, !c.bought) << "too little gold opens the shop";
        if (c.bought) {
            EXPECT_EQ(map->hearts(), c.heartsAfter);
        }
        ge::App::get().reset();
    }
}

TEST_F(Shop, TheFreeHeartNeedsAVideoWatchedToTheEnd) {
    setHearts(2);
    MapUI* map = openReadyMap();
    auto* window = openOnMap(map, HeartUI::CreateLife(true));
    ge::Widget* video = window->offerButton(HeartUI::kVideoTag);
    EXPECT_FALSE(video->isBright());  // no video loaded: dim and untouchable
    EXPECT_FALSE(video->isTouchEnabled());
    host()->setVideoReady(true);
    harness->seconds(0.05);
    ASSERT_TRUE(video->isTouchEnabled());
    tap(video);
    host()->VideoCallback(1);  // not watched to the end
    EXPECT_EQ(data->getLife(), 2);
    harness->seconds(1.5);  // the "no video" message goes
    host()->setVideoReady(true);
    host()->setHeartVideoNum(3);  // the failed video used up the offer: offered again
    harness->seconds(0.05);
    tap(video);
    host()->VideoCallback(2);
    EXPECT_EQ(data->getLife(), 3);
    EXPECT_EQ(data->getGold(), 0);
    EXPECT_EQ(childOf<HeartUI>(map), nullptr);
}

TEST_F(Shop, AVideoWatchedAfterItsWindowClosedStillPays) {
    host()->setVideoReady(true);
    setHearts(2);
    MapUI* map = openReadyMap();
    auto* hearts = openOnMap(map, HeartUI::CreateLife(true));
    tap(hearts->offerButton(HeartUI::kVideoTag));
    hearts->removeFromParent();
    host()->VideoCallback(2);
    EXPECT_EQ(data->getLife(), 3);

    host()->setVideoReady(true);
    auto* shop = openOnMap(map, ShopUI::createBuy(false));
    harness->seconds(0.6);
    tap(shop->offerButton(ShopUI::kVideoTag));
    shop->removeFromParent();
    host()->VideoCallback(2);
    EXPECT_EQ(data->getGold(), 500);
    host()->VideoCallback(2);  // an answer that comes twice gives nothing more
    EXPECT_EQ(data->getGold(), 500);
}

TEST_F(Shop, TheShopsFreeGoldIsFiveHundredAndFliesTenCoins) {
    MapUI::registerScene();  // the map's coin fly
    host()->setVideoReady(true);
    MapUI* map = openReadyMap();
    auto* shop = openOnMap(map, ShopUI::createBuy(false));
    harness->seconds(0.6);
    tap(shop->offerButton(ShopUI::kVideoTag));
    host()->VideoCallback(2);
    EXPECT_EQ(data->getGold(), 500);
    EXPECT_EQ(callsStartingWith("StatisticsBonusGold(500, 4)"), 1);
    harness->seconds(0.2);
    int coins = 0;
    for (const auto& c : map->children()) coins += c->localZ() == 1900;
    EXPECT_GE(coins, 1);  // the first coins are on their way
    harness->seconds(3.0);
    EXPECT_EQ(map->shownGold(), 500);
}

TEST_F(Shop, AfterAPurchaseTheShopClosesUnlessTheMapOpenedIt) {
    struct Case {
        bool closeAfter;
        int result;
        bool stays;
    };
    for (Case c :
         {Case{true, 1, false}, Case{true, 2, false}, Case{false, 1, true}, Case{false, 2, true}}) {
        SCOPED_TRACE(testing::Message() << "flag " << c.closeAfter << " result " << c.result);
        MapUI* map = openReadyMap();
        ShopUI* shop = ShopUI::createBuy(false);
        shop->setCloseAfterPurchase(c.closeAfter);
        openOnMap(map, shop);
        // Pressed outside a tick, so that the answer given here comes before the desktop
        // host's own.
        shop->onTouchBuy(shop->offerButton(0), ge::TouchPhase::ended);
        host()->PayCallback(c.result);
        EXPECT_EQ(data->getGold(), c.result == 2 ? 5500 : 0);
        harness->seconds(0.5);
        EXPECT_EQ(childOf<ShopUI>(map) != nullptr, c.stays);
        data->setGold(0);
        ge::App::get().reset();
    }
    // The map's own shop button clears the flag.
    MapUI* map = openReadyMap();
    tap(map->layoutRoot()->findDeep("ShopBtn"));
    ASSERT_NE(childOf<ShopUI>(map), nullptr);
    EXPECT_FALSE(childOf<ShopUI>(map)->closesAfterPurchase());
}

TEST_F(Shop, GiftWindowsBuyTheirProductAndStayOpenOnFailure) {
    MapUI* map = openReadyMap();
    host()->setIsPropGift(true);
    auto* gift = openOnMap(map, GiftUI::createGift(GiftUI::kPropGift), GiftUI::kZOrder);
    EXPECT_FALSE(host()->getIsPropGiftWanted());  // the map's request is used
    auto* buy = dynamic_cast<ge::Widget*>(widget(gift, "BuyBtn"));
    gift->onTouchBuyBtn(buy, ge::TouchPhase::ended);  // outside a tick: answered here first
    EXPECT_EQ(callsStartingWith("pay(6)"), 1);
    host()->PayCallback(1);
    harness->seconds(0.5);
    EXPECT_EQ(childOf<GiftUI>(map), gift);
    const int rainbows = data->getItem(0);
    gift->onTouchBuyBtn(buy, ge::TouchPhase::ended);
    host()->PayCallback(2);
    EXPECT_EQ(data->getItem(0), rainbows + 3);  // the bridge credits the pack
    EXPECT_EQ(data->getGold(), 5000);
    harness->seconds(0.5);
    EXPECT_EQ(childOf<GiftUI>(map), nullptr);
    harness->seconds(1.5);  // the bridge's "purchase complete" message goes

    tap(map->layoutRoot()->findDeep("GoldGiftBtn"));
    gift = childOf<GiftUI>(map);
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->giftType(), GiftUI::kGoldGift);
    tapName(gift, "BuyBtn");  // its buttons do not wait for the window to appear
    EXPECT_EQ(callsStartingWith("pay(4)"), 1);
}

TEST_F(Shop, AGiftWindowHidesTheLevelStartDialogWhileItIsOpen) {
    MapUI* map = openReadyMap();
    map->Show_StartLevelByLevel(1);
    ge::Element* dialog = map->childByTag(MapUI::kStartDialogTag);
    auto* gift = openOnMap(map, GiftUI::createGift(GiftUI::kGoldGift), GiftUI::kZOrder);
    EXPECT_FALSE(dialog->isVisible());
    gift->removeFromParent();
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(Shop, WithoutAHeartTheStartButtonOpensTheHeartsWindowAboveTheDialog) {
    setHearts(0);
    data->setGold(1000);
    MapUI* map = openReadyMap();
    map->Show_StartLevelByLevel(1);
    auto* dialog = dynamic_cast<LevelStartDialog*>(map->childByTag(MapUI::kStartDialogTag));
    appear(dialog);
    harness->seconds(0.5);
    tapName(dialog, "StartBtn");
    auto* hearts = childOf<HeartUI>(map);
    ASSERT_NE(hearts, nullptr);
    EXPECT_GT(hearts->localZ(), dialog->localZ());
    EXPECT_TRUE(started.empty());
    appear(hearts);
    tap(hearts->offerButton(0));
    EXPECT_EQ(data->getLife(), 1);
    EXPECT_EQ(data->getGold(), 500);
    tapName(dialog, "StartBtn");
    harness->seconds(1.0);
    EXPECT_EQ(started.size(), 1u);
}

}  // namespace
