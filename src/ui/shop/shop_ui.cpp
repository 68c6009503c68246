/*
 * Offers gold for store purchases and for a watched video. initGoldItems tags each button with its
 * offer number, and onTouchBuy passes the tag of a released button to buy, which calls the
 * platform's video or pay function. Answers come back later through a weak reference: onPayResult
 * only shows coins and may close the shop, while onVideoResult credits the gold itself. A timer
 * keeps the video button in step with whether a video can be shown.
 */
#include "ui/shop/shop_ui.h"

#include "app/scene_manager.h"
#include "engine/app/app.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"
#include "ui/ui_support.h"

namespace {
constexpr const char* kUpdateKey = "ShopUI.updateGold";
constexpr int kCoins = 10;
}  // namespace

ShopUI* ShopUI::createBuy(bool) {
    auto* shop = ge::make<ShopUI>();
    shop->build();
    return shop;
}

void ShopUI::build() {
    setName(kName);
    loadLayout(layoutFor(kLayout, kLayoutMin), FixUp::panelAware, true);
    ui::dimBelow(this, m_forbid);
    m_scroll = find("GoldScrollView");
    bindButton("ExitBtn", [this](ge::Widget*) { onIn(); });
    setScale(ge::App::get().visibleSize().h / 1280.0f);
    // Taken before any purchase, so goldWhenOpened lets the opener tell whether the gold has
    // changed since.
    m_goldWhenOpened = DataManager::getInstance()->getGold();
    initGoldItems();
}

void ShopUI::initGoldItems() {
    for (int i = 0; m_scroll && i < kOffers; ++i) {
        ge::Element* item = m_scroll->findDeep(ui::format("item_%d", i));
        // Items 0 to 3 hold a child named "buy"; item 4, the video, is itself the button.
        ge::Element* button = item && i < kVideoTag ? item->findDeep("buy") : item;
        if (!button) continue;
        button->setTag(i);
        auto* w =
            ui::bindTap(button, [this](ge::Widget* s, ge::TouchPhase p) { onTouchBuy(s, p); });
        if (i == kVideoTag) m_videoBtn = w;
        DataManager::customAnimationPlay4(this, w);
    }
    updateVideoItem();
}

ge::Widget* ShopUI::offerButton(int tag) const {
    if (!m_scroll || tag < 0 || tag >= kOffers) return nullptr;
    ge::Element* item = m_scroll->findDeep(ui::format("item_%d", tag));
    return dynamic_cast<ge::Widget*>(item && tag < kVideoTag ? item->findDeep("buy") : item);
}

void ShopUI::onEnter() {
    PopupWindow::onEnter();
    schedule(
        kUpdateKey, [this](float) { updateVideoItem(); }, 0.5f);
    onOut();
}

void ShopUI::onExit() {
    unschedule(kUpdateKey);
    PopupWindow::onExit();
}

void ShopUI::updateVideoItem() {
    if (!m_videoBtn) return;
    const bool on = ui::canShowVideo();
    m_videoBtn->setBright(on);
    m_videoBtn->setTouchEnabled(on);
}

void ShopUI::onTouchBuy(ge::Widget* sender, ge::TouchPhase phase) {
    if (!m_ready) return;
    switch (phase) {
        case ge::TouchPhase::began:
            ui::tapSound(phase);
            DataManager::BtnOn_Ani0(sender, 1);
            break;
        case ge::TouchPhase::ended:
        case ge::TouchPhase::cancelled:
            // Running actions are stopped and the size reset first, so the idle animation starts
            // from full scale and not from a half-finished press.
            sender->stopAllActions();
            sender->setScale(1.0f);
            DataManager::customAnimationPlay4(this, sender);
            if (phase == ge::TouchPhase::ended) buy(sender->tag());
            break;
        case ge::TouchPhase::moved:
            break;
    }
}

// The store's product is credited by the host bridge itself; a video watched to the
// end pays its gold even when the shop has gone meanwhile.
void ShopUI::buy(int tag) {
    ge::Weak<ShopUI> self(this);
    PlatformManager* host = PlatformManager::GetInstance();
    if (tag == kVideoTag) {
        host->showVideo(kVideoPlacement, [self](int, int result) {
            // Just one branch pays: onVideoResult while the shop exists, the direct call once it
            // has gone.
            if (ShopUI* shop = self.get()) {
                shop->onVideoResult(result);
            } else if (result == 2) {
                DataManager::getInstance()->bonusGold(kVideoGold, kVideoGoldSource);
            }
        });
    } else if (tag >= 0 && tag < kVideoTag) {
        // The tag is also the product number, so offer 2 buys product 2. If the shop has gone, the
        // answer is dropped.
        host->pay(tag, [self](int, int result) {
            if (ShopUI* shop = self.get()) shop->onPayResult(result);
        });
    }
}

void ShopUI::onVideoResult(int result) {
    if (result != 2) return;
    SceneManager::getInstance()->showGoldFly(kCoins);
    DataManager::getInstance()->bonusGold(kVideoGold, kVideoGoldSource);
}

void ShopUI::onPayResult(int result) {
    if (result == 2) SceneManager::getInstance()->showGoldFly(kCoins);
    // A failed payment gets here too. onVideoResult has no such step, so a video leaves the shop
    // open.
    if (m_closeAfterPurchase) onIn();
}
