#pragma once
// MagicSchool: the school that brews the three magic potions (0 red, 1 yellow, 2 blue)
// from the bubbles caught in the levels.
//
// One row per potion: its stock ("n/1"), its brew button and an info button that opens
// the potion panel (MagicExplain). A brew takes the potion's bubbles and real time (the
// device clock, so brewing goes on while the game is closed); while it runs the making
// panel over the potion shows the time left, a progress bar and the button that
// finishes it at once for gold. One potion brews at a time and only while none of that
// kind is in stock. A potion in stock turns its button into "use": the school closes
// and the level-start dialog of the map's level opens.
//
// Leaving the school right after level 35 was unlocked introduces it once, then opens
// the level-start dialog.

#include <array>

#include "app/popup_window.h"

class MapUI;

class MagicSchool : public PopupWindow {
  public:
    static constexpr const char* kName = "MAGIC_SCHOOL_NAME";
    static constexpr const char* kLayout = "UI/MagicSchool.json";
    static constexpr const char* kLayoutMin = "UI/MagicSchool_Min.json";
    static constexpr const char* kInStockPicture = "UI/MagicUI/magicUI(6).png";
    static constexpr const char* kTooFewPicture = "UI/MagicUI/magicUI(38).png";
    static constexpr const char* kFastPicture = "UI/MagicUI/magicUI(23).png";
    static constexpr int kShopZ = 20;
    static constexpr int kPotions = 3;

    static MagicSchool* create();

    /// Every 0.1 s: buttons and stock labels, the completion check, the making panel.
    void updateMagic(float dt);
    /// The making panel over the brewing potion, with its price.
    void updateSpeedUpMoney();
    /// The potion panel started a brew: its end and length, the making panel, the
    /// bubble counters.
    void updateMagicShen(float endTime, float brewTime);

    void onTouchMakeBtn(ge::Widget* sender, ge::TouchPhase phase);
    void onTouchInfoBtn(ge::Widget* sender, ge::TouchPhase phase);
    void onTouchFastBtn(ge::Widget* sender, ge::TouchPhase phase);
    void onTouchExitBtn(ge::Widget* sender, ge::TouchPhase phase);

    ge::Widget* makeButton(int potion) const;
    ge::Widget* infoButton(int potion) const;
    ge::Widget* fastButton() const { return m_fastBtn; }
    ge::Element* makingPanel() const { return m_making; }
    float endTime() const { return m_endTime; }
    float brewTime() const { return m_brewTime; }

    void onEnter() override;
    void onExit() override;

  private:
    void build();
    ge::Element* item(int potion) const;
    void makeAction(int potion);
    void fastAction();
    void openExplain(int potion);
    void goLevel();
    void redrawCounters();
    void redrawStock();
    void readBrew();
    MapUI* map() const;
    /// The press look of every school button (scale 0.85 while held).
    bool pressLook(ge::Widget* sender, ge::TouchPhase phase);

    float m_endTime = 0;
    float m_brewTime = 0;
    bool m_showWinHeld = false;
    std::array<std::string, kPotions> m_makePicture;  // the layout's own look of each button
    ge::Element* m_making = nullptr;
    ge::Widget* m_fastBtn = nullptr;
};
