#pragma once
// PlatformHost: the app's host side as PlatformManager sees it.
//
// The host offers nineteen static methods on two Java classes (adverts, purchases,
// rating, sharing, analytics). PlatformManager names them by HostMethod and hands the
// arguments over in the order of the method's JNI signature; a host implementation
// makes the call its own way: over JNI in the shared library, by a scripted answer on
// the desktop and in tests. PlatformManager talks to nothing else, so every host runs
// the same paths through it.
//
// Answers (purchase, video, share results, remote configuration) come back through the
// functions of platform/host_callbacks.h, whatever the host.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

/// The host methods, in the order of kHostMethods.
enum class HostMethod {
    ShowBanner,
    HideBanner,
    ShowInterstitial,
    OnPay,
    ShowVideo,
    LoadVideo,
    RateGame,
    ShareGame,
    StatisticsLevel,
    StatisticsBuyItem,
    StatisticsUseItem,
    StatisticsPayItem,
    StatisticsBonusItem,
    StatisticsPayGold,
    StatisticsBonusGold,
    StatisticsEvent,
    StatisticsLevelUser,
    StatisticsPayUser,
    StatisticalEvent,
};
inline constexpr std::size_t kHostMethodCount = 19;

/// Where a host method lives and what it takes: "I" an int, "D" a double, in order.
struct HostMethodInfo {
    const char* className;  // JNI form, "com/qv/jni/JniHelperManager"
    const char* name;       // "CJ_OnPay"
    const char* signature;  // "(I)V"
};
const HostMethodInfo& hostMethodInfo(HostMethod method);
/// Every method, indexed by HostMethod.
const HostMethodInfo* hostMethodTable();

/// One argument of a host call: an int or a double, as the signature says.
struct HostArg {
    bool real = false;
    int i = 0;
    double d = 0;

    static HostArg of(int v) { return HostArg{false, v, 0}; }
    static HostArg of(double v) { return HostArg{true, 0, v}; }
};
using HostArgs = std::vector<HostArg>;

/// Whether `args` fit the method's signature (count and kinds).
bool argsMatch(HostMethod method, const HostArgs& args);
/// "CJ_StatisticsLevel(0, 7)": the call as a line of text (numbers printed with %g).
std::string describeHostCall(HostMethod method, const HostArgs& args);

class PlatformHost {
public:
    virtual ~PlatformHost() = default;

    /// Makes the call. False when it could not be made (the host lacks the class or the
    /// method, or failed while taking the call): then no answer will come for it.
    virtual bool call(HostMethod method, const HostArgs& args) = 0;
};
