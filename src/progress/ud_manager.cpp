/*
 * Turns typed reads and writes of saved values into calls on one shared key store. An identifier
 * is first looked up in a fixed key table; without a key, a read falls back to a default or empty
 * text and a write does nothing. The typed setters store and then flush, while times travel as
 * text through the string accessors. Counts get a range check on the way out, and values numbered
 * by level or index use key strings built on demand. The singleton object holds no data itself, so
 * all state lives in the store.
 */
#include "progress/ud_manager.h"

#include <array>
#include <cinttypes>
#include <cstdio>

#include "data/number_text.h"
#include "engine/core/log.h"
#include "engine/store/key_store.h"

namespace {

// Created on demand by getInstance and reset by deleteInstance. The class has no data members, so
// a deleted and recreated instance sees the same saved values.
UDManager* g_instance = nullptr;

// Index = UD_ID. These strings are the saved file's keys.
constexpr std::array<const char*, UD_ID_COUNT> kKeys{{
    "BOOL_IS_MUSIC_OPEN",          // 0
    "BOOL_IS_SOUND_OPEN",          // 1
    "INT_NOW_LEVEL",               // 2
    "BOOL_IS_FIRST_RUN",           // 3
    "INT_HEART_NUM",               // 4
    "INT_RED_BUBBLE_NUM",          // 5
    "INT_YELLOW_BUBBLE_NUM",       // 6
    "INT_BLUE_BUBBLE_NUM",         // 7
    "INT_GREEN_BUBBLE_NUM",        // 8
    "INT_PURPLE_BUBBLE_NUM",       // 9
    "BOOL_IS_ITEM_POTION_CAN",     // 10
    "BOOL_IS_ITEM_ORACLE_NUM",     // 11
    "BOOL_IS_ITEM_SPARKLE_NUM",    // 12
    "BOOL_IS_ITEM_EXTENDED_NUM",   // 13
    "LONG_LONG_ITEM_START_TIME",   // 14
    "INT_ITEM_WHICH_START",        // 15
    "INT_ITEM_LAVA_NUM",           // 16
    "INT_ITEM_TENBALL_NUM",        // 17
    "INT_ITEM_SPRITE_NUM",         // 18
    "LONG_LONG_EXIT_TIME",         // 19
    "BOOL_ONTEXIT_TIME",           // 20
    "INT_ITEM_REDMAGIC_NUM",       // 21
    "INT_ITEM_YELLOWMAGIC_NUM",    // 22
    "INT_ITEM_BLUEMAGIC_NUM",      // 23
    "INT_ITEM_MAGIC",              // 24
    "INT_ITEM_MAGIC_STATE",        // 25
    "BOOL_ONESTART",               // 26
    "INT_ITEM_FIREBALL_NUM",       // 27
    "INT_ITEM_RAINBOWBALL_NUM",    // 28
    "INT_ITEM_MAGICBALL_NUM",      // 29
    "INT_UNLOCK_NUM",              // 30
    "LONG_LONG_LOCKKUNNAN_TIME",   // 31
    "INT_FLAG_NUM",                // 32
    "INT_SHOW_FLAG_NUM",           // 33
    "LONG_LONG_LOCKLEVEL_TIME",    // 34
    "INT_DAILYREWARD",             // 35
    "LONG_LONG_DAILYREWARD_TIME",  // 36
    "INT_DAILYREWARD_INDEX",       // 37
    "BOOL_ADD_BALL",               // 38
    "BOOL_LAVAL_BALL",             // 39
    "BOOL_SPRITE_BALL",            // 40
    "BOOL_WIN_FIRE_BALL",          // 41
    "BOOL_WIN_MAGIC_BALL",         // 42
    "BOOL_WIN_RAIN_BALL",          // 43
    "BOOL_IS_EXIT",                // 44
    "INT_SHOW_LEVEL",              // 45
    "LONG_LONG_LIMIT",             // 46
    "INT_GETLIMIT_STATE",          // 47
    "LONG_LONG_TAKS",              // 48
    "INT_TAKS_STATE",              // 49
    "INT_TAKS_NUM",                // 50
    "BOOL_IS_EXIT_TAKS",           // 51
    "INT_DAILYREWARD_STATE",       // 52
    "BOOL_IS_DAILYREWARD_TAKS",    // 53
    "INT_MAX_HEART_NUM",           // 54
    "INT_ITEM",                    // 55
    "FLOAT_FLOAT_ITEM_TIME",       // 56
    "INT_ONLINE_FLAG_NUM",         // 57
    "FLOAT_FLOAT_ONLINE_TIME",     // 58
    "INT_LIMITE_LEVEL_TYPE",       // 59
    "INT_GOLD_NUM",                // 60
    "BOOL_IS_SHOW_MAGIC",          // 61
    "BOOL_FREE_TIME",              // 62
    "BOOL_FIRST_CHARGE",           // 63
    "",                            // 64
    "",                            // 65
    "INT_HAS_SHOW_LEVEL",          // 66
    "BOOL_IS_FIRST",               // 67
    "BOOL_SHOW_WARD",              // 68
    "BOOL_SHOW_WEIXIN",            // 69
    "INT_REVIVE_ITEM",             // 70
    "DOUBLE_PAYMENTAMOUT",         // 71
    "INT_PREGAMEITEMINDEX",        // 72
    "FLOAT_PREGAMEITEMTIME",       // 73
    "LONG_PREGAMEITEMDAILY",       // 74
    "INT_INGAMEITEMINDEX",         // 75
    "FLOAT_INGAMEITEMTIME",        // 76
    "LONG_INGAMEITEMDAILY",        // 77
}};

// The key of `id`, or null when it has none (reads give the default, writes are dropped).
const char* keyOf(UD_ID id) {
    const int i = static_cast<int>(id);
    // The range tests must come first, since || stops before the table is indexed with a bad
    // number. For example, 78 fails the range test, while 64 is in range but has an empty string;
    // both give null.
    if (i < 0 || i >= UD_ID_COUNT || kKeys[static_cast<std::size_t>(i)][0] == '\0') return nullptr;
    return kKeys[static_cast<std::size_t>(i)];
}

}  // namespace

UDManager* UDManager::createInstance() {
    // A second call returns the existing object rather than a new one.
    return getInstance();
}

UDManager* UDManager::getInstance() {
    if (g_instance == nullptr) g_instance = new UDManager();
    return g_instance;
}

void UDManager::deleteInstance() {
    // Deleting null is harmless, so this can be called twice. Clearing the pointer lets
    // getInstance build a new object; pointers handed out earlier must not be used afterwards.
    delete g_instance;
    g_instance = nullptr;
}

ge::KeyStore& UDManager::store() {
    // Installing comes before the dereference below, so the returned reference has a store behind
    // it. A game that wants its own store should install it before the first access here, or early
    // values go to the in-memory one.
    if (ge::KeyStore::shared() == nullptr) ge::KeyStore::installShared(ge::KeyStore::inMemory());
    return *ge::KeyStore::shared();
}

ge::KeyStore::Batch UDManager::batch() {
    // The caller has to keep the result in a named variable. A discarded temporary is destroyed at
    // the end of its own statement, before the writes it was meant to group.
    return ge::KeyStore::Batch(store());
}

const char* UDManager::getSaveKey(UD_ID id) {
    const char* key = keyOf(id);
    // Gives "" where keyOf gives null, so the result can be used as text without a null test.
    return key != nullptr ? key : "";
}

int UDManager::getIntSave(UD_ID id, int def) {
    const char* key = keyOf(id);
    return key != nullptr ? store().getInt(key, def) : def;
}

namespace {
// Brings a stored count into its range; a value outside is written back as the nearest
// limit, so that the line is logged once and every later reader agrees.
int clampStoredCount(const std::string& key, int value, int lo, int hi) {
    // The usual case: a value on or between the limits is returned with no log line and no write.
    if (value >= lo && value <= hi) return value;
    // Relies on lo <= hi. With limits 0..99, a stored -5 becomes 0 and 120 becomes 99.
    const int fixed = value < lo ? lo : hi;
    ge::log("saved %s = %d is outside %d..%d; it reads as %d", key.c_str(), value, lo, hi, fixed);
    UDManager::store().setInt(key, fixed);
    return fixed;
}
}  // namespace

int UDManager::getCountSave(UD_ID id, int def, int lo, int hi) {
    const char* key = keyOf(id);
    // With no key there is nothing to read or write back, so the default is returned without the
    // range check.
    if (key == nullptr) return def;
    return clampStoredCount(key, store().getInt(key, def), lo, hi);
}

int UDManager::getCountByKey(const std::string& key, int def, int lo, int hi) {
    return clampStoredCount(key, store().getInt(key, def), lo, hi);
}

float UDManager::getFloatSave(UD_ID id, float def) {
    // Logged before the key lookup, so identifiers without a key show up in the log as well.
    ge::log("UD_ID==%d", static_cast<int>(id));
    const char* key = keyOf(id);
    const float value = key != nullptr ? store().getFloat(key, def) : def;
    ge::log("UD_ID==%d", static_cast<int>(id));
    return value;
}

double UDManager::getDoubleSave(UD_ID id, double def) {
    const char* key = keyOf(id);
    return key != nullptr ? store().getDouble(key, def) : def;
}

bool UDManager::getBoolSave(UD_ID id, bool def) {
    const char* key = keyOf(id);
    return key != nullptr ? store().getBool(key, def) : def;
}

std::string UDManager::getStringSave(UD_ID id) {
    const char* key = keyOf(id);
    return key != nullptr ? store().getString(key, "") : std::string();
}

void UDManager::setIntSave(UD_ID id, int value) {
    // A null key skips both the write and the flush; the other typed setters follow the same
    // pattern.
    if (const char* key = keyOf(id)) {
        store().setInt(key, value);
        // Inside a batch, the write reaches the file when the batch ends, together with the
        // others.
        store().flush();
    }
}

void UDManager::setFloatSave(UD_ID id, float value) {
    if (const char* key = keyOf(id)) {
        store().setFloat(key, value);
        store().flush();
    }
}

void UDManager::setDoubleSave(UD_ID id, double value) {
    if (const char* key = keyOf(id)) {
        store().setDouble(key, value);
        store().flush();
    }
}

void UDManager::setBoolSave(UD_ID id, bool value) {
    if (const char* key = keyOf(id)) {
        store().setBool(key, value);
        store().flush();
    }
}

void UDManager::setStringSave(UD_ID id, const char* value) {
    if (const char* key = keyOf(id)) {
        // Null is stored as empty text, which getStringSave returns just as it does for an absent
        // key.
        store().setString(key, value != nullptr ? value : "");
        store().flush();
    }
}

std::int64_t UDManager::getTimeSave(UD_ID id) {
    // An identifier without a key yields empty text here, and so reads as time 0.
    return parseLeadingInt64(getStringSave(id));
}

void UDManager::setTimeSave(UD_ID id, std::int64_t seconds) {
    // The longest 64-bit value, -9223372036854775808, takes 20 characters plus the terminator, so
    // 32 bytes are enough.
    char text[32];
    // PRId64 supplies the right conversion whether the platform defines int64_t as long or long
    // long.
    std::snprintf(text, sizeof text, "%" PRId64, seconds);
    // Going through the string setter brings its key check and flush along.
    setStringSave(id, text);
}

// Pattern keys are formatted into a zero-filled 64-byte buffer; the longest possible
// key ("GetLevelReward-2147483648") is far shorter, and snprintf bounds it anyway.
std::string UDManager::scoreKey(int level) {
    char key[64] = {};
    std::snprintf(key, sizeof key, "SCORE%d", level);
    // The returned string copies the text up to the terminator, so it outlives the local buffer.
    // Level 12 gives "SCORE12", with no zero padding.
    return key;
}

std::string UDManager::starKey(int level) {
    char key[64] = {};
    std::snprintf(key, sizeof key, "STAR%d", level);
    return key;
}

std::string UDManager::levelRewardKey(int level) {
    char key[64] = {};
    std::snprintf(key, sizeof key, "GetLevelReward%d", level);
    return key;
}

std::string UDManager::luckyKey(int index) {
    char key[64] = {};
    std::snprintf(key, sizeof key, "isLucky%d", index);
    return key;
}

int UDManager::getIntByKey(const std::string& key, int def) {
    // The key is used exactly as given, without the identifier table, so a misspelt key simply
    // reads as the default.
    return store().getInt(key, def);
}

bool UDManager::getBoolByKey(const std::string& key, bool def) {
    return store().getBool(key, def);
}

void UDManager::setIntByKey(const std::string& key, int value) {
    // A wrong key is not rejected here: the value is stored under that name, where readers of the
    // intended key won't find it.
    store().setInt(key, value);
    store().flush();
}

void UDManager::setBoolByKey(const std::string& key, bool value) {
    store().setBool(key, value);
    store().flush();
}
