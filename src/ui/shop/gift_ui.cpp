/*
 * Shows one of two paid packs and hands a tap on its buy button to the platform. The gift type
 * picks the layout and is also the product number sent to pay. The answer returns through a weak
 * reference to onPayResult, which closes the window only on success. Entry hides the level-start
 * dialogs on the parent map and exit shows them again.
 */
#include "ui/shop/gift_ui.h"

#include "app/scene_manager.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"
#include "ui/map_ui.h"
#include "ui/ui_support.h"

GiftUI* GiftUI::createGift(int type) {
    auto* window = ge::make<GiftUI>();
    window->build(type == kPropGift ? kPropGift : kGoldGift);
    return window;
}

void GiftUI::build(int type) {
    m_type = type;
    setName(kName);
    if (type == kPropGift) {
        PlatformManager::GetInstance()->setIsPropGift(false);  // the map's request is used
        loadLayout(layoutFor("UI/PropGiftUI.json", "UI/PropGiftUI_Min.json"), FixUp::panelAware,
                   true);
    } else {
        loadLayout(layoutFor("UI/GoldGiftUI.json", "UI/GoldGiftUI_Min.json"), FixUp::panelAware,
                   true);
    }
    ui::dimBelow(this, m_forbid);
    ge::Element* info = find("InfoPanel");
    ui::bindTap(info ? info->findDeep("ExitBtn") : nullptr,
                [this](ge::Widget* w, ge::TouchPhase p) { onTouchExitBtn(w, p); });
    auto* buy = ui::bindTap(info ? info->findDeep("BuyBtn") : nullptr,
                            [this](ge::Widget* w, ge::TouchPhase p) { onTouchBuyBtn(w, p); });
    DataManager::customAnimationPlay4(this, buy);
}

void GiftUI::showStartDialogs(bool visible) {
    auto* map = dynamic_cast<MapUI*>(parent());
    if (!map) return;
    // A dialog that is not on the map is skipped, so either, both or none may be present.
    for (const char* name : {"LockMagicLevelUI", "UnlockMagicLevelUI"}) {
        if (ge::Element* dialog = map->childByName(name)) dialog->setVisible(visible);
    }
}

void GiftUI::onEnter() {
    PopupWindow::onEnter();
    showStartDialogs(false);
    onOut();
}

void GiftUI::onExit() {
    // The dialogs are reached through parent(), so this must run while the window is still
    // attached to the map.
    showStartDialogs(true);
    PopupWindow::onExit();
}

void GiftUI::onTouchBuyBtn(ge::Widget* sender, ge::TouchPhase phase) {
    switch (phase) {
        case ge::TouchPhase::began:
            ui::tapSound(phase);
            DataManager::BtnOn_Ani0(sender, 1);
            break;
        case ge::TouchPhase::cancelled:
        // A release and a cancelled touch both undo the pressed look, but only a release goes on
        // to pay.
        case ge::TouchPhase::ended: {
            DataManager::BtnOff_Ani0(sender, 1);
            DataManager::customAnimationPlay4(this, sender);
            if (phase == ge::TouchPhase::cancelled) break;
            // The answer may arrive after the window has gone; it is then dropped, with no coins
            // flown.
            ge::Weak<GiftUI> self(this);
            PlatformManager::GetInstance()->pay(m_type, [self](int, int result) {
                if (GiftUI* window = self.get()) window->onPayResult(result);
            });
            break;
        }
        case ge::TouchPhase::moved:
            break;
    }
}

void GiftUI::onPayResult(int result) {
    // Only result 2 counts as paid.
    if (result != 2) return;
    SceneManager::getInstance()->showGoldFly(kCoins);
    onIn();
}

void GiftUI::onTouchExitBtn(ge::Widget*, ge::TouchPhase phase) {
    ui::tapSound(phase);
    if (phase == ge::TouchPhase::ended) onIn();
}

bool GiftUI::onBackKey() {
    onIn();
    return true;
}
