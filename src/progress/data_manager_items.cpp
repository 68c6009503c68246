// DataManager: boosters, their locks, and the magic school's stock.

#include <array>

#include <limits>

#include "data/number_text.h"
#include "engine/core/log.h"
#include "progress/data_manager.h"
#include "progress/ud_manager.h"

namespace {

/// Counts have no upper limit but the int range (sums stop there instead of overflowing).
constexpr int kCountMax = std::numeric_limits<int>::max();

UDManager* ud() {
    return UDManager::getInstance();
}
// The host hears of a change once it is saved (whenWritten): at once, or at the end of
// the batch the change is part of, never before its write.
PlatformManager* host() {
    return PlatformManager::GetInstance();
}

struct ItemSlot {
    UD_ID key;
    int defaultCount;
    int value;  // reported to analytics per item
};

// Index = item type.
constexpr std::array<ItemSlot, DataManager::kItemTypes> kItems{{
    {INT_ITEM_RAINBOWBALL_NUM, 2, 3000},  // 0 rainbow ball
    {INT_ITEM_FIREBALL_NUM, 2, 5000},     // 1 fire ball
    {INT_ITEM_MAGICBALL_NUM, 2, 5000},    // 2 magic ball
    {INT_ITEM_TENBALL_NUM, 1, 2000},      // 3 five extra bubbles
    {INT_ITEM_LAVA_NUM, 1, 2000},         // 4 lava
    {INT_ITEM_SPRITE_NUM, 1, 2000},       // 5 butterfly elf
    {INT_REVIVE_ITEM, 0, 5000},           // 6 revive
}};

const ItemSlot* slotOf(int type) {
    if (type < 0 || type >= DataManager::kItemTypes) return nullptr;
    return &kItems[static_cast<std::size_t>(type)];
}

int atLeastZero(int n) {
    return n < 0 ? 0 : n;
}

}  // namespace

int DataManager::itemValue(int type) {
    const ItemSlot* slot = slotOf(type);
    return slot != nullptr ? slot->value : 0;
}

int DataManager::getItem(int type) {
    const ItemSlot* slot = slotOf(type);
    return slot != nullptr ? ud()->getCountSave(slot->key, slot->defaultCount, 0, kCountMax) : 0;
}

void DataManager::saveItem(int type, int count) {
    if (const ItemSlot* slot = slotOf(type)) ud()->setIntSave(slot->key, count);
}

// A gain of a negative amount (a faulty caller or host answer) credits nothing, takes
// nothing and is logged; so is a use of a negative amount.
bool DataManager::itemAmountOk(const char* what, int type, int n) {
    if (n >= 0) return true;
    GE_WARN("DataManager: %s(%d, %d) refused: negative amount", what, type, n);
    return false;
}

void DataManager::addItem(int type, int n) {
    if (!itemAmountOk("addItem", type, n)) return;
    saveItem(type, saturatingAdd(getItem(type), n));
}

// Types without a stock are ignored, reports included.
void DataManager::buyItem(int type, int n) {
    if (slotOf(type) == nullptr || !itemAmountOk("buyItem", type, n)) return;
    addItem(type, n);
    const int value = itemValue(type);
    UDManager::store().whenWritten([type, n, value] { host()->StatisticsBuyItem(type, n, value); });
}

void DataManager::bonusItem(int type, int n, int source) {
    if (slotOf(type) == nullptr || !itemAmountOk("bonusItem", type, n)) return;
    addItem(type, n);
    const int value = itemValue(type);
    UDManager::store().whenWritten(
        [type, n, value, source] { host()->StatisticsBonusItem(type, n, value, source); });
}

// A use of 0 changes nothing but is still reported as one use (the lava item is used
// that way at level start).
void DataManager::useItem(int type, int n) {
    if (slotOf(type) == nullptr || !itemAmountOk("useItem", type, n)) return;
    if (n != 0) saveItem(type, atLeastZero(saturatingSub(getItem(type), n)));
    const int value = itemValue(type);
    UDManager::store().whenWritten(
        [type, n, value] { host()->StatisticsUseItem(type, n != 0 ? n : 1, value); });
}

// The booster bar's own reading of the same keys: absent reads 1 here, 2 in getItem.
int DataManager::getItemNumByTag(int tag) {
    if (tag < 0 || tag > 2) return 0;
    return ud()->getCountSave(kItems[static_cast<std::size_t>(tag)].key, 1, 0, kCountMax);
}

bool DataManager::getItemIsLockByTag(int tag) {
    switch (tag) {
        case 0:
            return isWinLockRain();
        case 1:
            return isWinLockFire();
        case 2:
            return isWinLockMagic();
        default:
            return true;
    }
}

// Every booster lock defaults to the magic lock as it was when this manager was made.
bool DataManager::isWinLockRain() {
    return ud()->getBoolSave(BOOL_WIN_RAIN_BALL, m_startMagicLock);
}
void DataManager::setWinLockRain(bool locked) {
    ud()->setBoolSave(BOOL_WIN_RAIN_BALL, locked);
}
bool DataManager::isWinLockFire() {
    return ud()->getBoolSave(BOOL_WIN_FIRE_BALL, m_startMagicLock);
}
void DataManager::setWinLockFire(bool locked) {
    ud()->setBoolSave(BOOL_WIN_FIRE_BALL, locked);
}
bool DataManager::isWinLockMagic() {
    return ud()->getBoolSave(BOOL_WIN_MAGIC_BALL, m_startMagicLock);
}
void DataManager::setWinLockMagic(bool locked) {
    ud()->setBoolSave(BOOL_WIN_MAGIC_BALL, locked);
}
bool DataManager::isLockAdd() {
    return ud()->getBoolSave(BOOL_ADD_BALL, m_startMagicLock);
}
void DataManager::setLockAdd(bool locked) {
    ud()->setBoolSave(BOOL_ADD_BALL, locked);
}
bool DataManager::isLockLava() {
    return ud()->getBoolSave(BOOL_LAVAL_BALL, m_startMagicLock);
}
void DataManager::setLockLava(bool locked) {
    ud()->setBoolSave(BOOL_LAVAL_BALL, locked);
}
bool DataManager::isLockSprite() {
    return ud()->getBoolSave(BOOL_SPRITE_BALL, m_startMagicLock);
}
void DataManager::setLockSprite(bool locked) {
    ud()->setBoolSave(BOOL_SPRITE_BALL, locked);
}

int DataManager::getRedNum() {
    return ud()->getCountSave(INT_RED_BUBBLE_NUM, 0, 0, kCountMax);
}
void DataManager::setRedNum(int n) {
    ud()->setIntSave(INT_RED_BUBBLE_NUM, n);
}
int DataManager::getYellowNum() {
    return ud()->getCountSave(INT_YELLOW_BUBBLE_NUM, 0, 0, kCountMax);
}
void DataManager::setYellowNum(int n) {
    ud()->setIntSave(INT_YELLOW_BUBBLE_NUM, n);
}
int DataManager::getBlueNum() {
    return ud()->getCountSave(INT_BLUE_BUBBLE_NUM, 0, 0, kCountMax);
}
void DataManager::setBlueNum(int n) {
    ud()->setIntSave(INT_BLUE_BUBBLE_NUM, n);
}
int DataManager::getMagic1() {
    return ud()->getCountSave(INT_ITEM_REDMAGIC_NUM, 1, 0, kCountMax);
}
void DataManager::setMagic1(int n) {
    ud()->setIntSave(INT_ITEM_REDMAGIC_NUM, n);
}
int DataManager::getMagic2() {
    return ud()->getCountSave(INT_ITEM_YELLOWMAGIC_NUM, 0, 0, kCountMax);
}
void DataManager::setMagic2(int n) {
    ud()->setIntSave(INT_ITEM_YELLOWMAGIC_NUM, n);
}
int DataManager::getMagic3() {
    return ud()->getCountSave(INT_ITEM_BLUEMAGIC_NUM, 0, 0, kCountMax);
}
void DataManager::setMagic3(int n) {
    ud()->setIntSave(INT_ITEM_BLUEMAGIC_NUM, n);
}

void DataManager::useMagic(int which, int n) {
    if (!itemAmountOk("useMagic", which, n)) return;
    switch (which) {
        case 0:
            setMagic1(atLeastZero(saturatingSub(getMagic1(), n)));
            break;
        case 1:
            setMagic2(atLeastZero(saturatingSub(getMagic2(), n)));
            break;
        case 2:
            setMagic3(atLeastZero(saturatingSub(getMagic3(), n)));
            break;
        default:
            break;
    }
}

int DataManager::getItemMagic() {
    return ud()->getIntSave(INT_ITEM_MAGIC, -1);
}
void DataManager::setItemMagic(int potion) {
    ud()->setIntSave(INT_ITEM_MAGIC, potion);
}
int DataManager::getMagicState() {
    return ud()->getIntSave(INT_ITEM_MAGIC_STATE, 0);
}
void DataManager::setMagicState(int state) {
    ud()->setIntSave(INT_ITEM_MAGIC_STATE, state);
}
long DataManager::getStartMagic() {
    return ud()->getTimeSave(LONG_LONG_ITEM_START_TIME);
}
void DataManager::setStartMagic(long t) {
    ud()->setTimeSave(LONG_LONG_ITEM_START_TIME, t);
}
bool DataManager::isLockMagic() {
    return ud()->getBoolSave(BOOL_IS_ITEM_POTION_CAN, m_startMagicLock);
}
void DataManager::setLockMagic(bool locked) {
    ud()->setBoolSave(BOOL_IS_ITEM_POTION_CAN, locked);
}
bool DataManager::isShowMagic() {
    return ud()->getBoolSave(BOOL_IS_SHOW_MAGIC, false);
}
void DataManager::setShowMagic(bool shown) {
    ud()->setBoolSave(BOOL_IS_SHOW_MAGIC, shown);
}
