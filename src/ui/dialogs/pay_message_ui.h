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
    /// A new window on the running stage, appearing (null without a stage). The host
    /// bridge opens it and keeps it until the answer (PlatformManager::ShowMsgUI).
    static PayMessageUI* open();

    /// With `finish`: the message of `kind` and, `delay` seconds later, closing.
    void updateInfo(int kind, bool finish, float delay);
    int kindShown() const { return m_kind; }

    /// A purchase in progress cannot be cancelled: the key is swallowed.
    bool onBackKey() override { return true; }

  private:
    void build();
    int m_kind = 0;
};
