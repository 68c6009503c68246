#pragma once
// DoubleVideoUI: the day's sign-in reward with the offer to double it by watching a
// rewarded video.
//
// The day's reward itself is granted by the sign-in at the moment the day is marked as
// taken (so that a process killed in between loses nothing); this dialog grants only
// the second copy, when the video plays to the end. Closing it, by either button, shows
// the notice of what the day gave. The exit button appears once it is known whether a
// video can be shown, and at the latest kExitAfter seconds after the dialog appeared: a
// host that never answers the load must not keep the player here.

#include <vector>

#include "app/popup_window.h"
#include "platform/platform_manager.h"

class DoubleVideoUI : public PopupWindow {
  public:
    static constexpr int kZOrder = 155;
    static constexpr const char* kLayout = "UI/DoubleRewardUI.json";
    static constexpr int kPlacement = 16;
    /// Video states: 0 loading, 2 ready; other values are the bridge's failures.
    static constexpr int kLoading = 0;
    static constexpr int kReady = 2;
    /// Seconds after appearing by which the exit button shows whatever the load does.
    static constexpr float kExitAfter = 5.0f;

    static DoubleVideoUI* create();
    /// Rewards of day index 0..6 (day 1..7); empty for other indexes.
    static std::vector<Prop_Info> dailyRewardOf(int dayIndex);

    /// Shows the rewards of `dayIndex`. With `give` the reward counts as handed out:
    /// `doubled` grants the second copy, and the notice shows what the day gave. A
    /// dialog gives at most once.
    void initDailyReward(int dayIndex, bool doubled, bool give);
    /// Every 0.1 s: the loading bar and the exit button by the video state.
    void updateVideo(float dt);

    void onTouchWatchBtn(ge::Widget* sender, ge::TouchPhase phase);
    void onTouchExitBtn(ge::Widget* sender, ge::TouchPhase phase);
    /// The answer of the video, while the dialog is open.
    void onVideoResult(int result);

    int videoState() const { return m_videoState; }
    int dayIndex() const { return m_day; }
    bool hasGiven() const { return m_given; }

    void onOutCallback() override;
    void onIn() override;
    /// The back key acts as the exit button once it shows.
    bool onBackKey() override;

  private:
    void build();
    void onLoadResult(int result);

    int m_day = -1;
    int m_videoState = kLoading;
    bool m_given = false;
    bool m_closing = false;
    bool m_asked = false;  // a load or a video of ours waits for its answer
    ge::Element* m_exitBtn = nullptr;
    ge::Element* m_loaded = nullptr;
    ge::Element* m_loading = nullptr;
    ge::Element* m_bar = nullptr;
};
