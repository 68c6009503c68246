// The host contract: every operation reaches the host method of its name with the
// arguments of its signature, and answers from any thread run on the main thread.

#include <atomic>
#include <set>
#include <thread>

#include "platform/platform_fixture.h"

// Checks both directions of the traffic with a host. Going out, a manager operation must produce
// exactly one logged host call with the expected arguments, and the method table behind those
// calls must hold unique names and well-formed signatures. Coming in, answers given on other
// threads must wait in a queue until the main thread ticks. The scripted host never answers by
// itself, so what is heard comes from host_callbacks alone.
TEST_F(PlatformTest, EveryOperationCallsItsHostMethodWithItsArguments) {
    struct Case {
        std::function<void(PlatformManager&)> call;
        std::string line;
    };
    // Arguments do not always pass straight through: StatisticsBonusItem is given four and hands
    // on three, and StatisticsPaymentAmount is given none but sends a payer class and a total,
    // both 0 for a new player.
    const Case cases[] = {
        {[](PlatformManager& p) { p.showBanner(); }, "CJ_ShowBanner()"},
        {[](PlatformManager& p) { p.closeBanner(); }, "CJ_HideBanner()"},
        {[](PlatformManager& p) { p.pay(3, nullptr); }, "CJ_OnPay(3)"},
        {[](PlatformManager& p) { p.showVideo(12, nullptr); }, "CJ_ShowVideo(12)"},
        {[](PlatformManager& p) { p.loadVideo(nullptr); }, "CJ_LoadVideo()"},
        {[](PlatformManager& p) { p.laud(nullptr); }, "CJ_RateGame()"},
        {[](PlatformManager& p) { p.shareGame(nullptr); }, "CJ_ShareGame()"},
        {[](PlatformManager& p) { p.StatisticsLevel(1, 9); }, "CJ_StatisticsLevel(1, 9)"},
        {[](PlatformManager& p) { p.StatisticsBuyItem(3, 2, 2000); }, "CJ_StatisticsBuyItem(3, 2, 2000)"},
        {[](PlatformManager& p) { p.StatisticsUseItem(6, 1, 5000); }, "CJ_StatisticsUseItem(6, 1, 5000)"},
        {[](PlatformManager& p) { p.StatisticsPayItem(0, 3, 3000); }, "CJ_StatisticsPayItem(0, 3, 3000)"},
        {[](PlatformManager& p) { p.StatisticsBonusItem(5, 1, 2000, 4); }, "CJ_StatisticsBonusItem(5, 1, 2000)"},
        {[](PlatformManager& p) { p.StatisticsPayGold(0.99, 5500); }, "CJ_StatisticsPayGold(0.99, 5500)"},
        {[](PlatformManager& p) { p.StatisticsBonusGold(500, 4); }, "CJ_StatisticsBonusGold(500, 4)"},
        {[](PlatformManager& p) { p.StatisticsEvent(17); }, "CJ_StatisticsEvent(17)"},
        {[](PlatformManager& p) { p.StatisticsLevelUser(35); }, "CJ_StatisticsLevelUser(35)"},
        {[](PlatformManager& p) { p.StatisticsPaymentAmount(); }, "CJ_StatisticsPayUser(0, 0)"},
        {[](PlatformManager& p) { p.StatisticalEvent(4); }, "jniStatisticalEvent(4)"},
    };
    for (const Case& c : cases) {
        host.log.clear();
        c.call(*pm);
        EXPECT_EQ(host.log, std::vector<std::string>{c.line});
        pm->releaseVideoCallback();
    }
    // The interstitial stands apart from the table because it depends on state: level 9 and a
    // count of 2 meet the default limits of 5 and 2.
    data->setCurrLevel(9);
    pm->setIadNum(2);
    host.log.clear();
    pm->showInterstitial();
    EXPECT_EQ(host.log, std::vector<std::string>{"CJ_ShowInterstitial()"});
}

TEST(HostMethods, TheTableNamesNineteenStaticMethodsOnTheTwoHostClasses) {
    std::set<std::string> names;
    const HostMethodInfo* table = hostMethodTable();
    for (std::size_t k = 0; k < kHostMethodCount; ++k) {
        const HostMethodInfo& m = table[k];
        SCOPED_TRACE(m.name);
        EXPECT_TRUE(names.insert(m.name).second) << "named once";
        const std::string cls = m.className, sig = m.signature;
        // The last entry alone belongs to the other class, so a method appended after it would
        // break this check and the one on StatisticalEvent below.
        EXPECT_EQ(cls, k == kHostMethodCount - 1 ? "com/brinmoor/jni/ADController" : "com/qv/jni/JniHelperManager");
        ASSERT_GE(sig.size(), 3u);
        EXPECT_EQ(sig.front(), '(');
        EXPECT_EQ(sig.substr(sig.size() - 2), ")V");
        // Signatures use just int, double and void: "()V" is the shortest possible, and an int and
        // a double together give "(DI)V" or "(ID)V".
        EXPECT_EQ(sig.find_first_not_of("()IDV"), std::string::npos);
    }
    EXPECT_EQ(&hostMethodInfo(HostMethod::StatisticalEvent), &table[kHostMethodCount - 1]);
    EXPECT_TRUE(argsMatch(HostMethod::StatisticsPayGold, {HostArg::of(1.0), HostArg::of(2)}));
    // An int is not accepted where the method takes a double, even for the same number, so callers
    // must build the argument from the right type.
    EXPECT_FALSE(argsMatch(HostMethod::StatisticsPayGold, {HostArg::of(1), HostArg::of(2)}));
    EXPECT_FALSE(argsMatch(HostMethod::OnPay, {}));
}

TEST_F(PlatformTest, AnswersFromOtherThreadsRunOnTheMainThreadAtTheNextTick) {
    data->setGold(0);
    const std::thread::id main = std::this_thread::get_id();
    std::atomic<int> wrongThread{0};
    int heard = 0;
    pm->setVideoReady(true);
    // Runs on the main thread during the tick, which is why heard can be a plain int while
    // wrongThread is atomic.
    pm->pay(0, [&](int, int result) {
        if (std::this_thread::get_id() != main) ++wrongThread;
        heard += result;
    });
    std::vector<std::thread> hosts;
    for (int k = 0; k < 8; ++k) {
        hosts.emplace_back([k] {
            for (int i = 0; i < 50; ++i) {
                // One call in the 400 reports success and the others send 7, which counts as
                // failure. Whichever is queued first settles the purchase, so the buyer hears 2 or
                // 1 depending on how the threads interleave.
                host_callbacks::payCallback(k == 0 && i == 0 ? 2 : 7);
                host_callbacks::videoAvailable(i % 2);
                // Each thread's last value is 49. Whatever the interleaving, the last entry in the
                // queue is the last one of some thread, so the limit ends at 49 as long as order
                // is kept.
                host_callbacks::remoteConfig(-1, -1, -1, i);
                (void)host_callbacks::canShowBanner();
            }
        });
    }
    for (std::thread& t : hosts) t.join();
    EXPECT_EQ(heard, 0) << "nothing ran inside the host's calls";
    tick();
    EXPECT_EQ(wrongThread, 0);
    EXPECT_TRUE(heard == 2 || heard == 1) << "one purchase, one answer";
    EXPECT_LE(data->getGold(), 5500) << "credited at most once";
    EXPECT_EQ(pm->getVideoLimit(), 49) << "the last of each thread's values, in order";
}
