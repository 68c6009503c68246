/*
 * Sells hearts for gold and gives one for a watched video. build tags each offer button with its
 * number; onTouchBuy passes that tag to BuyHeart, which gets the cost from DataManager, checks the
 * gold and makes the purchase. The video offer reaches BuyHeart only after the platform reports
 * success. While the window is open, a timer keeps the video button in step with whether a video
 * can be shown.
 */
#include "ui/shop/heart_ui.h"

#include "engine/app/app.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"
#include "ui/map_ui.h"
#include "ui/shop/shop_ui.h"
#include "ui/ui_support.h"

namespace {
constexpr const char* kUpdateKey = "HeartUI.updateGold";
}

HeartUI* HeartUI::CreateLife(bool) {
    auto* window = ge::make<HeartUI>();
    window->build();
    return window;
}

void HeartUI::build() {
    setName(kName);
    loadLayout(layoutFor(kLayout, kLayoutMin), FixUp::panelAware, true);
    ui::dimBelow(this, m_forbid);
    ge::Element* centre = find("CenterPanel");
    m_scroll = centre ? centre->findDeep("HeartScrollView") : nullptr;
    for (int i = 0; m_scroll && i < kOffers; ++i) {
        ge::Element* item = m_scroll->findDeep(ui::format("item_%d", i));
        // Items 0 to 2 hold a child named "buy", while item 3, the video, is itself the button. An
        // absent one is skipped.
        ge::Element* button = item && i < kVideoTag ? item->findDeep("buy") : item;
        if (!button) continue;
        button->setTag(i);
        auto* w =
            ui::bindTap(button, [this](ge::Widget* s, ge::TouchPhase p) { onTouchBuy(s, p); });
        if (i == kVideoTag) m_videoBtn = w;
    }
    updateVideoItem();
    bindButton("ExitBtn", [this](ge::Widget*) { onIn(); });
    setScale(ge::App::get().visibleSize().h / 1280.0f);
}

ge::Widget* HeartUI::offerButton(int tag) const {
    // Must follow the same lookup as build: tag 1 gives the "buy" child of item_1, tag 3 gives
    // item_3 itself.
    if (!m_scroll || tag < 0 || tag >= kOffers) return nullptr;
    ge::Element* item = m_scroll->findDeep(ui::format("item_%d", tag));
    return dynamic_cast<ge::Widget*>(item && tag < kVideoTag ? item->findDeep("buy") : item);
}

MapUI* HeartUI::map() const {
    return dynamic_cast<MapUI*>(parent());
}

void HeartUI::onEnter() {
    PopupWindow::onEnter();
    schedule(
        kUpdateKey, [this](float) { updateVideoItem(); }, 0.02f);
    onOut();
}

void HeartUI::onExit() {
    unschedule(kUpdateKey);
    PopupWindow::onExit();
}

void HeartUI::updateVideoItem() {
    if (!m_videoBtn) return;
    const bool on = ui::canHeartVideo();
    m_videoBtn->setBright(on);
    m_videoBtn->setTouchEnabled(on);
}

void HeartUI::onTouchBuy(ge::Widget* sender, ge::TouchPhase phase) {
    // Touches are ignored in every phase until the window is ready.
    if (!m_ready) return;
    switch (phase) {
        case ge::TouchPhase::began:
            ui::tapSound(phase);
            DataManager::BtnOn_Ani0(sender, 1);
            break;
        case ge::TouchPhase::cancelled:
            DataManager::BtnOff_Ani0(sender, 1);
            break;
        case ge::TouchPhase::ended: {
            DataManager::BtnOff_Ani0(sender, 1);
            const int tag = sender->tag();
            if (tag != kVideoTag) {
                BuyHeart(tag);
                break;
            }
            // A video watched to the end gives its heart even when the window has gone.
            ge::Weak<HeartUI> self(this);
            PlatformManager::GetInstance()->showVideo(kVideoPlacement, [self](int, int result) {
                if (result != 2) return;
                if (HeartUI* window = self.get()) {
                    window->BuyHeart(kVideoTag);
                } else {
                    // With the window gone there is no map to reach through it, so the heart is
                    // credited without the fly.
                    DataManager::getInstance()->buyHearts(kVideoTag);
                }
            });
            break;
        }
        case ge::TouchPhase::moved:
            break;
    }
}

void HeartUI::BuyHeart(int offer) {
    DataManager* data = DataManager::getInstance();
    int cost = 0;
    int hearts = 0;
    // Fills cost and hearts for the offer; a number it refuses ends the call with nothing bought.
    if (!DataManager::heartOffer(offer, cost, hearts)) return;
    // When gold is short nothing is bought, and the player has to tap the offer again after
    // visiting the shop.
    if (!data->enoughGold(cost)) {
        auto* shop = ShopUI::createBuy(false);
        if (ge::Element* host = parent()) host->addChild(shop, ui::zAbove(this, kShopZ));
        return;
    }
    ge::Shared<HeartUI> hold(this);  // removing ourselves below must not free us mid-call
    if (data->buyHearts(offer) != DataManager::HeartBuy::bought) return;
    // The map is the parent, so the fly and the new heart count must come before removeFromParent.
    if (MapUI* m = map()) {
        m->Show_heart_fly();
        m->setCurrLife(data->getLife());
    }
    removeFromParent();
}
