#pragma once
// PayMessageUI: the message window of a purchase or a video. It opens with a turning
// spinner while the host works and, once the answer is known, shows the message of its
// kind (1 purchase succeeded, 2 purchase failed, 3 video not available) and closes
// after a delay. One window at a time: the host bridge keeps it until the answer.

#include "app/popup_window.h"

class PayMessageUI : public PopupWindow {
  public:
    static constexpr int kTag = 101012;
    static constexpr const char* kLayout = "UI/PayMessageUI.json";
    /// Seconds per turn of the spinner.
    static constexpr float kSpinSeconds = 2.0f;

    static PayMessageUI* create();
    /// PlatformManager::ShowMsgUI: opens a window on the running stage when none is
    /// open; with `finish` it shows the message of `kind`, closes after `delay` seconds
    /// and is forgotten (the next call opens a new one).
    static void show(int kind, bool finish, float delay);
    /// The window `show` keeps (null when none, or when it has left the stage).
    static PayMessageUI* current();

    /// With `finish`: the message of `kind` and, `delay` seconds later, closing.
    void updateInfo(int kind, bool finish, float delay);
    int kindShown() const { return m_kind; }

    void onExit() override;
    /// A purchase in progress cannot be cancelled: the key is swallowed.
    bool onBackKey() override { return true; }

  private:
    void build();
    int m_kind = 0;
};
