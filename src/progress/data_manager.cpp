// DataManager: lifetime, creation and teardown, time, and the small flags.

#include "progress/data_manager.h"

#include "board/colour_symbols.h"
#include "engine/core/wall_clock.h"
#include "engine/store/key_store.h"
#include "progress/ud_manager.h"

namespace {
// Owned by the three lifetime functions below. createInstance() and deleteInstance() destroy the
// object, so a pointer kept from before either call is no longer valid.
DataManager* g_instance = nullptr;
/// The colour-blind setting's key (beside "isLaud" and "isShare", outside the UD_ID list).
constexpr const char* kColourSymbolsKey = "isColourBlind";
UDManager* ud() {
    return UDManager::getInstance();
}
}  // namespace

// --------------------------------------------------------------------------------------
// Lifetime
// --------------------------------------------------------------------------------------

DataManager* DataManager::createInstance() {
    delete g_instance;  // the destructor saves what it keeps in memory
    // The old object is gone before the new one is built, because the new constructor reads back
    // what the old destructor has just saved. The pointer is cleared in between so that it does
    // not name a deleted object meanwhile.
    g_instance = nullptr;
    g_instance = new DataManager();
    return g_instance;
}

DataManager* DataManager::getInstance() {
    // The pointer stays null until the constructor returns, so nothing the constructor calls may
    // come back through here: it would begin another object. After deleteInstance() a late call
    // makes a new one from the saved values.
    if (g_instance == nullptr) g_instance = new DataManager();
    return g_instance;
}

void DataManager::deleteInstance() {
    if (g_instance == nullptr) return;
    auto batch = UDManager::batch();  // what it saves and what the destructor saves: one write
    g_instance->saveDB();
    delete g_instance;
    g_instance = nullptr;
}

// Creation order matters: UpdateDaliyTime may draw fresh offers (which read the booster
// locks, whose default is the start-up magic lock read just before), and only then are
// the two offer timers loaded. What a first start writes (the defaults, the day's offers)
// is saved as one write.
DataManager::DataManager() {
    auto batch = UDManager::batch();
    // Working copies of the stored values; the second argument is the value for a player who has
    // none saved yet. Changes made to the copies reach the store through the setters or the
    // destructor.
    m_onlineFlag = ud()->getIntSave(INT_ONLINE_FLAG_NUM, 0);
    m_showFlag = ud()->getIntSave(INT_SHOW_FLAG_NUM, 0);
    m_lockFlag = ud()->getIntSave(INT_FLAG_NUM, 0);
    m_dailyFlag = ud()->getIntSave(INT_DAILYREWARD, 0);
    m_unlockLevel = getLevelLock();
    m_limitPackge = 0;
    m_showStart = false;
    m_startAction = false;
    m_itemTime = ud()->getFloatSave(FLOAT_FLOAT_ONLINE_TIME, 0.0f);
    m_startMagicLock = ud()->getBoolSave(BOOL_IS_ITEM_POTION_CAN, true);
    m_freeTime = 0.0f;
    m_showFree = ud()->getBoolSave(BOOL_FREE_TIME, false);
    m_paymentAmount = ud()->getDoubleSave(DOUBLE_PAYMENTAMOUT, 0.0);
    m_preGameItemIndex = ud()->getIntSave(INT_PREGAMEITEMINDEX, -1);
    m_inGameItemIndex = ud()->getIntSave(INT_INGAMEITEMINDEX, -1);
    UpdateDaliyTime();
    m_preGameItemTime = GetPreGameItemTime();
    m_inGameItemTime = GetInGameItemTime();
    // The bubbles read the colour-blind setting every frame: from memory, not the store.
    ColourSymbols::setStored(getColourSymbols());
}

DataManager::~DataManager() {
    // Declared first and so released last: every write below falls inside the one batch.
    auto batch = UDManager::batch();
    setFlag();
    setShowFlag();
    setDailyReward();
    setOnLine();
    SetRewardItem(GetRewardItem());
    setOnlineTime(m_itemTime);
    SetPreGameItemTime(m_preGameItemTime);
    SetInGameItemTime(m_inGameItemTime);
}

void DataManager::saveDB() {
    auto batch = UDManager::batch();
    // The timers run in memory, so their present values have to be put in the store before the
    // flush. The lock and show bits are not written here; they wait for setFlag(), setShowFlag()
    // or the destructor.
    SetPreGameItemTime(m_preGameItemTime);
    SetInGameItemTime(m_inGameItemTime);
    UDManager::store().flush();
}

// --------------------------------------------------------------------------------------
// Time
// --------------------------------------------------------------------------------------

long DataManager::getCurrentTime() const {
    return static_cast<long>(ge::WallClock::now());
}

std::tm DataManager::localTime(long t) const {
    return ge::WallClock::local(t);
}

int DataManager::localDay(long t) const {
    // The day of the month only: 5 March and 5 April both give 5, so equal results do not prove
    // the same date. canResetTime() compares whole dates.
    return localTime(t).tm_mday;
}

bool DataManager::canResetTime(long t) const {
    // 0 stands for a time that was never set, so a first use may always reset.
    if (t == 0) return true;
    const std::tm then = localTime(t);
    const std::tm today = localTime(getCurrentTime());
    // Calendar days are compared, not 24-hour spans: from 23:59 to 00:01 is a new day. The year
    // goes first because the day of the year starts again, from 364 on 31 December 2023 to 0 on 1
    // January 2024. A clock set back to an earlier day gives false.
    if (today.tm_year != then.tm_year) return today.tm_year > then.tm_year;
    return today.tm_yday > then.tm_yday;
}

// --------------------------------------------------------------------------------------
// Bit sets
// --------------------------------------------------------------------------------------

// Bits are numbered 0..30; other numbers are ignored (read as clear).
bool DataManager::bitOf(int set, int bit) {
    // Stopping at 30 keeps clear of the sign bit of a 32-bit int. For a set of 5 (binary 101), bit
    // 2 reads as true and bit 1 as false.
    if (bit < 0 || bit > 30) return false;
    return (set >> bit) & 1;
}

void DataManager::setBit(int& set, int bit) {
    // Setting a bit twice changes nothing more: 4 with bit 0 becomes 5 and stays 5.
    if (bit >= 0 && bit <= 30) set |= 1 << bit;
}

void DataManager::clearBit(int& set, int bit) {
    // The mask keeps every other bit: clearing bit 2 of 5 leaves 1.
    if (bit >= 0 && bit <= 30) set &= ~(1 << bit);
}

int DataManager::getFlag() {
    // Reads the store again and overwrites the copy in memory. After setLockFlag(3) without
    // setFlag(), this call drops bit 3, so save first when the change must last.
    return m_lockFlag = ud()->getIntSave(INT_FLAG_NUM, 0);
}
void DataManager::setFlag() {
    ud()->setIntSave(INT_FLAG_NUM, m_lockFlag);
}
bool DataManager::getLockFlag(int bit) const {
    return bitOf(m_lockFlag, bit);
}
void DataManager::setLockFlag(int bit) {
    // Changes memory only; setFlag() or the destructor writes the whole set at once.
    setBit(m_lockFlag, bit);
}
void DataManager::clearLockFlag(int bit) {
    clearBit(m_lockFlag, bit);
}

int DataManager::getShowFlag() {
    // Replaces the copy in memory just as getFlag() does, so bits not yet saved by setShowFlag()
    // are lost.
    return m_showFlag = ud()->getIntSave(INT_SHOW_FLAG_NUM, 0);
}
void DataManager::setShowFlag() {
    ud()->setIntSave(INT_SHOW_FLAG_NUM, m_showFlag);
}
bool DataManager::getLockShowFlag(int bit) const {
    return bitOf(m_showFlag, bit);
}
void DataManager::setLockShowFlag(int bit) {
    setBit(m_showFlag, bit);
}
void DataManager::clearLockShowFlag(int bit) {
    clearBit(m_showFlag, bit);
}

// --------------------------------------------------------------------------------------
// Stored flags
// --------------------------------------------------------------------------------------

bool DataManager::getVoiceFlag() {
    // Music is on until the player turns it off; so are the sound effects below, which have a key
    // of their own.
    return ud()->getBoolSave(BOOL_IS_MUSIC_OPEN, true);
}
void DataManager::setVoiceFlag(bool on) {
    ud()->setBoolSave(BOOL_IS_MUSIC_OPEN, on);
}
bool DataManager::getEffectFlag() {
    return ud()->getBoolSave(BOOL_IS_SOUND_OPEN, true);
}
void DataManager::setEffectFlag(bool on) {
    ud()->setBoolSave(BOOL_IS_SOUND_OPEN, on);
}
bool DataManager::getColourSymbols() {
    return ud()->getBoolByKey(kColourSymbolsKey, false);
}
void DataManager::setColourSymbols(bool on) {
    ud()->setBoolByKey(kColourSymbolsKey, on);
    // The store alone is not enough: drawing uses the copy in memory, which would otherwise keep
    // the old setting until a DataManager is next constructed.
    ColourSymbols::setStored(on);
}

long DataManager::getLockTime() {
    return ud()->getTimeSave(LONG_LONG_LOCKLEVEL_TIME);
}
void DataManager::starLockTime(long t) {
    ud()->setTimeSave(LONG_LONG_LOCKLEVEL_TIME, t);
}
long DataManager::getLimitTime() {
    return ud()->getTimeSave(LONG_LONG_LIMIT);
}
void DataManager::setLimitTime(long t) {
    ud()->setTimeSave(LONG_LONG_LIMIT, t);
}
int DataManager::GetLimitState() {
    return ud()->getIntSave(INT_GETLIMIT_STATE, 0);
}
void DataManager::SetLimitState(int state) {
    ud()->setIntSave(INT_GETLIMIT_STATE, state);
}
long DataManager::getTaksTime() {
    return ud()->getTimeSave(LONG_LONG_TAKS);
}
void DataManager::setTaksTime(long t) {
    ud()->setTimeSave(LONG_LONG_TAKS, t);
}
int DataManager::GetTaksState() {
    return ud()->getIntSave(INT_TAKS_STATE, 0);
}
void DataManager::SetTaksState(int state) {
    ud()->setIntSave(INT_TAKS_STATE, state);
}
int DataManager::GetTaksNum() {
    return ud()->getIntSave(INT_TAKS_NUM, 0);
}
void DataManager::SetTaksNum(int n) {
    ud()->setIntSave(INT_TAKS_NUM, n);
}
bool DataManager::isExitTaks() {
    // True until something else is saved, whereas the state and the number above start at 0.
    return ud()->getBoolSave(BOOL_IS_EXIT_TAKS, true);
}
void DataManager::setExitTaks(bool on) {
    ud()->setBoolSave(BOOL_IS_EXIT_TAKS, on);
}
bool DataManager::isExitLimit() {
    return ud()->getBoolSave(BOOL_IS_EXIT, true);
}
void DataManager::setExitLimit(bool on) {
    ud()->setBoolSave(BOOL_IS_EXIT, on);
}
int DataManager::getLimiteType() {
    return ud()->getIntSave(INT_LIMITE_LEVEL_TYPE, 1);
}
void DataManager::setLimiteType(int type) {
    ud()->setIntSave(INT_LIMITE_LEVEL_TYPE, type);
}
bool DataManager::getOneStart() {
    return ud()->getBoolSave(BOOL_ONTEXIT_TIME, false);
}
bool DataManager::isFirstLogin() {
    return ud()->getBoolSave(BOOL_IS_FIRST, true);
}
void DataManager::setFirstLogin(bool first) {
    ud()->setBoolSave(BOOL_IS_FIRST, first);
}
bool DataManager::isFirstGuideShown() {
    // Stored under a plain text key, so changing the string would make every existing player read
    // as not having seen the guide.
    return ud()->getBoolByKey("isFirstGuideShown", false);
}
void DataManager::setFirstGuideShown(bool shown) {
    ud()->setBoolByKey("isFirstGuideShown", shown);
}
bool DataManager::getIsShowWeixin() {
    return ud()->getBoolSave(BOOL_SHOW_WEIXIN, false);
}
void DataManager::setIsShowWeixin(bool shown) {
    ud()->setBoolSave(BOOL_SHOW_WEIXIN, shown);
}
bool DataManager::isLaud() {
    // Once true, canShowLaud() stops offering the rating. PlatformManager sets it after a long
    // enough stay on the rating page.
    return ud()->getBoolByKey("isLaud", false);
}
void DataManager::setLaud(bool rated) {
    ud()->setBoolByKey("isLaud", rated);
}
bool DataManager::isShare() {
    return ud()->getBoolByKey("isShare", false);
}
void DataManager::setShare(bool shared) {
    ud()->setBoolByKey("isShare", shared);
}

void DataManager::setShowFree(bool shown) {
    // Memory and store change together, so this flag needs no write in the destructor, unlike the
    // bit sets.
    m_showFree = shown;
    ud()->setBoolSave(BOOL_FREE_TIME, shown);
}

// --------------------------------------------------------------------------------------
// Hand-over values
// --------------------------------------------------------------------------------------

// Result windows can overlap (the school opens the level-start dialog over itself), so
// each window that opens counts one and each that closes takes one back.
void DataManager::setShow_Win(bool shown) {
    // Open, open, close leaves a count of 1, so the window underneath still counts as shown. A
    // close without an open is ignored; a negative count would swallow the next open.
    if (shown)
        ++m_showWinCount;
    else if (m_showWinCount > 0)
        --m_showWinCount;
}

void DataManager::setGameStart(int level, int itemChoice, bool addTen, bool lava, bool butterfly) {
    // showInterstitial() compares m_currLevel with its level limit, so this has to be set before
    // it is asked. Nothing here goes to the store: the choices last in memory until the next start
    // replaces them.
    m_currLevel = level;
    m_startLevel = level;
    m_startItemChoice = itemChoice;
    m_startAddTen = addTen;
    m_startLava = lava;
    m_startButterfly = butterfly;
}
