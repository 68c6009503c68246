// The booster purchase window: counts and prices, buying in and out of a level, the
// gift pack, the exit, and its layout on a narrow phone.

#include <algorithm>

#include "app/app_manager.h"
#include "booster_fixture.h"
#include "engine/ui/text_widgets.h"
#include "ui/shop/shop_ui.h"

namespace {

// Drives the purchase window with simulated taps, alone on the stage and inside a running level,
// and checks gold, stock, the shot queue and the recorded platform calls after each step. The
// window comes either from open() or from tapping a booster that is out of stock; press() then
// finds a row's button by name and taps its centre. Gold and stock sit in the shared DataManager
// and the calls in the shared PlatformManager, so the starting gold or stock a test relies on is
// set before the purchase. Tests hold the window in a ge::Shared because it can leave its parent
// while they still read it.
class BuyProp : public BoosterTest {
  protected:
    /// The window, appeared (ready), on `parent` (the stage when null).
    BuyPropUI* open(ge::Element* parent = nullptr) {
        BuyPropUI* w = BuyPropUI::createBuy(2);
        (parent ? parent : harness->stage())->addChild(w, 152);
        harness->seconds(0.5);
        // Checked after the wait so that later taps meet a window that has finished appearing.
        EXPECT_TRUE(w->isReady());
        return w;
    }
    static std::string text(ge::Element* e) {
        auto* d = dynamic_cast<ge::DigitText*>(e);
        return d ? d->text() : "<none>";
    }
    void press(BuyPropUI* w, int k, const char* button) {
        ge::Element* b = w->propWidget(k, button);
        ASSERT_NE(b, nullptr) << button;
        // Half the size is the centre in the button's own coordinates; toWorld() turns it into the
        // point the tap needs, wherever the layout puts the button.
        harness->tap(b->toWorld({b->size().w / 2, b->size().h / 2}));
        harness->tick();
    }
    static int calls(const std::string& line) {
        const auto& c = PlatformManager::GetInstance()->calls();
        // Only whole lines match, so a call with another index or amount is not counted.
        return static_cast<int>(std::count(c.begin(), c.end(), line));
    }
};

TEST_F(BuyProp, CountsStayWithinOneToTenAndPricesFollow) {
    // Row 1 costs 5000 each (3 x 5000 = 15000) and row 0 costs 3000 each; an index past the three
    // rows costs 0.
    EXPECT_EQ(BuyPropUI::getPrice(1, 3), 15000);
    EXPECT_EQ(BuyPropUI::getPrice(0, 2), 6000);
    EXPECT_EQ(BuyPropUI::getPrice(3, 2), 0);
    ge::Shared<BuyPropUI> w(open());
    struct Case {
        int k;
        int delta;
        int count;
        const char* price;
    } cases[] = {
        {0, -1, 1, "3000"},  {1, 1, 2, "10000"},  {1, 1, 3, "15000"},
        {2, 9, 10, "50000"}, {2, 1, 10, "50000"},
    };
    // The cases share one window, so counts carry over: row 1 goes 1, 2, 3, while row 2 goes from
    // 1 to 10 and is then held there.
    for (const Case& c : cases) {
        w->updateNum(c.k, c.delta);
        EXPECT_EQ(w->count(c.k), c.count);
        EXPECT_EQ(text(w->propWidget(c.k, "num")), std::to_string(c.count));
        EXPECT_EQ(text(w->propWidget(c.k, "price")), c.price);
    }
    // The buttons by touch: each row's own count.
    press(w, 0, "addBtn");
    press(w, 0, "addBtn");
    press(w, 1, "reduceBtn");
    // The cases left 1, 3 and 10: two adds make row 0 three, one reduce makes row 1 two, and row 2
    // is untouched.
    EXPECT_EQ((std::vector<int>{w->count(0), w->count(1), w->count(2)}),
              (std::vector<int>{3, 2, 10}));
    EXPECT_EQ(w->name(), BuyPropUI::kName);
}

TEST_F(BuyProp, BuyingTwoRainbowsInALevelLoadsOneAndCloses) {
    unlockBoosters(0, 0, 0);
    data->SetInGameItemIndex(-2);
    // Exactly two at 3000, so this also covers gold equal to the price.
    data->setGold(6000);
    GameUI* ui = playing(20, rows(3));
    ASSERT_NE(ui, nullptr);
    tapBooster(ui, 0);  // no stock, no offer: the window
    auto* w = dynamic_cast<BuyPropUI*>(ui->childByName(BuyPropUI::kName));
    ASSERT_NE(w, nullptr);
    ge::Shared<BuyPropUI> keep(w);
    harness->seconds(0.5);
    press(w, 0, "addBtn");
    // Drops earlier calls so that the count below belongs to this purchase.
    PlatformManager::GetInstance()->clearCalls();
    press(w, 0, "buyBtn");
    EXPECT_EQ(data->getGold(), 0);
    // Loading one into the launcher does not take it from the stock, so both bought units still
    // count.
    EXPECT_EQ(data->getItem(0), 2);
    EXPECT_EQ(ui->m_shoot_vt.front()->m_type, RAINBOW);
    EXPECT_EQ(w->parent(), nullptr) << "gone at once";
    EXPECT_EQ(calls("showPropInfoUI(0x2)"), 1);
}

TEST_F(BuyProp, TooLittleGoldOpensTheGoldShopOverTheWindow) {
    // One short of the 5000 that a single unit of row 1 costs.
    data->setGold(4999);
    ge::Shared<BuyPropUI> w(open());
    press(w, 1, "buyBtn");
    EXPECT_EQ(data->getGold(), 4999);
    EXPECT_EQ(data->getItem(1), 2);
    EXPECT_EQ(w->parent(), harness->stage());
    EXPECT_EQ(calls("showPropInfoUI(1x1)"), 0);
    auto* shop = dynamic_cast<ShopUI*>(w->childByTag(BuyPropUI::kShopTag));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->localZ(), BuyPropUI::kShopZ);
    EXPECT_FALSE(shop->closesAfterPurchase());
    // Calling the method skips the touch path, so the second refusal reaches the window although
    // the shop lies over it.
    w->BuyProp(1);
    int shops = 0;
    for (const auto& c : w->children()) shops += dynamic_cast<ShopUI*>(c.get()) ? 1 : 0;
    EXPECT_EQ(shops, 1) << "one shop at a time";
    shop->removeFromParent();

    // Outside a level a purchase only fills the stock; the window stays open.
    data->setGold(5000);
    press(w, 1, "buyBtn");
    EXPECT_EQ(data->getGold(), 0);
    EXPECT_EQ(data->getItem(1), 3);
    EXPECT_EQ(w->parent(), harness->stage());
    EXPECT_EQ(calls("showPropInfoUI(1x1)"), 1);
}

TEST_F(BuyProp, ExitInALevelTakesTheLoadedBoosterBack) {
    unlockBoosters(1, 0, 0);
    GameUI* ui = playing(20, rows(3));
    ASSERT_NE(ui, nullptr);
    const std::size_t n = ui->m_shoot_vt.size();
    tapBooster(ui, 0);
    // Loading adds an entry at the front instead of replacing a bubble, so taking it back must
    // return the queue to n.
    ASSERT_EQ(ui->m_shoot_vt.size(), n + 1);
    // Opened by hand, because with one in stock the tap above loads the booster and brings up no
    // window.
    ge::Shared<BuyPropUI> w(open(ui));
    ge::Element* exit = w->layoutRoot()->findDeep("ExitBtn");
    harness->tap(exit->toWorld({exit->size().w / 2, exit->size().h / 2}));
    harness->tick();
    // The booster is checked before the closing animation is waited for; it must not depend on the
    // window having gone.
    EXPECT_EQ(ui->m_shoot_vt.size(), n);
    EXPECT_FALSE(ui->m_item_loaded);
    harness->seconds(0.5);
    EXPECT_EQ(w->parent(), nullptr) << "closed with its animation";
}

TEST_F(BuyProp, AGiftPackBoughtInALevelLoadsARainbow) {
    unlockBoosters(0, 0, 0);
    data->SetInGameItemIndex(-2);
    GameUI* ui = playing(20, rows(3));
    ASSERT_NE(ui, nullptr);
    ge::Shared<BuyPropUI> w(open(ui));
    ge::Element* gift = w->layoutRoot()->findDeep("propGiftBtn");
    harness->tap(gift->toWorld({gift->size().w / 2, gift->size().h / 2}));
    EXPECT_EQ(calls("pay(6)"), 1);
    // The test gives the host's answer to the payment itself; the ticks let the game act on it
    // before the results are read.
    host_callbacks::payCallback(2);
    harness->tick(2);
    EXPECT_GE(data->getItem(0), 1) << "the pack is credited before the window hears of it";
    EXPECT_EQ(ui->m_shoot_vt.front()->m_type, RAINBOW);
    EXPECT_EQ(w->parent(), nullptr);

    // An answer to a window that is gone touches nothing.
    const std::size_t n = ui->m_shoot_vt.size();
    ge::Shared<BuyPropUI> other(open(ui));
    other->onTouchPropGiftBtn(nullptr);
    other->removeFromParent();
    // Releases the test's own reference after the parent's, so the window is gone while its
    // payment is still unanswered.
    other.reset();
    host_callbacks::payCallback(2);
    harness->tick(2);
    EXPECT_EQ(ui->m_shoot_vt.size(), n) << "nothing loaded or taken back";
}

TEST_F(BuyProp, NarrowPhonesGetTheMinLayoutWhollyOnScreen) {
    ge::App::get().setFrameSize({622, 1280});
    // Start-up runs after the frame size is set, so that the phone mode reflects the narrow frame
    // before the window is created.
    AppManager::getInstance()->onCreate([] { return ge::Stage::create(); });
    ASSERT_EQ(AppManager::getInstance()->getPhoneMode(), 2);
    ge::Shared<BuyPropUI> w(open());
    EXPECT_EQ(w->layoutPath(), BuyPropUI::kLayoutMin);
    const ge::Rect box = w->layoutRoot()->findDeep("InfoPanel")->worldBoundingBox();
    const float width = ge::App::get().visibleSize().w;
    EXPECT_GE(box.minX(), 0);
    EXPECT_LE(box.maxX(), width);
    EXPECT_GE(box.minY(), 0);
    EXPECT_LE(box.maxY(), 1280);
    EXPECT_NEAR(box.centre().x, width / 2, 2) << "centred";
}

}  // namespace
