#pragma once
// LaudUI: the rating prompt on the map. "RateBtn" opens the host's rating page and the
// prompt closes when the player rated; "ExitBtn" closes it and starts the prompt's
// level-start count again from 0.

#include "app/popup_window.h"

class LaudUI : public PopupWindow {
  public:
    static constexpr int kTag = 10;
    static constexpr const char* kLayout = "UI/RateUI.json";
    static constexpr const char* kLayoutMin = "UI/RateUI_Min.json";

    static LaudUI* create();

    void onTouchRateBtn(ge::Widget* sender, ge::TouchPhase phase);
    void onTouchExitBtn(ge::Widget* sender, ge::TouchPhase phase);
    /// The answer of the rating page: 2 rated (the prompt closes), anything else stays.
    void onLaudResult(int result);

    void onEnter() override;
    /// The back key acts as "ExitBtn".
    bool onBackKey() override;

  private:
    void closeUnrated();
    bool m_built = false;
};
