#pragma once
// OnLineUI: the online reward window, on the map or over a level. Four rows, one per
// reward step; the row of the current step shows the countdown and its button lights up
// when the countdown has run out. Taking it moves the cycle to the next step, opens the
// reward popup (GetPropsUI) and removes the window at once. Rows of steps already taken
// show their disabled picture. While the window is open no other online reward popup
// opens over it.
//
// The countdown itself runs on the map or the level screen (DataManager::getItemTime);
// the window only watches it.

#include <array>

#include "app/popup_window.h"

class OnLineUI : public PopupWindow {
  public:
    static constexpr int kZOrder = 155;
    static constexpr int kRows = 4;
    static constexpr const char* kLayout = "UI/OnLineUI.json";
    static constexpr const char* kTakenPicture = "UI/SigninUI/onlineUI(1).png";

    static OnLineUI* create();
    /// Marks the window as opened by the level screen (it behaves as the map's).
    void setGame() { m_inGame = true; }
    bool isInGame() const { return m_inGame; }

    /// Row i (step i + 1): the label and the lit button for the current step, the
    /// disabled picture for steps already taken.
    void updateOnlineProp(int row);
    void updateOnlineProps();
    /// Takes the current step's reward (only when its countdown has run out).
    void GetProps();
    void onTouchGetBtn(ge::Widget* sender, ge::TouchPhase phase);

    int currentStep() const { return m_step; }
    ge::Widget* getButton(int row) const;

    void onOutCallback() override;
    void onExit() override;
    void update(float dt) override;

  private:
    void build();
    ge::Element* row(int i) const;
    void wobble(ge::Element* button);

    int m_step = 0;
    bool m_counting = false;
    bool m_inGame = false;
    bool m_showWinHeld = false;
    ge::Element* m_timeLabel = nullptr;
};
