// DataManager: hearts and their refill.

#include <cstdint>

#include <limits>

#include "data/number_text.h"
#include "progress/data_manager.h"
#include "progress/ud_manager.h"

namespace {
/// Counts have no upper limit but the int range (sums stop there instead of overflowing).
constexpr int kCountMax = std::numeric_limits<int>::max();

UDManager* ud() {
    return UDManager::getInstance();
}
}  // namespace

int DataManager::getLife() {
    return ud()->getCountSave(INT_HEART_NUM, getMaxLife(), 0, kCountMax);
}
void DataManager::setLife(int hearts) {
    ud()->setIntSave(INT_HEART_NUM, hearts);
}

void DataManager::decLife() {
    const int hearts = getLife();
    if (hearts > 0) setLife(hearts - 1);
}

int DataManager::getMaxLife() {
    return ud()->getCountSave(INT_MAX_HEART_NUM, 10, 1, kCountMax);
}
void DataManager::setMaxLife(int hearts) {
    ud()->setIntSave(INT_MAX_HEART_NUM, hearts);
}
long DataManager::getLastLifeTime() {
    return ud()->getTimeSave(LONG_LONG_EXIT_TIME);
}
void DataManager::setLastTime(long t) {
    ud()->setTimeSave(LONG_LONG_EXIT_TIME, t);
}
bool DataManager::getIsStart() {
    return ud()->getBoolSave(BOOL_ONESTART, false);
}
void DataManager::setStartGame(bool started) {
    ud()->setBoolSave(BOOL_ONESTART, started);
}

// The heart and the refill's start are saved as one write.
bool DataManager::spendLifeForLevel() {
    auto batch = UDManager::batch();
    const int hearts = getLife();
    if (hearts < 1) return false;
    setLife(hearts - 1);
    if (!getIsStart()) {
        setLastTime(getCurrentTime());
        setStartGame(true);
    }
    return true;
}

void DataManager::giveLifeBackOnWin() {
    auto batch = UDManager::batch();
    const int hearts = saturatingAdd(getLife(), 1);
    setLife(hearts);
    if (hearts >= getMaxLife()) setLastTime(getCurrentTime());
}

// The anchor is re-read every step and a grant stores "now" as the new anchor: time
// beyond the whole 1800 s that earned the heart is dropped (45 minutes away from 8 of 10
// hearts gives one heart, and the next is a full 30 minutes later).
//
// All hearts that are due are granted in one go (the same end state as one heart per
// 1800 s with a store write each), so that a very old or damaged anchor cannot make the
// step loop for long; the time difference is taken without overflow whatever the anchor.
int DataManager::updateLifeRefill(long& runningAnchor) {
    auto batch = UDManager::batch();  // the hearts granted and the new anchor: one write
    const int max = getMaxLife();
    const int hearts = getLife();
    const long now = getCurrentTime();
    if (hearts >= max) return 0;
    runningAnchor = getLastLifeTime();
    if (now < runningAnchor) {
        setLastTime(now);
        runningAnchor = now;
    }
    const std::uint64_t step = static_cast<std::uint64_t>(getLifeRecoverTime());
    const std::uint64_t elapsed =
        static_cast<std::uint64_t>(now) - static_cast<std::uint64_t>(runningAnchor);
    const std::uint64_t due = elapsed / step;
    if (due > 0) {
        const std::uint64_t missing = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) -
                                                                 static_cast<std::int64_t>(hearts));
        const std::uint64_t granted = due < missing ? due : missing;
        runningAnchor =
            static_cast<long>(static_cast<std::uint64_t>(runningAnchor) + granted * step);
        setLastTime(now);
        setLife(static_cast<int>(static_cast<std::int64_t>(hearts) +
                                 static_cast<std::int64_t>(granted)));
        if (granted == missing) {  // full
            setLastTime(now);
            runningAnchor = getLastLifeTime();
            return 0;
        }
    }
    return static_cast<int>(static_cast<long>(step) + runningAnchor - now);
}
