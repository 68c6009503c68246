// PlatformManager: analytics. Each report is recorded and passed to the host; a level
// start also counts one more level for every advert and offer counter.

#include "engine/core/log.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"

namespace {
// Kinds of level report that move a counter here; a report of another kind still goes to the host
// but counts nothing.
constexpr int kLevelStart = 0;
constexpr int kLevelLost = 2;
}  // namespace

void PlatformManager::StatisticsLevel(int kind, int level) {
    record(ge::format("StatisticsLevel(%d, %d)", kind, level));
    if (kind == kLevelStart) {
        // Counted at the start of a level, so a level tried again counts again. With m_iadLimit at
        // 3 and m_iadNum at 0, the third start brings m_iadNum to 3 and showInterstitial() may go
        // ahead, provided the level limit is met too.
        ++m_videoNum;
        ++m_doubleGoldVideoNum;
        ++m_reviveVideoNum;
        ++m_heartVideoNum;
        ++m_laudNum;
        ++m_iadNum;
    } else if (kind == kLevelLost) {
        ++m_preGameItemTipNum;
    }
    // The result of callHost() is ignored: unlike a payment, a report has nobody waiting for an
    // answer. The counters above have moved already, so the offers keep their pace even when the
    // host takes no reports.
    callHost(HostMethod::StatisticsLevel, {HostArg::of(kind), HostArg::of(level)});
}

void PlatformManager::StatisticsBuyItem(int type, int count, double value) {
    record(ge::format("StatisticsBuyItem(%d, %d, %g)", type, count, value));
    callHost(HostMethod::StatisticsBuyItem, {HostArg::of(type), HostArg::of(count), HostArg::of(value)});
}

void PlatformManager::StatisticsUseItem(int type, int count, double value) {
    record(ge::format("StatisticsUseItem(%d, %d, %g)", type, count, value));
    callHost(HostMethod::StatisticsUseItem, {HostArg::of(type), HostArg::of(count), HostArg::of(value)});
}

void PlatformManager::StatisticsPayItem(int type, int count, double value) {
    record(ge::format("StatisticsPayItem(%d, %d, %g)", type, count, value));
    callHost(HostMethod::StatisticsPayItem, {HostArg::of(type), HostArg::of(count), HostArg::of(value)});
}

void PlatformManager::StatisticsBonusItem(int type, int count, double value, int source) {
    record(ge::format("StatisticsBonusItem(%d, %d, %g, %d)", type, count, value, source));
    callHost(HostMethod::StatisticsBonusItem, {HostArg::of(type), HostArg::of(count), HostArg::of(value)});
}

void PlatformManager::StatisticsPayGold(double money, int gold) {
    record(ge::format("StatisticsPayGold(%g, %d)", money, gold));
    callHost(HostMethod::StatisticsPayGold, {HostArg::of(money), HostArg::of(gold)});
}

void PlatformManager::StatisticsBonusGold(double gold, int source) {
    // %g keeps six significant digits, so 1234567 is recorded as 1.23457e+06; the host call below
    // is given the unrounded value.
    record(ge::format("StatisticsBonusGold(%g, %d)", gold, source));
    callHost(HostMethod::StatisticsBonusGold, {HostArg::of(gold), HostArg::of(source)});
}

void PlatformManager::StatisticsEvent(int event) {
    record(ge::format("StatisticsEvent(%d)", event));
    callHost(HostMethod::StatisticsEvent, {HostArg::of(event)});
}

// Has a host method of its own, so despite the similar name it cannot stand in for
// StatisticsEvent().
void PlatformManager::StatisticalEvent(int event) {
    record(ge::format("StatisticalEvent(%d)", event));
    callHost(HostMethod::StatisticalEvent, {HostArg::of(event)});
}

void PlatformManager::StatisticsLevelUser(int highestUnlockedLevel) {
    record(ge::format("StatisticsLevelUser(%d)", highestUnlockedLevel));
    callHost(HostMethod::StatisticsLevelUser, {HostArg::of(highestUnlockedLevel)});
}

void PlatformManager::StatisticsPaymentAmount() {
    record("StatisticsPaymentAmount()");
    DataManager* data = DataManager::getInstance();
    // Read once, so the class and the amount in the report agree. A total of 2.99 gives class 3; a
    // total of 0 gives class 1 from 20000 gold upwards and class 0 below that.
    const double total = data->getPaymentAmount();
    callHost(HostMethod::StatisticsPayUser,
             {HostArg::of(payerClass(total, data->getGold())), HostArg::of(total)});
}
