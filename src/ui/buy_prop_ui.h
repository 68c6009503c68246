#pragma once
// BuyPropUI: the booster purchase window the booster bar opens during a level.
//
// It always offers all three ball boosters (rainbow, fire, magic), each with a count
// from 1 to 10 and its price, count x 3000, 5000 or 5000 gold. A purchase the player can
// pay takes the gold, adds the boosters to the stock and shows the reward notice; in a
// level it also loads the bought booster and the window goes at once. With too little
// gold the gold shop opens over the window, which stays. The gift-pack button buys
// product 6 through the host; a success in a level loads a rainbow and closes. Closing
// with the exit button in a level takes a loaded booster bubble back.
//
// Layout "UI/PropUI.json" ("UI/PropUI_Min.json" in phone mode 2): "InfoPanel" ->
// "ExitBtn", "propGiftBtn", and "prop_0".."prop_2" -> "addBtn", "reduceBtn", "buyBtn"
// (holding the digit label "price") and the digit label "num".

#include <array>

#include "app/popup_window.h"

class GameUI;

class BuyPropUI : public PopupWindow {
  public:
    static constexpr const char* kName = "BuyPropUI";
    static constexpr const char* kLayout = "UI/PropUI.json";
    static constexpr const char* kLayoutMin = "UI/PropUI_Min.json";
    static constexpr int kBoosters = 3;
    static constexpr int kMaxCount = 10;
    /// The host's product of the booster gift pack.
    static constexpr int kGiftProduct = 6;
    /// The gold shop over this window.
    static constexpr int kShopZ = 20;
    static constexpr int kShopTag = 1000;

    /// The window; `index` (the booster the bar asked about) selects nothing.
    static BuyPropUI* createBuy(int index);

    /// Count of booster `k` + `delta`, kept within 1..10; the labels follow.
    void updateNum(int k, int delta);
    /// count x the unit price of booster `k` (0 for another k).
    static int getPrice(int k, int count);
    /// Buys the chosen count of booster `k`.
    void BuyProp(int k);

    void onTouchAddBtn(ge::Widget* sender);
    void onTouchReduceBtn(ge::Widget* sender);
    void onTouchBuyBtn(ge::Widget* sender);
    void onTouchPropGiftBtn(ge::Widget* sender);
    void onTouchExitBtn(ge::Widget* sender);

    void onEnter() override;

    int count(int k) const;
    /// The widget `name` of booster row `k` (null when missing).
    ge::Element* propWidget(int k, const char* name) const;
    /// The level screen this window is on (its parent named "GameUI"), or null.
    GameUI* level() const;

  private:
    void build();
    void showNum(int k);
    void openGoldShop();

    std::array<int, kBoosters> m_count{1, 1, 1};
};
