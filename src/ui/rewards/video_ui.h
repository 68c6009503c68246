#pragma once
// VideoUI: the free-gold offer of the map and the level-start dialogs: a rewarded video
// for 500 gold. A video that plays to the end pays even when the window has gone by
// then; the coin show needs the window's screen.

#include "app/popup_window.h"

class VideoUI : public PopupWindow {
  public:
    static constexpr int kTag = 1000;
    static constexpr int kZOrder = 1000;
    static constexpr const char* kLayout = "UI/VideoUI.json";
    static constexpr int kPlacement = 0;
    static constexpr int kGold = 500;

    static VideoUI* create();

    void onTouchWatchBtn(ge::Widget* sender, ge::TouchPhase phase);
    void onTouchExitBtn(ge::Widget* sender, ge::TouchPhase phase);
    /// The video's answer, for the window still open: 2 pays and closes at once,
    /// anything else closes.
    void onVideoResult(int result);

    void onEnter() override;

  private:
    bool m_built = false;
};
