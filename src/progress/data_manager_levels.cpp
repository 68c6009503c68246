// DataManager: unlock progress, scores and stars, the level file rows and the start-up
// tables.

#include <cstdio>
#include <limits>

#include "progress/data_manager.h"
#include "progress/ud_manager.h"

namespace {
UDManager* ud() {
    return UDManager::getInstance();
}
constexpr int kLastLevel = 300;
constexpr int kMagicSchoolAfter = 34;  // unlocking level 35 opens the school
}  // namespace

int DataManager::getLevelLock() {
    return ud()->getCountSave(INT_UNLOCK_NUM, 1, 1, kLastLevel);
}

void DataManager::setLevelLock(int level) {
    m_unlockLevel = level;
    ud()->setIntSave(INT_UNLOCK_NUM, level);
}

void DataManager::levelUnlock() {
    if (m_unlockLevel >= kLastLevel) return;
    ++m_unlockLevel;
    if (m_unlockLevel > kMagicSchoolAfter) setLockMagic(false);
    ud()->setIntSave(INT_UNLOCK_NUM, m_unlockLevel);
}

int DataManager::getLevelScore(int level) {
    return ud()->getCountByKey(UDManager::scoreKey(level), 0, 0, std::numeric_limits<int>::max());
}
void DataManager::setLevelScore(int level, int score) {
    ud()->setIntByKey(UDManager::scoreKey(level), score);
}
int DataManager::getLevelStar(int level) {
    return ud()->getCountByKey(UDManager::starKey(level), 0, 0, 3);
}
void DataManager::setLevelStar(int level, int stars) {
    ud()->setIntByKey(UDManager::starKey(level), stars);
}
bool DataManager::isGetLevelReward(int level) {
    return ud()->getBoolByKey(UDManager::levelRewardKey(level), false);
}
void DataManager::setGetLevelReward(bool taken, int level) {
    ud()->setBoolByKey(UDManager::levelRewardKey(level), taken);
}
bool DataManager::getIsLucky(int index) {
    return ud()->getBoolByKey(UDManager::luckyKey(index), false);
}
void DataManager::setIsLucky(int index, bool lucky) {
    ud()->setBoolByKey(UDManager::luckyKey(index), lucky);
}

int DataManager::getShowMapLevel() {
    return ud()->getCountSave(INT_SHOW_LEVEL, 1, 1, kLastLevel);
}
void DataManager::setShowMapLevel(int level) {
    ud()->setIntSave(INT_SHOW_LEVEL, level);
}
int DataManager::getHasShowLevel() {
    return ud()->getCountSave(INT_HAS_SHOW_LEVEL, 0, 0, kLastLevel);
}
void DataManager::setHasShowLevel(int level) {
    ud()->setIntSave(INT_HAS_SHOW_LEVEL, level);
}

// The name is formatted into a 32-byte buffer. Every int fits ("LevelData/Level_" plus
// at most 11 characters plus ".csv" is 31 bytes), and the formatting is bounded anyway:
// should a name ever not fit, "" is returned and no file is read.
std::string DataManager::levelFileName(int level) {
    char name[32];
    const int n = std::snprintf(name, sizeof name, "LevelData/Level_%03d.csv", level);
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof name) return std::string();
    return name;
}

void DataManager::Readm_propslist(int level) {
    m_propslist.clear();
    const std::string name = levelFileName(level);
    if (name.empty()) return;
    m_propslist = LevelCsvParser::getInstance()->parserCsvFile(name.c_str());
}

void DataManager::ReadButtonList() {
    m_buttonList = CsvParser::getInstance()->parserCsvFile("LevelMapData.csv");
}

void DataManager::ReadArmatureList() {
    m_armatureList = CsvParser::getInstance()->parserCsvFile("env.csv");
}
