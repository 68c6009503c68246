/*
 * Ties each HostMethod to its Java class, name and JNI signature, and answers questions about a
 * call from that one table. Rows are found by the enumerator's value, so the table and the enum
 * must change together and in the same order. The signature serves both the JNI lookup and the
 * argument check.
 */
#include "platform/platform_host.h"

#include <cstring>

#include "engine/core/log.h"

namespace {

constexpr const char* kHelper = "com/qv/jni/JniHelperManager";
constexpr const char* kAds = "com/brinmoor/jni/ADController";

// Index = HostMethod. The names and signatures are the host's contract: an app's host
// classes declare exactly these static methods.
constexpr HostMethodInfo kHostMethods[kHostMethodCount] = {
    {kHelper, "CJ_ShowBanner", "()V"},
    {kHelper, "CJ_HideBanner", "()V"},
    {kHelper, "CJ_ShowInterstitial", "()V"},
    {kHelper, "CJ_OnPay", "(I)V"},
    {kHelper, "CJ_ShowVideo", "(I)V"},
    {kHelper, "CJ_LoadVideo", "()V"},
    {kHelper, "CJ_RateGame", "()V"},
    {kHelper, "CJ_ShareGame", "()V"},
    {kHelper, "CJ_StatisticsLevel", "(II)V"},
    {kHelper, "CJ_StatisticsBuyItem", "(IID)V"},
    {kHelper, "CJ_StatisticsUseItem", "(IID)V"},
    {kHelper, "CJ_StatisticsPayItem", "(IID)V"},
    {kHelper, "CJ_StatisticsBonusItem", "(IID)V"},
    {kHelper, "CJ_StatisticsPayGold", "(DI)V"},
    {kHelper, "CJ_StatisticsBonusGold", "(DI)V"},
    {kHelper, "CJ_StatisticsEvent", "(I)V"},
    {kHelper, "CJ_StatisticsLevelUser", "(I)V"},
    {kHelper, "CJ_StatisticsPayUser", "(ID)V"},
    {kAds, "jniStatisticalEvent", "(I)V"},
};

}  // namespace

const HostMethodInfo* hostMethodTable() { return kHostMethods; }

const HostMethodInfo& hostMethodInfo(HostMethod method) {
    return kHostMethods[static_cast<std::size_t>(method)];
}

bool argsMatch(HostMethod method, const HostArgs& args) {
    const char* sig = hostMethodInfo(method).signature;
    // Between "(" and ")": one letter per argument.
    const char* close = std::strchr(sig, ')');
    // For "(IID)V" the closing parenthesis is at index 4, giving 4 - 1 = 3 arguments; "()V" gives
    // 0. This relies on one-letter parameter types.
    const std::size_t count = static_cast<std::size_t>(close - sig - 1);
    if (args.size() != count) return false;
    for (std::size_t k = 0; k < count; ++k) {
        // D demands a double and any other letter an int; an int is not widened, so pass 1.0
        // rather than 1 for a D.
        if ((sig[k + 1] == 'D') != args[k].real) return false;
    }
    return true;
}

std::string describeHostCall(HostMethod method, const HostArgs& args) {
    std::string line = hostMethodInfo(method).name;
    line += '(';
    for (std::size_t k = 0; k < args.size(); ++k) {
        if (k > 0) line += ", ";
        // A whole double prints without a decimal point under %g: 2.0 reads as 2, just like an
        // int.
        line += args[k].real ? ge::format("%g", args[k].d) : ge::format("%d", args[k].i);
    }
    return line + ')';
}
