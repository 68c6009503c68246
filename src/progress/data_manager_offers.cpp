// DataManager: the daily video booster offers and their count-down.
//
// One offer of each group per calendar day: a pre-game item (types 3..5) and an in-game
// booster (types 0..2). An offer runs 3600 s of play (count-down by frame time) and then
// expires (index -3) until the next day's draw; -2 marks an offer that was used.

#include <cmath>
#include <cstdlib>

#include "progress/data_manager.h"
#include "progress/ud_manager.h"

namespace {
UDManager* ud() {
    return UDManager::getInstance();
}
constexpr float kOfferTime = 3600.0f;
constexpr int kPreGameTypes[3] = {3, 4, 5};
constexpr int kInGameTypes[3] = {0, 1, 2};
constexpr int kExpired = -3;
}  // namespace

// The two offer indices are read by countDown on every frame: they are kept in memory
// (loaded when the manager is made) and written through on every change.
int DataManager::GetPreGameItemIndex() {
    return m_preGameItemIndex;
}
void DataManager::SetPreGameItemIndex(int index) {
    m_preGameItemIndex = index;
    ud()->setIntSave(INT_PREGAMEITEMINDEX, index);
}
float DataManager::GetPreGameItemTime() {
    return ud()->getFloatSave(FLOAT_PREGAMEITEMTIME, -1.0f);
}
void DataManager::SetPreGameItemTime(float seconds) {
    ud()->setFloatSave(FLOAT_PREGAMEITEMTIME, seconds);
}
long DataManager::GetPreGameDaily() {
    return ud()->getTimeSave(LONG_PREGAMEITEMDAILY);
}
void DataManager::SetPreGameDaily(long t) {
    ud()->setTimeSave(LONG_PREGAMEITEMDAILY, t);
}
int DataManager::GetInGameItemIndex() {
    return m_inGameItemIndex;
}
void DataManager::SetInGameItemIndex(int index) {
    m_inGameItemIndex = index;
    ud()->setIntSave(INT_INGAMEITEMINDEX, index);
}
float DataManager::GetInGameItemTime() {
    return ud()->getFloatSave(FLOAT_INGAMEITEMTIME, -1.0f);
}
void DataManager::SetInGameItemTime(float seconds) {
    ud()->setFloatSave(FLOAT_INGAMEITEMTIME, seconds);
}
long DataManager::GetInGameDaily() {
    return ud()->getTimeSave(LONG_INGAMEITEMDAILY);
}
void DataManager::SetInGameDaily(long t) {
    ud()->setTimeSave(LONG_INGAMEITEMDAILY, t);
}

bool DataManager::canCountDownPreGameItem() {
    return GetPreGameItemIndex() >= 0;
}
bool DataManager::canCountDownInGameItem() {
    return GetInGameItemIndex() >= 0;
}

// A time step that is not a finite number is ignored (it would stop a timer for good).
void DataManager::countDown(float dt) {
    if (!std::isfinite(dt)) return;
    if (canCountDownPreGameItem() && m_preGameItemTime > 0.0f) {
        m_preGameItemTime -= dt;
        if (m_preGameItemTime <= 0.0f) {
            m_preGameItemTime = -1.0f;
            SetPreGameItemTime(m_preGameItemTime);
            SetPreGameItemIndex(kExpired);
        }
    }
    if (canCountDownInGameItem() && m_inGameItemTime > 0.0f) {
        m_inGameItemTime -= dt;
        if (m_inGameItemTime <= 0.0f) {
            m_inGameItemTime = -1.0f;
            SetInGameItemTime(m_inGameItemTime);
            SetInGameItemIndex(kExpired);
        }
    }
}

// Candidates in type order: unlocked, and (with needEmpty) out of stock.
int DataManager::pickOffer(const int* types, bool needEmpty) {
    int candidates[3];
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        const int type = types[i];
        bool isLocked = false;
        switch (type) {
            case 0:
                isLocked = isWinLockRain();
                break;
            case 1:
                isLocked = isWinLockFire();
                break;
            case 2:
                isLocked = isWinLockMagic();
                break;
            case 3:
                isLocked = isLockAdd();
                break;
            case 4:
                isLocked = isLockLava();
                break;
            case 5:
                isLocked = isLockSprite();
                break;
            default:
                isLocked = true;
                break;
        }
        if (isLocked) continue;
        if (needEmpty && getItem(type) >= 1) continue;
        candidates[n++] = type;
    }
    if (n == 0) return -1;
    return candidates[lrand48() % n];
}

int DataManager::randomPreGameItemIndex() {
    return pickOffer(kPreGameTypes, true);
}
int DataManager::randomInGameItemIndex() {
    return pickOffer(kInGameTypes, true);
}

int DataManager::randomTipPreGameItemIndex() {
    const int current = GetPreGameItemIndex();
    return current >= 0 ? current : pickOffer(kPreGameTypes, false);
}

int DataManager::randomTipInGameItemIndex() {
    const int current = GetInGameItemIndex();
    return current >= 0 ? current : pickOffer(kInGameTypes, false);
}

void DataManager::ResetInGameItemVideo() {
    m_inGameItemTime = kOfferTime;
    SetInGameItemTime(kOfferTime);
    SetInGameDaily(getCurrentTime());
    SetInGameItemIndex(randomInGameItemIndex());
}

void DataManager::UpdateDaliyTime() {
    if (canResetTime(GetPreGameDaily())) {
        m_preGameItemTime = kOfferTime;
        SetPreGameItemTime(kOfferTime);
        SetPreGameDaily(getCurrentTime());
        SetPreGameItemIndex(randomPreGameItemIndex());
    }
    if (canResetTime(GetInGameDaily())) ResetInGameItemVideo();
}
