#pragma once
// The single native end of the host bridge (adverts, purchases, analytics).
//
// Until the host bridge is wired up, every call is recorded as one line of text,
// "Name(arg, arg, ...)", in call order, so tests can see what the game reported.

#include <functional>
#include <string>
#include <vector>

/// What a purchase or reward gave: an item type (0..5) or 6 for gold, and how many.
struct Prop_Info {
    int type = 0;
    int count = 0;
};

class PlatformManager {
  public:
    /// The singleton, created on first use.
    static PlatformManager* GetInstance();
    /// Destroys the singleton (application end).
    static void deleteInstance();

    // Application events and windows (recorded only, until the bridge exists) ----------
    void closeBanner();
    void enterBackground();
    void enterForeground();
    /// Shows the exit dialog on the running scene (tag 101010) unless one is there.
    void ExitGame();
    /// The purchase and video message window: opens one on the running scene when none
    /// is open; with `finish` it shows the message of `kind` (1 purchase succeeded,
    /// 2 failed, 3 video not available), closes after `delay` seconds and is forgotten.
    void ShowMsgUI(int kind, bool finish, float delay);

    // Analytics ------------------------------------------------------------------------
    void StatisticsLevelUser(int highestUnlockedLevel);
    void StatisticsBuyItem(int type, int count, double value);
    void StatisticsUseItem(int type, int count, double value);
    /// `source` is not sent to the host.
    void StatisticsBonusItem(int type, int count, double value, int source);
    void StatisticsPayGold(double money, int gold);
    void StatisticsBonusGold(double gold, int source);
    /// Reports the payer class and the payment total.
    void StatisticsPaymentAmount();

    // Level results, adverts and purchases ------------------------------------------------
    //
    // Until the host bridge exists these answer as a desktop host would: a rewarded
    // video plays for two seconds and succeeds, a video load succeeds on the next tick, a
    // purchase succeeds on the next tick. Answers never arrive inside the call.

    /// Result callback of a purchase or video: (product or placement, result); result 2
    /// is success, 1 failure or cancel.
    using ResultCallback = std::function<void(int, int)>;

    /// `kind`: 0 a level starts, 1 won, 2 lost. A start counts one more level for the
    /// double-gold and revive video offers.
    void StatisticsLevel(int kind, int level);
    void showInterstitial(int unused = 0);
    /// Starts purchase `product`; `callback` gets (product, result).
    void pay(int product, ResultCallback callback);
    /// The host's purchase answer: hands it to the stored callback and forgets it.
    void PayCallback(int result);
    /// Shows rewarded video `placement` unless a video callback is pending.
    void showVideo(int placement, ResultCallback callback);
    /// The host's video answer: anything but 2 is 1; the video is used up and the
    /// placement's offer counter restarts.
    void VideoCallback(int result);
    /// Asks for a video to be loaded unless a video callback is pending; `callback` gets
    /// (16, result).
    void loadVideo(ResultCallback callback);
    /// The host's load answer: 2 stays 2, anything else is 1.
    void loadVideoCallback(int result);
    /// Drops a pending video or load callback (windows call it when they close).
    void releaseVideoCallback();
    bool hasVideoCallback() const { return static_cast<bool>(m_videoCallback); }

    /// The host reports whether a rewarded video is loaded.
    void setVideoReady(bool ready) { m_videoReady = ready; }
    bool getIsVideo() const { return m_videoReady; }
    /// A video is loaded and enough levels were started since the last one of the kind.
    bool canDoubleGoldVideo() const { return m_videoReady && m_doubleGoldVideoNum >= m_doubleGoldVideoLimit; }
    bool isReviveVideo() const { return m_videoReady && m_reviveVideoNum >= m_reviveVideoLimit; }
    int getDoubleGoldVideoNum() const { return m_doubleGoldVideoNum; }
    void setDoubleGoldVideoNum(int n);
    int getReviveVideoNum() const { return m_reviveVideoNum; }
    void setReviveVideoNum(int n) { m_reviveVideoNum = n; }

    /// Shows the reward note for `props` on the running scene (tag 101011; recorded as
    /// "showPropInfoUI(type x count, ...)").
    void showPropInfoUI(const std::vector<Prop_Info>& props);
    void setIsPropGift(bool wanted);
    bool getIsPropGiftWanted() const { return m_propGift; }

    // Recording ------------------------------------------------------------------------
    const std::vector<std::string>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

  private:
    PlatformManager() = default;
    void record(std::string line);

    std::vector<std::string> m_calls;

    int m_product = -1;
    int m_videoPlacement = -1;
    bool m_videoReady = false;
    int m_doubleGoldVideoNum = 3;
    int m_doubleGoldVideoLimit = 3;
    int m_reviveVideoNum = 3;
    int m_reviveVideoLimit = 3;
    bool m_propGift = false;
    ResultCallback m_payCallback;
    ResultCallback m_videoCallback;
};
