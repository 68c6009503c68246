#pragma once
// ExitGameUI: the exit dialog the back key opens on the title and the map. "QuitBtn"
// ends the game, "KeepBtn" (or the back key again) closes the dialog. Opening it saves
// the progress. The screen below keeps running; the dialog only blocks its touches.

#include "app/popup_window.h"

class ExitGameUI : public PopupWindow {
  public:
    static constexpr int kTag = 101010;
    static constexpr const char* kLayout = "UI/ExitGameUI.json";
    static constexpr const char* kLayoutMin = "UI/ExitGameUI_Min.json";

    static ExitGameUI* create();
    /// Adds a dialog to the running stage (tag and z-order 101010) unless one is there.
    static void showOnRunningStage();

    void onTouchQuitBtn(ge::Widget* sender, ge::TouchPhase phase);
    void onResumeGame(ge::Widget* sender, ge::TouchPhase phase);

    void onEnter() override;
    /// The back key keeps the game, as "KeepBtn" does.
    bool onBackKey() override;

  private:
    void build();
    bool m_built = false;
};
