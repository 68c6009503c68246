#pragma once
// SignUI: the daily sign-in window. Seven day buttons, bright up to today. When it has
// appeared and today's reward is still open, today is marked as taken (which grants the
// reward, DataManager::takeDailyReward) and the double-reward dialog opens over it.
// While the window is open no online reward pops up over it.

#include "app/popup_window.h"

class SignUI : public PopupWindow {
  public:
    static constexpr int kZOrder = 0;
    static constexpr int kDays = 7;
    static constexpr const char* kLayout = "UI/SignUI.json";

    /// The window for sign-in day `day` (1..7); the map adds it.
    static SignUI* createReward(int day);

    /// Day buttons "day_0".."day_6": bright up to the day shown.
    void UpdateDailySign();
    /// Takes the reward of `day` (state 2, the day's bit set and saved, the time stored).
    void GetProps(int day);

    int dayShown() const { return m_day; }

    void onOutCallback() override;
    void onExit() override;

  private:
    void build(int day);
    void releaseShowWin();

    int m_day = 1;
    bool m_showWinHeld = false;
};
