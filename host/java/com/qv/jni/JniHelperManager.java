package com.qv.jni;

import com.hexbrew.host.StandInHost;

/**
 * The host class the game calls for adverts, purchases, rating, sharing and analytics,
 * with the natives through which the host answers. The game finds these static methods
 * by name and signature; this stand-in passes every call to {@link StandInHost}.
 */
public final class JniHelperManager {
    private JniHelperManager() {}

    public static void CJ_ShowBanner() { StandInHost.get().call("CJ_ShowBanner"); }
    public static void CJ_HideBanner() { StandInHost.get().call("CJ_HideBanner"); }
    public static void CJ_ShowInterstitial() { StandInHost.get().call("CJ_ShowInterstitial"); }
    public static void CJ_OnPay(int product) { StandInHost.get().call("CJ_OnPay", product); }
    public static void CJ_ShowVideo(int placement) { StandInHost.get().call("CJ_ShowVideo", placement); }
    public static void CJ_LoadVideo() { StandInHost.get().call("CJ_LoadVideo"); }
    public static void CJ_RateGame() { StandInHost.get().call("CJ_RateGame"); }
    public static void CJ_ShareGame() { StandInHost.get().call("CJ_ShareGame"); }
    public static void CJ_StatisticsLevel(int kind, int level) { StandInHost.get().call("CJ_StatisticsLevel", kind, level); }
    public static void CJ_StatisticsBuyItem(int type, int count, double value) {
        StandInHost.get().call("CJ_StatisticsBuyItem", type, count, value);
    }
    public static void CJ_StatisticsUseItem(int type, int count, double value) {
        StandInHost.get().call("CJ_StatisticsUseItem", type, count, value);
    }
    public static void CJ_StatisticsPayItem(int type, int count, double value) {
        StandInHost.get().call("CJ_StatisticsPayItem", type, count, value);
    }
    public static void CJ_StatisticsBonusItem(int type, int count, double value) {
        StandInHost.get().call("CJ_StatisticsBonusItem", type, count, value);
    }
    public static void CJ_StatisticsPayGold(double money, int gold) { StandInHost.get().call("CJ_StatisticsPayGold", money, gold); }
    public static void CJ_StatisticsBonusGold(double gold, int source) {
        StandInHost.get().call("CJ_StatisticsBonusGold", gold, source);
    }
    public static void CJ_StatisticsEvent(int event) { StandInHost.get().call("CJ_StatisticsEvent", event); }
    public static void CJ_StatisticsLevelUser(int level) { StandInHost.get().call("CJ_StatisticsLevelUser", level); }
    public static void CJ_StatisticsPayUser(int payer, double total) { StandInHost.get().call("CJ_StatisticsPayUser", payer, total); }

    public static native void JCUpdateBanner();
    public static native void JCUpdateVideo(int available);
    public static native void JCVideoCallback(int result);
    public static native void JCLoadVideoCallback(int result);
    public static native void JCPayCallback(int result);
    public static native void JCRemoteConfig(int interstitialLevel, int interstitials, int reviveVideos, int videos);
}
