#pragma once
// HeartUI: the hearts window on the map. Three offers bought with gold (1 heart for
// 500, 5 for 2500, 10 for 5000; not capped by the maximum) and a free heart for a
// rewarded video. Too little gold opens the gold shop over the map and the window
// stays; a purchase closes it at once and plays the heart fly on the map.

#include "app/popup_window.h"

class MapUI;

class HeartUI : public PopupWindow {
  public:
    static constexpr int kOffers = 4;
    static constexpr int kVideoTag = 3;
    static constexpr int kVideoPlacement = 4;
    static constexpr int kShopZ = 20;
    static constexpr const char* kLayout = "UI/HeartUI.json";
    static constexpr const char* kLayoutMin = "UI/HeartUI_Min.json";
    static constexpr const char* kName = "HeartUI";

    /// The hearts window; the argument has no effect. It belongs on the map.
    static HeartUI* CreateLife(bool unused);

    /// The offer button of tag 0..3 (3 is the video).
    ge::Widget* offerButton(int tag) const;
    void updateVideoItem();
    void onTouchBuy(ge::Widget* sender, ge::TouchPhase phase);
    /// Buys offer 0..3: the shop when the gold is short, else the hearts, the fly and
    /// the window's removal.
    void BuyHeart(int offer);

    void onEnter() override;
    void onExit() override;

  private:
    void build();
    MapUI* map() const;

    ge::Element* m_scroll = nullptr;
    ge::Widget* m_videoBtn = nullptr;
};
