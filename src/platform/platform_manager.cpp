#include "platform/platform_manager.h"

#include <utility>

#include "engine/core/log.h"

namespace {
PlatformManager* g_instance = nullptr;
}

PlatformManager* PlatformManager::GetInstance() {
    if (g_instance == nullptr) g_instance = new PlatformManager();
    return g_instance;
}

void PlatformManager::deleteInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void PlatformManager::record(std::string line) {
    m_calls.push_back(std::move(line));
}

void PlatformManager::closeBanner() {
    record("closeBanner()");
}

void PlatformManager::enterBackground() {
    record("enterBackground()");
}

void PlatformManager::enterForeground() {
    record("enterForeground()");
}

void PlatformManager::ExitGame() {
    record("ExitGame()");
}

void PlatformManager::StatisticsLevelUser(int highestUnlockedLevel) {
    record(ge::format("StatisticsLevelUser(%d)", highestUnlockedLevel));
}

void PlatformManager::StatisticsBuyItem(int type, int count, double value) {
    record(ge::format("StatisticsBuyItem(%d, %d, %g)", type, count, value));
}

void PlatformManager::StatisticsUseItem(int type, int count, double value) {
    record(ge::format("StatisticsUseItem(%d, %d, %g)", type, count, value));
}

void PlatformManager::StatisticsBonusItem(int type, int count, double value, int source) {
    record(ge::format("StatisticsBonusItem(%d, %d, %g, %d)", type, count, value, source));
}

void PlatformManager::StatisticsPayGold(double money, int gold) {
    record(ge::format("StatisticsPayGold(%g, %d)", money, gold));
}

void PlatformManager::StatisticsBonusGold(double gold, int source) {
    record(ge::format("StatisticsBonusGold(%g, %d)", gold, source));
}

void PlatformManager::StatisticsPaymentAmount() {
    record("StatisticsPaymentAmount()");
}
