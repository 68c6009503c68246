#pragma once
// ShopUI: the gold shop. Four gold offers bought through the host's store (products 0
// to 3; the host bridge credits what was bought) and a free-gold video (500 gold).
// After a purchase attempt, whatever its result, the shop closes unless its opener
// cleared the close-after-purchase flag (the map and the booster purchase window do).

#include "app/popup_window.h"

class ShopUI : public PopupWindow {
  public:
    static constexpr int kOffers = 5;
    static constexpr int kVideoTag = 4;
    static constexpr int kVideoPlacement = 2;
    static constexpr int kVideoGold = 500;
    static constexpr int kVideoGoldSource = 4;
    static constexpr const char* kLayout = "UI/ShopUI.json";
    static constexpr const char* kLayoutMin = "UI/ShopUI_Min.json";
    static constexpr const char* kName = "ShopUI";

    /// The shop; the argument has no effect.
    static ShopUI* createBuy(bool unused);

    void setCloseAfterPurchase(bool on) { m_closeAfterPurchase = on; }
    bool closesAfterPurchase() const { return m_closeAfterPurchase; }
    int goldWhenOpened() const { return m_goldWhenOpened; }
    /// The offer button of tag 0..4 (4 is the video).
    ge::Widget* offerButton(int tag) const;

    /// The video offer is bright and touchable while a video can be shown.
    void updateVideoItem();
    void onTouchBuy(ge::Widget* sender, ge::TouchPhase phase);
    /// The answers, while the shop is open.
    void onPayResult(int result);
    void onVideoResult(int result);

    void onEnter() override;
    void onExit() override;

  private:
    void build();
    void initGoldItems();
    void buy(int tag);

    bool m_closeAfterPurchase = true;
    int m_goldWhenOpened = 0;
    ge::Element* m_scroll = nullptr;
    ge::Widget* m_videoBtn = nullptr;
};
