#pragma once
// Typed access to the saved state, by identifier.
//
// Every saved value has an identifier in UD_ID; the identifier picks a fixed key string
// (`getSaveKey`) and the value is read or written with its type in the engine's key
// store (`ge::KeyStore::shared()`; an in-memory store is installed when the game has none
// yet). Reads go to the store each time and nothing is cached; every write is flushed at
// once, so a value survives the process being killed right after it was set. Writes that
// belong together go in a batch (`UDManager::batch()`): they are flushed together when
// it ends, all or none of them.
//
// The key strings are what the save file holds: never change one. Identifiers without a
// key (64, 65) and identifiers out of range read as the caller's default and ignore
// writes. Times are whole seconds since the epoch, kept as decimal text.
//
// A few values live under keys built from a pattern and a number ("SCORE%d", ...); the
// key functions below build them and the ByKey accessors read and write them, with the
// same flush-on-write rule. The fixed keys "isLaud", "isShare" and "payMoney" go through
// the ByKey accessors too.

#include <cstdint>
#include <string>

#include "engine/store/key_store.h"

enum UD_ID : int {
    BOOL_IS_MUSIC_OPEN = 0,
    BOOL_IS_SOUND_OPEN = 1,
    INT_NOW_LEVEL = 2,
    BOOL_IS_FIRST_RUN = 3,
    INT_HEART_NUM = 4,
    INT_RED_BUBBLE_NUM = 5,
    INT_YELLOW_BUBBLE_NUM = 6,
    INT_BLUE_BUBBLE_NUM = 7,
    INT_GREEN_BUBBLE_NUM = 8,
    INT_PURPLE_BUBBLE_NUM = 9,
    BOOL_IS_ITEM_POTION_CAN = 10,
    BOOL_IS_ITEM_ORACLE_NUM = 11,
    BOOL_IS_ITEM_SPARKLE_NUM = 12,
    BOOL_IS_ITEM_EXTENDED_NUM = 13,
    LONG_LONG_ITEM_START_TIME = 14,
    INT_ITEM_WHICH_START = 15,
    INT_ITEM_LAVA_NUM = 16,
    INT_ITEM_TENBALL_NUM = 17,
    INT_ITEM_SPRITE_NUM = 18,
    LONG_LONG_EXIT_TIME = 19,
    BOOL_ONTEXIT_TIME = 20,
    INT_ITEM_REDMAGIC_NUM = 21,
    INT_ITEM_YELLOWMAGIC_NUM = 22,
    INT_ITEM_BLUEMAGIC_NUM = 23,
    INT_ITEM_MAGIC = 24,
    INT_ITEM_MAGIC_STATE = 25,
    BOOL_ONESTART = 26,
    INT_ITEM_FIREBALL_NUM = 27,
    INT_ITEM_RAINBOWBALL_NUM = 28,
    INT_ITEM_MAGICBALL_NUM = 29,
    INT_UNLOCK_NUM = 30,
    LONG_LONG_LOCKKUNNAN_TIME = 31,
    INT_FLAG_NUM = 32,
    INT_SHOW_FLAG_NUM = 33,
    LONG_LONG_LOCKLEVEL_TIME = 34,
    INT_DAILYREWARD = 35,
    LONG_LONG_DAILYREWARD_TIME = 36,
    INT_DAILYREWARD_INDEX = 37,
    BOOL_ADD_BALL = 38,
    BOOL_LAVAL_BALL = 39,
    BOOL_SPRITE_BALL = 40,
    BOOL_WIN_FIRE_BALL = 41,
    BOOL_WIN_MAGIC_BALL = 42,
    BOOL_WIN_RAIN_BALL = 43,
    BOOL_IS_EXIT = 44,
    INT_SHOW_LEVEL = 45,
    LONG_LONG_LIMIT = 46,
    INT_GETLIMIT_STATE = 47,
    LONG_LONG_TAKS = 48,
    INT_TAKS_STATE = 49,
    INT_TAKS_NUM = 50,
    BOOL_IS_EXIT_TAKS = 51,
    INT_DAILYREWARD_STATE = 52,
    BOOL_IS_DAILYREWARD_TAKS = 53,
    INT_MAX_HEART_NUM = 54,
    INT_ITEM = 55,
    FLOAT_FLOAT_ITEM_TIME = 56,
    INT_ONLINE_FLAG_NUM = 57,
    FLOAT_FLOAT_ONLINE_TIME = 58,
    INT_LIMITE_LEVEL_TYPE = 59,
    INT_GOLD_NUM = 60,
    BOOL_IS_SHOW_MAGIC = 61,
    BOOL_FREE_TIME = 62,
    BOOL_FIRST_CHARGE = 63,
    UD_ID_UNUSED_64 = 64,  // no key: kept so that the numbering of the others holds
    UD_ID_UNUSED_65 = 65,
    INT_HAS_SHOW_LEVEL = 66,
    BOOL_IS_FIRST = 67,
    BOOL_SHOW_WARD = 68,
    BOOL_SHOW_WEIXIN = 69,
    INT_REVIVE_ITEM = 70,
    DOUBLE_PAYMENTAMOUT = 71,
    INT_PREGAMEITEMINDEX = 72,
    FLOAT_PREGAMEITEMTIME = 73,
    LONG_PREGAMEITEMDAILY = 74,
    INT_INGAMEITEMINDEX = 75,
    FLOAT_INGAMEITEMTIME = 76,
    LONG_INGAMEITEMDAILY = 77,
    UD_ID_COUNT = 78,
};

class UDManager {
  public:
    /// Creates the singleton when there is none and returns it.
    static UDManager* createInstance();
    /// The singleton, created on first use.
    static UDManager* getInstance();
    /// Destroys the singleton (the saved file stays).
    static void deleteInstance();

    /// Key string of `id`; "" for an identifier without a key.
    static const char* getSaveKey(UD_ID id);

    int getIntSave(UD_ID id, int def);
    /// Logs "UD_ID==<id>" before and after the lookup.
    float getFloatSave(UD_ID id, float def);
    double getDoubleSave(UD_ID id, double def);
    bool getBoolSave(UD_ID id, bool def);
    /// Stored text, or "" when absent.
    std::string getStringSave(UD_ID id);

    /// A stored count (hearts, gold, a stock, a level), brought into [lo, hi] as it is
    /// read: a value outside is logged once, replaced by the nearest limit and written
    /// back. Absent keys give `def` as they are.
    int getCountSave(UD_ID id, int def, int lo, int hi);
    int getCountByKey(const std::string& key, int def, int lo, int hi);

    void setIntSave(UD_ID id, int value);
    void setFloatSave(UD_ID id, float value);
    void setDoubleSave(UD_ID id, double value);
    void setBoolSave(UD_ID id, bool value);
    void setStringSave(UD_ID id, const char* value);

    /// A time (seconds since the epoch) kept as decimal text; absent or non-numeric text
    /// reads as 0, out-of-range text as the nearest 64-bit limit.
    std::int64_t getTimeSave(UD_ID id);
    void setTimeSave(UD_ID id, std::int64_t seconds);

    // Pattern keys ---------------------------------------------------------------------

    /// "SCORE%d", "STAR%d", "GetLevelReward%d" and "isLucky%d" with the number.
    static std::string scoreKey(int level);
    static std::string starKey(int level);
    static std::string levelRewardKey(int level);
    static std::string luckyKey(int index);

    int getIntByKey(const std::string& key, int def);
    bool getBoolByKey(const std::string& key, bool def);
    void setIntByKey(const std::string& key, int value);
    void setBoolByKey(const std::string& key, bool value);

    /// The store in use (installed on first use when the game has none).
    static ge::KeyStore& store();
    /// A batch on that store: the writes made while it lives are flushed together at its
    /// end (see ge::KeyStore::Batch).   auto batch = UDManager::batch();
    static ge::KeyStore::Batch batch();

  private:
    UDManager() = default;
};
