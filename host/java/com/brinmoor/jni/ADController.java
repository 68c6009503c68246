package com.brinmoor.jni;

import com.hexbrew.host.StandInHost;

/**
 * The advert side of the host: one analytics method the game calls, and the natives
 * through which the advert and store services answer.
 */
public final class ADController {
    private ADController() {}

    public static void jniStatisticalEvent(int event) { StandInHost.get().call("jniStatisticalEvent", event); }

    public static native void jniPayCallback(int result);
    public static native void jniVideoCallback(int result);
    public static native void jniShareCallback(int result);
    public static native boolean JCCanShowBanner();
    public static native void JCVideoLoad(int available);
}
