#pragma once
// MagicExplain: the panel of one potion: what it does, the bubbles it needs and how
// many are collected, and one button that brews it, uses it (the level-start dialog of
// the map's level) or, while it brews, shows the time left with a button that finishes
// it at once for gold. It opens over the school, the map or the level-start dialog.

#include "app/popup_window.h"

class MagicExplain : public PopupWindow {
  public:
    static constexpr const char* kName = "MagicExplain";
    static constexpr const char* kLayout = "UI/MagicSchoolMake.json";
    static constexpr const char* kLayoutMin = "UI/MagicSchoolMake_Min.json";
    static constexpr const char* kInStockPicture = "UI//MagicUI/magicUI(6).png";
    static constexpr const char* kBrewPicture = "UI//MagicUI/magicUI(8).png";
    static constexpr int kShopZ = 20;

    /// The panel of potion 0 (red), 1 (yellow) or 2 (blue); other values give red.
    static MagicExplain* CreateExplain(int potion);

    int potion() const { return m_potion; }
    bool isBought() const { return m_bought; }
    ge::Widget* produceButton() const;
    ge::Widget* speedUpButton() const;

    /// Every 0.1 s: the making panel while this potion brews, the brew button otherwise;
    /// a panel that finished a brew with gold tells the level-start dialog and closes.
    void updateMagic(float dt);
    void onTouchProduceBtn(ge::Widget* sender, ge::TouchPhase phase);
    void onTouchSpeedUpBtn(ge::Widget* sender, ge::TouchPhase phase);
    /// Finishes this potion's brew for gold (`addSpeed`).
    void addSpeed();

    void onEnter() override;
    void onIn() override;

  private:
    void build(int potion);
    void produce();
    void goLevel();
    void startBrew();

    int m_potion = 0;
    bool m_bought = false;
    bool m_closing = false;
};
