// BuyPropUI: buying ball boosters with gold, or the gift pack through the host.

#include "ui/buy_prop_ui.h"

#include <algorithm>
#include <cstdio>

#include "engine/app/app.h"
#include "game/game_ui.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"
#include "ui/shop/shop_ui.h"
#include "ui/ui_support.h"

namespace {
constexpr int kUnitPrice[BuyPropUI::kBoosters] = {3000, 5000, 5000};
constexpr int kSuccess = 2;

bool validBooster(int k) {
    return k >= 0 && k < BuyPropUI::kBoosters;
}
}  // namespace

BuyPropUI* BuyPropUI::createBuy(int index) {
    (void)index;  // every booster is offered, whichever button asked
    auto* window = ge::make<BuyPropUI>();
    window->build();
    return window;
}

int BuyPropUI::getPrice(int k, int count) {
    return validBooster(k) ? count * kUnitPrice[k] : 0;
}

int BuyPropUI::count(int k) const {
    return validBooster(k) ? m_count[static_cast<std::size_t>(k)] : 0;
}

ge::Element* BuyPropUI::propWidget(int k, const char* name) const {
    char row[16];
    std::snprintf(row, sizeof row, "prop_%d", k);
    ge::Element* panel = find(row);
    return panel ? panel->findDeep(name) : nullptr;
}

GameUI* BuyPropUI::level() const {
    ge::Element* p = parent();
    return p && p->name() == "GameUI" ? dynamic_cast<GameUI*>(p) : nullptr;
}

void BuyPropUI::build() {
    setName(kName);
    loadLayout(layoutFor(kLayout, kLayoutMin), FixUp::panelAware, true);
    bindButton("ExitBtn", [this](ge::Widget* w) { onTouchExitBtn(w); });
    bindButton("propGiftBtn", [this](ge::Widget* w) { onTouchPropGiftBtn(w); });
    for (int k = 0; k < kBoosters; ++k) {
        const std::pair<const char*, void (BuyPropUI::*)(ge::Widget*)> buttons[] = {
            {"addBtn", &BuyPropUI::onTouchAddBtn},
            {"reduceBtn", &BuyPropUI::onTouchReduceBtn},
            {"buyBtn", &BuyPropUI::onTouchBuyBtn},
        };
        for (const auto& [name, action] : buttons) {
            const auto handler = action;  // clang before 16 cannot capture a structured binding
            auto* w = dynamic_cast<ge::Widget*>(propWidget(k, name));
            if (!w) continue;
            w->setTag(k);
            w->setTouchEnabled(true);
            w->setTouchCallback([this, handler](ge::Widget* sender, ge::TouchPhase phase) {
                handleButton(this, sender, phase,
                             [this, handler](ge::Widget* s) { (this->*handler)(s); });
            });
        }
        showNum(k);
    }
    // The layout was fitted to the screen's width as it was loaded: the window stands at
    // its own size.
    const float layoutWidth = m_layout && m_layout->size().w > 0 ? m_layout->size().w : 720.0f;
    setScale(ge::App::get().visibleSize().w / layoutWidth);
}

void BuyPropUI::onEnter() {
    PopupWindow::onEnter();
    onOut();
}

void BuyPropUI::showNum(int k) {
    ui::setLabel(propWidget(k, "num"), ui::format("%d", count(k)));
    ui::setLabel(propWidget(k, "price"), ui::format("%d", getPrice(k, count(k))));
}

void BuyPropUI::updateNum(int k, int delta) {
    if (!validBooster(k)) return;
    int& n = m_count[static_cast<std::size_t>(k)];
    n = std::clamp(n + delta, 1, kMaxCount);
    showNum(k);
}

// ---- buttons ------------------------------------------------------------------------

void BuyPropUI::onTouchAddBtn(ge::Widget* sender) {
    if (sender) updateNum(sender->tag(), 1);
}

void BuyPropUI::onTouchReduceBtn(ge::Widget* sender) {
    if (sender) updateNum(sender->tag(), -1);
}

void BuyPropUI::onTouchBuyBtn(ge::Widget* sender) {
    if (sender) BuyProp(sender->tag());
}

void BuyPropUI::BuyProp(int k) {
    if (!validBooster(k)) return;
    ge::Shared<BuyPropUI> hold(this);  // the window may leave its parent below
    DataManager* data = DataManager::getInstance();
    const int n = count(k);
    const int price = getPrice(k, n);
    if (!data->enoughGold(price) || !data->useGold(price)) {
        openGoldShop();
        return;
    }
    data->buyItem(k, n);
    if (GameUI* game = level()) {
        game->Item_Buy_action(k);
        removeFromParent();
    }
    PlatformManager::GetInstance()->showPropInfoUI({{k, n}});
}

void BuyPropUI::onTouchPropGiftBtn(ge::Widget* sender) {
    (void)sender;
    // What the pack credits is the host bridge's; a closed window only drops the answer.
    ge::Weak<BuyPropUI> self(this);
    PlatformManager::GetInstance()->pay(kGiftProduct, [self](int, int result) {
        BuyPropUI* w = self.get();
        if (!w || result != kSuccess) return;
        ge::Shared<BuyPropUI> hold(w);
        if (GameUI* game = w->level()) {
            game->Item_Buy_action(0);
            w->removeFromParent();
        }
    });
}

void BuyPropUI::onTouchExitBtn(ge::Widget* sender) {
    (void)sender;
    if (GameUI* game = level()) game->back_use_item_ball();
    onIn();
}

// The gold shop over this window, which stays open behind it: a purchase there leaves
// the shop open too (its close-after-purchase flag is cleared), and the player can come
// back and buy.
void BuyPropUI::openGoldShop() {
    if (childByTag(kShopTag)) return;
    ShopUI* shop = ShopUI::createBuy(false);
    shop->setCloseAfterPurchase(false);
    addChild(shop, kShopZ, kShopTag);
}
