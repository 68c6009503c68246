#pragma once
// PlatformManager: the single native end of the host bridge (adverts, purchases, rating,
// sharing, analytics), and the counters and limits that decide when an advert or a video
// offer may be shown.
//
// The game calls its operations; it calls the host through the PlatformHost installed
// with setHost (JNI in the shared library, a scripted host on the desktop and in tests),
// and the host's answers come back through platform/host_callbacks.h, which runs them
// here on the main thread. At most one purchase, one video (or video load) and one
// rating or sharing request is in flight.
//
// Every operation the game asks for is also recorded as one line of text,
// "Name(arg, arg, ...)", in call order (the last few thousand), so tests and tools can
// see what the game reported whatever the host does with it.
//
// The definitions are split by topic:
//   platform_manager.cpp           lifetime, host, recording, banner, windows on the
//                                  scene
//   platform_manager_ads.cpp       interstitial, counters, offers, remote
//                                  configuration
//   platform_manager_pay.cpp       purchases, crediting, payer class
//   platform_manager_video.cpp     rewarded videos, rating and sharing, application
//                                  events
//   platform_manager_stats.cpp     analytics

#include <functional>
#include <string>
#include <vector>

#include "engine/core/shared.h"
#include "platform/platform_host.h"

namespace ge {
class Element;
}

/// What a purchase or reward gave: an item type (0..5) or 6 for gold, and how many.
struct Prop_Info {
    int type = 0;
    int count = 0;
};

class PlatformManager {
  public:
    /// The singleton, created on first use.
    static PlatformManager* GetInstance();
    /// The singleton when there is one; never creates it (for answers that may arrive
    /// after the game ended).
    static PlatformManager* existingInstance();
    /// Destroys the singleton (application end).
    static void deleteInstance();

    /// The host every call goes to (not owned; it must stay alive until replaced). With
    /// no host (tests) every call is taken and nothing ever answers.
    static void setHost(PlatformHost* host);
    static PlatformHost* host();

    /// Result callback of a purchase or video: (product or placement, result); result 2
    /// is success, 1 failure or cancel.
    using ResultCallback = std::function<void(int, int)>;
    /// Result callback of a rating or sharing request: 2 done, 1 not.
    using DoneCallback = std::function<void(int)>;

    // Banner --------------------------------------------------------------------------
    /// Banner wanted; asks the host to show it.
    void showBanner();
    /// Banner not wanted; asks the host to hide it.
    void closeBanner();
    /// Shows it when wanted, hides it otherwise (the host asks for this).
    void updateBanner();
    bool canShowBanner() const { return m_bannerWanted; }
    bool getIsBanner() const { return m_bannerWanted; }
    void setIsBanner(bool wanted);
    /// canShowBanner() for any thread (the JNI callback answers from the host's thread).
    static bool bannerWantedNow();

    // Interstitial ----------------------------------------------------------------------
    /// Shows an interstitial when the current level is at least the interstitial level
    /// limit and enough levels were started since the last one; the argument is unused.
    void showInterstitial(int unused = 0);

    // Purchases -------------------------------------------------------------------------
    /// Starts purchase `product`: opens the message window and asks the host; `callback`
    /// gets (product, result). A new purchase replaces the callback of one in flight.
    void pay(int product, ResultCallback callback);
    /// The host's purchase answer. A success credits the product (even with no callback
    /// stored), then calls the callback, then shows the success message; any other result
    /// is a failure: failure message, then the callback with 1. The purchase is over.
    void PayCallback(int result);
    /// Credits `product` as the product table says, adds its price to the payment total
    /// and shows what it gave. A product outside 0..6 gives nothing and records 0.
    void getPayInfo(int product);
    /// Payer class sent with the payment total: 0 or 1 (by gold) for a total of 0 or
    /// less, then 2 up to 1.99, 3 up to 9.99, 4 above.
    static int payerClass(double total, int gold);
    int getProduct() const { return m_product; }
    int getPayState() const { return m_payState; }
    void setPayState(int state) { m_payState = state; }

    // Rewarded videos -----------------------------------------------------------------------
    /// Shows rewarded video `placement`; refused (the caller hears 1) while a video
    /// callback is pending.
    void showVideo(int placement, ResultCallback callback);
    /// The host's video answer: anything but 2 is 1 (after the "not available" message);
    /// the callback hears it, the video is used up and the placement's counter restarts.
    /// Without a callback nothing happens.
    void VideoCallback(int result);
    /// Asks the host to load a video unless a video callback is pending; `callback` gets
    /// (16, result).
    void loadVideo(ResultCallback callback);
    /// The host's load answer: 2 stays 2, anything else is 1.
    void loadVideoCallback(int result);
    /// Drops a pending video or load callback (windows call it when they close).
    void releaseVideoCallback();
    bool hasVideoCallback() const { return static_cast<bool>(m_videoCallback); }
    int getVideoPlacement() const { return m_videoPlacement; }
    int getVideoState() const { return m_videoState; }
    void setVideoState(int state) { m_videoState = state; }

    /// The host reports whether a rewarded video is loaded.
    void setVideoReady(bool ready) { m_videoReady = ready; }
    bool getIsVideo() const { return m_videoReady; }

    // Rating and sharing ----------------------------------------------------------------
    /// Opens the rating page; back in the foreground after 10 s or more the game counts
    /// as rated and `callback` hears 2, sooner it hears 1.
    void laud(DoneCallback callback);
    /// Asks the host to share; `callback` hears 2 when the host reports a share.
    void shareGame(DoneCallback callback);
    void ShareCallback(int result);
    bool getGotoLaud() const { return m_gotoLaud; }
    void setGotoLaud(bool going) { m_gotoLaud = going; }

    // Offers ----------------------------------------------------------------------------
    /// A video is loaded and enough levels were started since the last one of the kind.
    bool canShowVideo() const { return m_videoReady && m_videoNum >= m_videoLimit; }
    bool canHeartVideo() const { return m_videoReady && m_heartVideoNum >= m_heartVideoLimit; }
    bool canDoubleGoldVideo() const { return m_videoReady && m_doubleGoldVideoNum >= m_doubleGoldVideoLimit; }
    bool isReviveVideo() const { return m_videoReady && m_reviveVideoNum >= m_reviveVideoLimit; }
    /// Not rated yet, enough level starts and a high enough unlocked level.
    bool canShowLaud() const;
    /// A level was lost since the pre-level booster tip was last shown.
    bool canTipPreGameItem() const { return m_preGameItemTipNum > 0; }
    /// A video is loaded and the daily booster video offer is open (DataManager's offer
    /// index).
    bool canInGameItemVideo() const;
    bool canPreGameItemVideo() const;

    /// The level-start dialog asks the map to show the booster gift.
    void setIsPropGift(bool wanted);
    bool getIsPropGift() const { return m_propGift; }
    bool getIsPropGiftWanted() const { return m_propGift; }

    // Counters and limits ---------------------------------------------------------------
    int getLaudLimit() const { return m_laudLimit; }
    void setLaudLimit(int n) { m_laudLimit = n; }
    int getLaudLevelLimit() const { return m_laudLevelLimit; }
    void setLaudLevelLimit(int n) { m_laudLevelLimit = n; }
    int getPreGameItemTipNum() const { return m_preGameItemTipNum; }
    void setPreGameItemTipNum(int n) { m_preGameItemTipNum = n; }
    int getLaudNum() const { return m_laudNum; }
    void setLaudNum(int n) { m_laudNum = n; }
    int getVideoNum() const { return m_videoNum; }
    void setVideoNum(int n) { m_videoNum = n; }
    int getDoubleGoldVideoNum() const { return m_doubleGoldVideoNum; }
    void setDoubleGoldVideoNum(int n);
    int getDoubleGoldVideoLimit() const { return m_doubleGoldVideoLimit; }
    void setDoubleGoldVideoLimit(int n) { m_doubleGoldVideoLimit = n; }
    int getHeartVideoNum() const { return m_heartVideoNum; }
    void setHeartVideoNum(int n) { m_heartVideoNum = n; }
    int getHeartVideoLimit() const { return m_heartVideoLimit; }
    void setHeartVideoLimit(int n) { m_heartVideoLimit = n; }
    int getReviveVideoNum() const { return m_reviveVideoNum; }
    void setReviveVideoNum(int n) { m_reviveVideoNum = n; }
    int getVideoLimit() const { return m_videoLimit; }
    void setVideoLimit(int n) { m_videoLimit = n; }
    int getReviveVideoLimit() const { return m_reviveVideoLimit; }
    void setReviveVideoLimit(int n) { m_reviveVideoLimit = n; }
    int getIadNum() const { return m_iadNum; }
    void setIadNum(int n) { m_iadNum = n; }
    int getIadLimit() const { return m_iadLimit; }
    void setIadLimit(int n) { m_iadLimit = n; }
    int getIadLevelLimit() const { return m_iadLevelLimit; }
    void setIadLevelLimit(int n) { m_iadLevelLimit = n; }

    /// a: interstitial level limit, b: interstitial limit, c: revive video limit, d: video
    /// limit. A negative value keeps the current one; nothing is stored.
    void RemoteConfig(int a, int b, int c, int d);

    // Application events ----------------------------------------------------------------
    /// Records when the app went to the background.
    void enterBackground();
    /// Back from the background: completes a rating request (see laud).
    void enterForeground();
    long getBackgroundTime() const { return m_backgroundTime; }

    // Windows on the running scene ------------------------------------------------------
    /// The purchase/video message window: opened when none is open; with `finish` it
    /// shows the message of `kind` (1 purchase succeeded, 2 purchase failed, 3 video not
    /// available), closes itself after `delay` seconds and is forgotten.
    void ShowMsgUI(int kind, bool finish, float delay);
    /// Shows the reward note for `props` on the running scene (tag 101011, reusing one
    /// there; nothing for an empty list).
    void showPropInfoUI(const std::vector<Prop_Info>& props);
    /// Shows the exit dialog on the running scene (tag 101010) unless one is there.
    void ExitGame();
    /// A burst of coins over the running scene (gold won by a video during a level).
    void showGoldParticle();
    /// The message window in use, if any (forgotten when it leaves the scene).
    ge::Element* messageWindow() const { return m_msgWindow.get(); }

    // Analytics -------------------------------------------------------------------------
    /// `kind`: 0 a level starts (every offer counter counts one more), 1 won, 2 lost (the
    /// pre-level tip counts one more).
    void StatisticsLevel(int kind, int level);
    void StatisticsBuyItem(int type, int count, double value);
    void StatisticsUseItem(int type, int count, double value);
    void StatisticsPayItem(int type, int count, double value);
    /// `source` is not sent to the host.
    void StatisticsBonusItem(int type, int count, double value, int source);
    void StatisticsPayGold(double money, int gold);
    void StatisticsBonusGold(double gold, int source);
    void StatisticsEvent(int event);
    void StatisticalEvent(int event);
    void StatisticsLevelUser(int highestUnlockedLevel);
    /// Reports the payer class and the payment total.
    void StatisticsPaymentAmount();

    // Recording -------------------------------------------------------------------------
    const std::vector<std::string>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

  private:
    PlatformManager();
    ~PlatformManager();
    void record(std::string line);
    /// Calls the host; false when there is a host and it could not take the call.
    bool callHost(HostMethod method, const HostArgs& args = {});
    /// Resets the counter of the video placement that just ended.
    void resetPlacementCounter(int placement);

    std::vector<std::string> m_calls;

    int m_product = -1;
    long m_backgroundTime = 0;
    ge::Weak<ge::Element> m_msgWindow;
    int m_videoPlacement = -1;
    bool m_videoReady = false;
    int m_laudLimit = 8;
    int m_laudLevelLimit = 11;
    int m_preGameItemTipNum = 0;
    int m_laudNum = 0;
    int m_videoNum = 3;
    int m_doubleGoldVideoNum = 3;
    int m_doubleGoldVideoLimit = 3;
    int m_heartVideoNum = 3;
    int m_heartVideoLimit = 3;
    int m_reviveVideoNum = 3;
    int m_videoLimit = 3;
    int m_reviveVideoLimit = 3;
    int m_iadNum = 0;
    int m_iadLimit = 2;
    int m_iadLevelLimit = 5;
    bool m_gotoLaud = false;
    bool m_bannerWanted = false;
    int m_payState = -1;
    int m_videoState = -1;
    bool m_propGift = false;
    ResultCallback m_payCallback;
    ResultCallback m_videoCallback;
    DoneCallback m_laudCallback;

    // Each request gets a serial, so that an answer queued for an earlier request (one
    // replaced or released since) is not delivered to a later one.
    unsigned m_paySerial = 0;
    unsigned m_videoSerial = 0;
};
