#pragma once
// PropInfoUI: the passing notice of what a purchase or reward gave: up to five icons
// with their counts, centred in a row. It shows at once and fades away by itself
// ("inAni"); a new notice while one is showing replaces its content and starts the
// fade again.

#include <vector>

#include "app/popup_window.h"
#include "platform/platform_manager.h"

class PropInfoUI : public PopupWindow {
  public:
    static constexpr int kTag = 101011;
    static constexpr int kSlots = 5;
    static constexpr const char* kLayout = "UI/PropInfoUI.json";

    static PropInfoUI* create();
    /// Shows `props` on the running stage (tag and z-order 101011), reusing a notice
    /// that is there; an empty list shows nothing.
    static void show(const std::vector<Prop_Info>& props);
    /// Icon of an item type (0..5) or gold (6); "" for other types.
    static const char* iconOf(int type);

    /// Fills the slots (records past the fifth are not shown) and starts the fade.
    void updateInfo(const std::vector<Prop_Info>& props);

    /// A passing notice does not hold the back key.
    bool onBackKey() override { return false; }
};
