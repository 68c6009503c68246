// DataManager: the new-day rule, the daily sign-in and the online reward cycle.
//
// Bit sets: the sign-in set has bit d for day d (1..7); the online popup set has bit
// s + 1 for reward step s (1..4), so steps 1..4 own bits 2..5.

#include <cstdlib>

#include "progress/data_manager.h"
#include "progress/ud_manager.h"

namespace {
UDManager* ud() {
    return UDManager::getInstance();
}
constexpr int kSignInDays = 7;
constexpr float kFirstOnlineTime = 300.0f;
constexpr float kLastOnlineTime = 5400.0f;
constexpr int kOnlineDone = 5;
}  // namespace

// --------------------------------------------------------------------------------------
// New day
// --------------------------------------------------------------------------------------

// A new calendar day restarts the online cycle: its popup marks for steps 1..4 (bits
// 2..5) are cleared, not flipped, so that every step can pop up again. The bit sets that
// change here are saved at once: the stored reward time already says "today", so a
// process killed before the map leaves would otherwise keep yesterday's marks for good.
// The day's changes are saved as one write: a kill never leaves half a new day.
void DataManager::checkNewDay() {
    auto batch = UDManager::batch();
    const long stored = getDailyRewardTime();
    const long now = getCurrentTime();
    const int day = getDailyDay();
    if (stored == 0) {
        setShowFree(false);
        setDailyDay(1);
        setDailyRewardTime(now);
        SetRailyRewardState(1);
        setLimiteType(static_cast<int>(lrand48() % 5));
        return;
    }
    if (!canResetTime(stored)) return;

    int next = day + 1;
    if (now < stored || next > kSignInDays) {
        clearDailyFlag();
        next = 1;
    }
    SetRewardItem(1);
    setRewardItemTime(kFirstOnlineTime);
    setItemTime(kFirstOnlineTime);
    setOnlineTime(kFirstOnlineTime);
    for (int step = 1; step <= 4; ++step) clearOnLineFlag(step + 1);
    setOnLine();
    setDailyReward();
    setShowFree(false);
    setLimiteType(static_cast<int>(lrand48() % 5));
    if (GetRailyRewardState() == 2) setDailyDay(next);
    setDailyRewardTime(now);
    SetRailyRewardState(1);
}

// --------------------------------------------------------------------------------------
// Sign-in
// --------------------------------------------------------------------------------------

int DataManager::getDailyDay() {
    return ud()->getIntSave(INT_DAILYREWARD_INDEX, 1);
}
void DataManager::setDailyDay(int day) {
    ud()->setIntSave(INT_DAILYREWARD_INDEX, day);
}
bool DataManager::getDailyRewardFlag(int day) const {
    return bitOf(m_dailyFlag, day);
}
void DataManager::setDailyRewardFlag(int day) {
    setBit(m_dailyFlag, day);
}
void DataManager::clearDailyRewardFlag(int day) {
    clearBit(m_dailyFlag, day);
}
void DataManager::clearDailyFlag() {
    m_dailyFlag = 0;
}
int DataManager::getDailyReward() {
    return m_dailyFlag = ud()->getIntSave(INT_DAILYREWARD, 0);
}
void DataManager::setDailyReward() {
    ud()->setIntSave(INT_DAILYREWARD, m_dailyFlag);
}
bool DataManager::isCanDailyReward() {
    return !getDailyRewardFlag(getDailyDay());
}
long DataManager::getDailyRewardTime() {
    return ud()->getTimeSave(LONG_LONG_DAILYREWARD_TIME);
}
void DataManager::setDailyRewardTime(long t) {
    ud()->setTimeSave(LONG_LONG_DAILYREWARD_TIME, t);
}
int DataManager::GetRailyRewardState() {
    return ud()->getIntSave(INT_DAILYREWARD_STATE, 0);
}
void DataManager::SetRailyRewardState(int state) {
    ud()->setIntSave(INT_DAILYREWARD_STATE, state);
}
bool DataManager::isStartDaily() {
    return ud()->getBoolSave(BOOL_IS_DAILYREWARD_TAKS, true);
}
void DataManager::setStartDaily(bool on) {
    ud()->setBoolSave(BOOL_IS_DAILYREWARD_TAKS, on);
}
bool DataManager::getIsShowWard() {
    return ud()->getBoolSave(BOOL_SHOW_WARD, false);
}
void DataManager::setIsShowWard(bool shown) {
    ud()->setBoolSave(BOOL_SHOW_WARD, shown);
}

std::vector<Prop_Info> DataManager::dailyRewardOf(int day) {
    switch (day) {
        case 1:
            return {{3, 1}};
        case 2:
            return {{4, 1}};
        case 3:
            return {{5, 1}};
        case 4:
            return {{0, 1}};
        case 5:
            return {{1, 1}};
        case 6:
            return {{2, 1}};
        case 7:
            return {{3, 1}, {4, 1}, {5, 1}};
        default:
            return {};
    }
}

// The reward is granted together with the mark that it was taken, in one write, so that
// no moment exists at which a killed process has lost it or can take it twice.
std::vector<Prop_Info> DataManager::takeDailyReward(int day) {
    auto batch = UDManager::batch();
    std::vector<Prop_Info> reward = dailyRewardOf(day);
    if (reward.empty() || getDailyRewardFlag(day)) return {};
    SetRailyRewardState(2);
    setDailyRewardFlag(day);
    setDailyReward();
    setDailyRewardTime(getCurrentTime());
    for (const Prop_Info& item : reward) bonusItem(item.type, item.count, 1);
    return reward;
}

// --------------------------------------------------------------------------------------
// Online reward
// --------------------------------------------------------------------------------------

int DataManager::GetRewardItem() {
    return ud()->getIntSave(INT_ITEM, -1);
}
void DataManager::SetRewardItem(int step) {
    ud()->setIntSave(INT_ITEM, step);
}
float DataManager::GetRewardItemTime() {
    return ud()->getFloatSave(FLOAT_FLOAT_ITEM_TIME, 0.0f);
}
void DataManager::setRewardItemTime(float seconds) {
    ud()->setFloatSave(FLOAT_FLOAT_ITEM_TIME, seconds);
}
float DataManager::GetOnlineTime() {
    return ud()->getFloatSave(FLOAT_FLOAT_ONLINE_TIME, 0.0f);
}
void DataManager::setOnlineTime(float seconds) {
    ud()->setFloatSave(FLOAT_FLOAT_ONLINE_TIME, seconds);
}
int DataManager::getOnLine() {
    return m_onlineFlag = ud()->getIntSave(INT_ONLINE_FLAG_NUM, 0);
}
void DataManager::setOnLine() {
    ud()->setIntSave(INT_ONLINE_FLAG_NUM, m_onlineFlag);
}
bool DataManager::getOnLineFlag(int bit) const {
    return bitOf(m_onlineFlag, bit);
}
void DataManager::setOnLineFlag(int bit) {
    setBit(m_onlineFlag, bit);
}
void DataManager::clearOnLineFlag(int bit) {
    clearBit(m_onlineFlag, bit);
}

float DataManager::onlineStepTime(int step) {
    switch (step) {
        case 1:
            return 300.0f;
        case 2:
            return 1200.0f;
        case 3:
            return 2700.0f;
        case 4:
            return 3600.0f;
        default:
            return 0.0f;
    }
}

void DataManager::startOnlineReward() {
    if (GetRewardItem() != -1) return;
    SetRewardItem(1);
    setRewardItemTime(kFirstOnlineTime);
    setItemTime(kFirstOnlineTime);
    setOnlineTime(kFirstOnlineTime);
}

bool DataManager::checkOnlinePopup() {
    if (m_itemTime > 0.0f) return false;
    const int step = GetRewardItem();
    if (step < 1 || step > 4) return false;
    if (getOnLineFlag(step + 1) || getShow_Win()) return false;
    setItemTime(0.0f);
    setOnLineFlag(step + 1);
    return true;
}

// A step is taken only once its countdown has run out: a reward not yet due gives nothing.
int DataManager::takeOnlineReward() {
    const int step = GetRewardItem();
    if (step < 1 || step > 4 || m_itemTime > 0.0f) return -1;
    const int next = step + 1;
    const float seconds = next == kOnlineDone ? kLastOnlineTime : onlineStepTime(next);
    SetRewardItem(next);
    setRewardItemTime(seconds);
    setItemTime(seconds);
    setOnlineTime(seconds);
    setShowFlag();
    setDailyReward();
    setOnLine();
    return step;
}
