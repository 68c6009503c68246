#pragma once
// PauseUI: the pause window of a level (the settings panel's exit button, or the back
// key). While it is open everything of the level stands still: every timer, per-frame
// update and running action of the stage is paused when the window enters, except the
// window's own, and handed back when a button closes it. "ResumeBtn" continues where
// the level stood; "ExitBtn" gives the level up (the lose screen) and unpauses it.
// Its buttons act at once, without waiting for the window to have appeared.

#include "app/popup_window.h"
#include "engine/app/app.h"

class PauseUI : public PopupWindow {
  public:
    static constexpr int kZOrder = 130;
    static constexpr const char* kLayout = "UI/PauseUI.json";
    static constexpr const char* kName = "PauseUI";

    static PauseUI* create();

    void onTouchResumeBtn(ge::Widget* sender, ge::TouchPhase phase);
    void onTouchExitBtn(ge::Widget* sender, ge::TouchPhase phase);

    void onEnter() override;
    /// Leaving the stage by any way (a scene switch) unpauses what the window paused.
    void onExit() override;
    /// The back key resumes the level.
    bool onBackKey() override;

    /// The stage is paused by this window.
    bool holdsPause() const { return m_holding; }

  private:
    void build();
    void resumeGame();

    ge::PauseToken m_paused;
    bool m_holding = false;
};
