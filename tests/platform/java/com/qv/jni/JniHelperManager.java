package com.qv.jni;

/**
 * A host that lacks most of what the game calls: two methods of the helper class, one of
 * them with the wrong signature, and no advert class at all.
 */
public final class JniHelperManager {
    private JniHelperManager() {}

    public static void CJ_ShowBanner() {}
    public static void CJ_OnPay(long product) {}
}
