#pragma once
// GiftUI: the two paid gift packs on the map. Type 4 is the gold gift (product 4) and
// type 6 the booster gift (product 6: three of each in-game booster and 5000 gold); the
// host bridge credits what was bought. A successful purchase flies coins and closes the
// window; a failed one leaves it open. While it is open over the map, the level-start
// dialog is hidden. Its buttons act without waiting for the window to have appeared.

#include "app/popup_window.h"

class GiftUI : public PopupWindow {
  public:
    static constexpr int kGoldGift = 4;
    static constexpr int kPropGift = 6;
    static constexpr int kZOrder = 20;
    static constexpr int kCoins = 24;
    static constexpr const char* kName = "GiftUI";

    /// The gift window of `type` (4 or 6; another type gives the gold gift).
    static GiftUI* createGift(int type);

    int giftType() const { return m_type; }

    void onTouchBuyBtn(ge::Widget* sender, ge::TouchPhase phase);
    void onTouchExitBtn(ge::Widget* sender, ge::TouchPhase phase);
    void onPayResult(int result);

    void onEnter() override;
    void onExit() override;
    bool onBackKey() override;

  private:
    void build(int type);
    void showStartDialogs(bool visible);

    int m_type = kGoldGift;
};
