// DataManager: gold and payments.
//
// Gold has no upper limit other than the int range (sums stop at its limits instead of
// overflowing), and spending never takes more than is owned.

#include <cmath>
#include <limits>

#include "data/number_text.h"
#include "engine/core/log.h"
#include "progress/data_manager.h"
#include "progress/ud_manager.h"

namespace {
UDManager* ud() {
    return UDManager::getInstance();
}
// The host hears of a change once it is saved (whenWritten): at once, or at the end of
// the batch the change is part of, never before its write.
PlatformManager* host() {
    return PlatformManager::GetInstance();
}
}  // namespace

int DataManager::getGold() {
    return ud()->getCountSave(INT_GOLD_NUM, 0, 0, std::numeric_limits<int>::max());
}
void DataManager::setGold(int gold) {
    ud()->setIntSave(INT_GOLD_NUM, gold);
}
bool DataManager::enoughGold(int n) {
    return getGold() >= n;
}

// Refuses (and changes nothing) when the gold is short, so the count never goes below
// what the player had; callers still check enoughGold to choose what to show. A negative
// amount would be a gain and is refused too.
bool DataManager::useGold(int n) {
    if (n < 0) {
        GE_WARN("DataManager: useGold(%d) refused: negative amount", n);
        return false;
    }
    const int gold = getGold();
    if (gold < n) return false;
    setGold(saturatingSub(gold, n));
    return true;
}

// Gains are never negative: a negative amount (a faulty caller or host answer) credits
// nothing, takes nothing and is logged.
void DataManager::addGold(int n) {
    if (n < 0) {
        GE_WARN("DataManager: addGold(%d) refused: negative amount", n);
        return;
    }
    setGold(saturatingAdd(getGold(), n));
}

void DataManager::payGold(double money, int gold) {
    if (gold < 0 || !(money >= 0)) {
        GE_WARN("DataManager: payGold(%g, %d) refused: negative amount", money, gold);
        return;
    }
    addGold(gold);
    UDManager::store().whenWritten([money, gold] { host()->StatisticsPayGold(money, gold); });
}

void DataManager::bonusGold(int gold, int source) {
    if (gold < 0) {
        GE_WARN("DataManager: bonusGold(%d, %d) refused: negative amount", gold, source);
        return;
    }
    addGold(gold);
    UDManager::store().whenWritten(
        [gold, source] { host()->StatisticsBonusGold(static_cast<double>(gold), source); });
}

// A delta that is not a number changes nothing; the result is kept within the int range
// (converting an out-of-range float to int would be undefined).
void DataManager::updateGold(float delta) {
    const double sum = static_cast<double>(getGold()) + static_cast<double>(delta);
    if (std::isnan(sum)) return;
    const double whole = std::trunc(sum);
    if (whole <= static_cast<double>(std::numeric_limits<int>::min()))
        setGold(std::numeric_limits<int>::min());
    else if (whole >= static_cast<double>(std::numeric_limits<int>::max()))
        setGold(std::numeric_limits<int>::max());
    else
        setGold(static_cast<int>(whole));
}

void DataManager::savePaymentAmount(double amount) {
    m_paymentAmount += amount;
    ud()->setDoubleSave(DOUBLE_PAYMENTAMOUT, m_paymentAmount);
    UDManager::store().whenWritten([] { host()->StatisticsPaymentAmount(); });
}

int DataManager::getPayMoney() {
    return ud()->getIntByKey("payMoney", 0);
}
void DataManager::updatePayMoney(int n) {
    ud()->setIntByKey("payMoney", saturatingAdd(getPayMoney(), n));
}
