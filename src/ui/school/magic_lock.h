#pragma once
// MagicLock: the notice the magic button shows while the school is still locked (it
// opens with level 35). Both buttons close it.

#include "app/popup_window.h"

class MagicLock : public PopupWindow {
  public:
    static constexpr const char* kLayout = "UI/LockedMagicSchool.json";
    static constexpr const char* kLayoutMin = "UI/LockedMagicSchool_Min.json";

    static MagicLock* create();

    void onEnter() override;
    void onExit() override;

  private:
    void build();
    bool m_showWinHeld = false;
};
