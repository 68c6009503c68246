#pragma once
// GameReviveUI: the revive offer shown when a level's shots run out.
//
// A five-second countdown (per-frame dt) ends in a decline unless the buy button is
// pressed. With a revive potion (item 6) in stock the button uses one; without, it plays
// rewarded video 6 when one is offered, or sells product 5 (three potions). A pending
// video or purchase pauses the window, and with it the countdown. Accepting revives the
// level (GameUI::reviveGame), declining lets it end (GameUI::cancle_revive).
//
// Answers that arrive after the window closed touch nothing of it: a purchase still
// credits its three potions; a video callback is dropped when the window closes.

#include <string>

#include "app/popup_window.h"
#include "board/ball_data.h"

class GameUI;

class GameReviveUI : public PopupWindow {
public:
    static constexpr const char* kName = "GameReviveUI";
    static constexpr const char* kLayout = "UI/ReviveUI.json";
    static constexpr const char* kLayoutMin = "UI/ReviveUI_Min.json";
    /// Item type of the revive potion.
    static constexpr int kPotion = 6;
    /// Seconds the offer waits before it is declined.
    static constexpr float kCountdown = 5.0f;
    /// Rewarded video placement and purchase product of this window.
    static constexpr int kVideoPlacement = 6;
    static constexpr int kProduct = 5;
    /// Potions a purchase of product 5 gives.
    static constexpr int kBoughtPotions = 3;

    /// The offer for a level of `mode` at `progress` of `target`; `counts` are handed
    /// back to the level when declined.
    static GameReviveUI* createBuy(int mode, int progress, int target, BubbleNum counts);

    /// Pictures of the potion count, the info text and the buy button for the stock.
    void updateReviveInfo();
    /// true: uses one potion and revives the level; false: declines. Both close.
    void BuyProp(bool revive);
    void onTouchBuyBtn();
    void onTouchExitBtn();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    float countdownTime() const { return m_time; }
    int countdownDigit() const { return m_num; }
    bool isPressed() const { return m_pressed; }
    bool isClosed() const { return m_closed; }
    int mode() const { return m_mode; }
    int progress() const { return m_progress; }
    int target() const { return m_target; }

    /// "UI/ReviveUI/reviveNum(n).png", n within the shipped pictures 0..99.
    static std::string numberPicture(int n);

private:
    void build(int mode, int progress, int target, BubbleNum counts);
    void showDigit(int digit);
    void close();
    GameUI* level() const;

    int m_mode = 0;
    int m_progress = 0;
    int m_target = 0;
    BubbleNum m_counts;
    float m_time = 0;
    int m_num = 5;
    bool m_pressed = false;
    bool m_closed = false;
    bool m_videoPending = false;

    ge::Element* m_djs = nullptr;
    ge::Element* m_djs0 = nullptr;
    ge::Element* m_exitBtn = nullptr;
    ge::Element* m_buyBtn = nullptr;
    ge::Element* m_numPanel = nullptr;
    ge::Element* m_times = nullptr;
    ge::Element* m_fiveTimes = nullptr;
    ge::Element* m_info = nullptr;
};
