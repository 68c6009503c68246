// A saved state written by one run of the game is read back by the next, on a real file.

#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "progress_fixture.h"

namespace {

// Runs the progress fixture on a store file instead of the in-memory store. The base set-up still
// comes first, for the clock, time zone and log sink, and then the singletons are built again on
// the file. Tests write through dm, call newProcess() and read the same path back.
class PersistenceTest : public ProgressTest {
  protected:
    void SetUp() override {
        ProgressTest::SetUp();
        // The process id and the test name together give each test its own directory, so test
        // processes running side by side don't share a save.
        dir_ = std::filesystem::temp_directory_path() /
               ("hexbrew-progress-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a directory left by an earlier aborted run could have this
        // same name. Its save would be read as this player's progress.
        std::filesystem::remove_all(dir_);
        path_ = (dir_ / "save.db").string();
        // The store is installed before DataManager is built, so the manager reads the file from
        // its first access. This also points dm at the new instance.
        resetSingletons(ge::KeyStore::open(path_));
    }
    void TearDown() override {
        // The base teardown goes first because the DataManager destructor still writes its timers
        // and flag sets, and it needs the installed store for that. Only then is the store
        // released and the directory deleted.
        ProgressTest::TearDown();
        ge::KeyStore::installShared(nullptr);
        std::filesystem::remove_all(dir_);
    }

    // Application end, then a new process opening the same file.
    void newProcess() {
        // DataManager goes before UDManager and the store, as its destructor saves what is still
        // only in memory. The old store is dropped before the path is opened again, so what the
        // next run reads has been through the file. Pointers to the old managers are dead after
        // this call; dm is renewed by resetSingletons().
        DataManager::deleteInstance();
        UDManager::deleteInstance();
        ge::KeyStore::installShared(nullptr);
        resetSingletons(ge::KeyStore::open(path_));
    }

    std::filesystem::path dir_;
    std::string path_;
};

TEST_F(PersistenceTest, ProgressWrittenByOneRunIsReadByTheNext) {
    dm->setGold(4321);
    dm->setLife(3);
    dm->setLastTime(1700000123);
    dm->setLevelLock(36);
    dm->setLevelScore(12, 8800);
    dm->setLevelStar(12, 3);
    dm->setGetLevelReward(true, 12);
    dm->setIsLucky(2, true);
    dm->setLaud(true);
    dm->setShare(true);
    dm->updatePayMoney(6);
    // Item types are plain indices here: type 0 is stored under INT_ITEM_RAINBOWBALL_NUM and type
    // 6 under INT_REVIVE_ITEM.
    dm->saveItem(0, 9);
    dm->saveItem(6, 2);
    dm->setMagic2(4);
    dm->setRedNum(17);
    dm->setStartMagic(1700000456);
    // Sound settings are on for a fresh player, so only false can show that the value was stored.
    dm->setVoiceFlag(false);
    dm->savePaymentAmount(2.99);
    dm->setLockFlag(3);  // in memory until teardown
    dm->setOnLineFlag(2);
    dm->setItemTime(123.5f);  // running online timer, stored at teardown
    dm->setMPreGameItemTime(77.0f);

    newProcess();

    // Every value under its key string, straight from the file.
    ge::KeyStore& file = store();
    // The fallback given to each typed read differs from the value expected, so a key that was
    // never written fails the check instead of passing by default.
    EXPECT_EQ(file.getInt("INT_GOLD_NUM", 0), 4321);
    EXPECT_EQ(file.getInt("INT_HEART_NUM", 0), 3);
    // Times are kept as decimal text, so they are compared as strings here and as numbers through
    // the manager further down.
    EXPECT_EQ(file.getString("LONG_LONG_EXIT_TIME"), "1700000123");
    EXPECT_EQ(file.getInt("INT_UNLOCK_NUM", 0), 36);
    EXPECT_EQ(file.getInt("SCORE12", 0), 8800);
    EXPECT_EQ(file.getInt("STAR12", 0), 3);
    EXPECT_TRUE(file.getBool("GetLevelReward12", false));
    EXPECT_TRUE(file.getBool("isLucky2", false));
    EXPECT_TRUE(file.getBool("isLaud", false));
    EXPECT_TRUE(file.getBool("isShare", false));
    EXPECT_EQ(file.getInt("payMoney", 0), 6);
    EXPECT_EQ(file.getInt("INT_ITEM_RAINBOWBALL_NUM", 0), 9);
    EXPECT_EQ(file.getInt("INT_REVIVE_ITEM", 0), 2);
    EXPECT_EQ(file.getInt("INT_ITEM_YELLOWMAGIC_NUM", 0), 4);
    EXPECT_EQ(file.getInt("INT_RED_BUBBLE_NUM", 0), 17);
    EXPECT_EQ(file.getString("LONG_LONG_ITEM_START_TIME"), "1700000456");
    EXPECT_FALSE(file.getBool("BOOL_IS_MUSIC_OPEN", true));
    // 2.99 has no exact binary form, yet it is compared with ==. The store has to give back the
    // very same double, not one rounded on its way through text.
    EXPECT_EQ(file.getDouble("DOUBLE_PAYMENTAMOUT", 0.0), 2.99);
    // Flag sets are stored as one int with bit n for flag n: flag 3 gives 8, and flag 2 in the
    // next line gives 4.
    EXPECT_EQ(file.getInt("INT_FLAG_NUM", 0), 1 << 3);
    EXPECT_EQ(file.getInt("INT_ONLINE_FLAG_NUM", 0), 1 << 2);
    // The running online timer lives under this key. FLOAT_FLOAT_ITEM_TIME is a different value,
    // the full length of the countdown, read by GetRewardItemTime().
    EXPECT_EQ(file.getFloat("FLOAT_FLOAT_ONLINE_TIME", 0.0f), 123.5f);
    EXPECT_EQ(file.getFloat("FLOAT_PREGAMEITEMTIME", 0.0f), 77.0f);

    // And through the manager of the new run.
    EXPECT_EQ(dm->getGold(), 4321);
    EXPECT_EQ(dm->getLife(), 3);
    EXPECT_EQ(dm->getLastLifeTime(), 1700000123);
    EXPECT_EQ(dm->getLevelLock(), 36);
    EXPECT_EQ(dm->getLevelScore(12), 8800);
    EXPECT_EQ(dm->getPaymentAmount(), 2.99);
    // The flag sets and both timers were written only as the first manager was destroyed, so these
    // last four reads cover the whole way: memory, destructor, file, new manager.
    EXPECT_TRUE(dm->getLockFlag(3));
    EXPECT_TRUE(dm->getOnLineFlag(2));
    EXPECT_EQ(dm->getItemTime(), 123.5f);
    EXPECT_EQ(dm->getMPreGameItemTime(), 77.0f);
}

// Every accessor writes under its own key: set each to a distinct value in one run, then
// read every key string back from the file in the next.
// A setter and a getter of DataManager as plain functions (table entries).
#define ACCESSORS(setter, getter) \
    [](DataManager* d, auto v) { d->setter(v); }, [](DataManager* d) { return d->getter(); }

TEST_F(PersistenceTest, EveryAccessorWritesItsOwnKey) {
    // The table rows hold plain function pointers. The lambdas from ACCESSORS capture nothing and
    // so convert to them, and their auto parameter takes its type from the set member, which lets
    // one macro serve the int, bool, long and float tables.
    struct IntKey {
        const char* key;
        void (*set)(DataManager*, int);
        int (*get)(DataManager*);
    };
    // A row's position decides its test value: row i is set to 100 + i. Rows can be added or moved
    // freely as long as the values stay within the level limit of 300.
    const IntKey ints[] = {
        {"INT_HEART_NUM", ACCESSORS(setLife, getLife)},
        {"INT_RED_BUBBLE_NUM", ACCESSORS(setRedNum, getRedNum)},
        {"INT_YELLOW_BUBBLE_NUM", ACCESSORS(setYellowNum, getYellowNum)},
        {"INT_BLUE_BUBBLE_NUM", ACCESSORS(setBlueNum, getBlueNum)},
        {"INT_ITEM_REDMAGIC_NUM", ACCESSORS(setMagic1, getMagic1)},
        {"INT_ITEM_YELLOWMAGIC_NUM", ACCESSORS(setMagic2, getMagic2)},
        {"INT_ITEM_BLUEMAGIC_NUM", ACCESSORS(setMagic3, getMagic3)},
        {"INT_ITEM_MAGIC", ACCESSORS(setItemMagic, getItemMagic)},
        {"INT_ITEM_MAGIC_STATE", ACCESSORS(setMagicState, getMagicState)},
        {"INT_UNLOCK_NUM", ACCESSORS(setLevelLock, getLevelLock)},
        {"INT_DAILYREWARD_INDEX", ACCESSORS(setDailyDay, getDailyDay)},
        {"INT_SHOW_LEVEL", ACCESSORS(setShowMapLevel, getShowMapLevel)},
        {"INT_GETLIMIT_STATE", ACCESSORS(SetLimitState, GetLimitState)},
        {"INT_TAKS_STATE", ACCESSORS(SetTaksState, GetTaksState)},
        {"INT_TAKS_NUM", ACCESSORS(SetTaksNum, GetTaksNum)},
        {"INT_DAILYREWARD_STATE", ACCESSORS(SetRailyRewardState, GetRailyRewardState)},
        {"INT_MAX_HEART_NUM", ACCESSORS(setMaxLife, getMaxLife)},
        {"INT_ITEM", ACCESSORS(SetRewardItem, GetRewardItem)},
        {"INT_LIMITE_LEVEL_TYPE", ACCESSORS(setLimiteType, getLimiteType)},
        {"INT_GOLD_NUM", ACCESSORS(setGold, getGold)},
        {"INT_HAS_SHOW_LEVEL", ACCESSORS(setHasShowLevel, getHasShowLevel)},
        {"INT_PREGAMEITEMINDEX", ACCESSORS(SetPreGameItemIndex, GetPreGameItemIndex)},
        {"INT_INGAMEITEMINDEX", ACCESSORS(SetInGameItemIndex, GetInGameItemIndex)},
    };
    struct BoolKey {
        const char* key;
        void (*set)(DataManager*, bool);
        bool (*get)(DataManager*);
        // What a player without this key gets. The test stores the opposite and passes this as the
        // fallback when reading, so a setter that wrote nothing, or wrote elsewhere, is noticed.
        bool freshValue;
    };
    const BoolKey bools[] = {
        {"BOOL_IS_MUSIC_OPEN", ACCESSORS(setVoiceFlag, getVoiceFlag), true},
        {"BOOL_IS_SOUND_OPEN", ACCESSORS(setEffectFlag, getEffectFlag), true},
        {"BOOL_IS_ITEM_POTION_CAN", ACCESSORS(setLockMagic, isLockMagic), true},
        {"BOOL_ONESTART", ACCESSORS(setStartGame, getIsStart), false},
        {"BOOL_ADD_BALL", ACCESSORS(setLockAdd, isLockAdd), true},
        {"BOOL_LAVAL_BALL", ACCESSORS(setLockLava, isLockLava), true},
        {"BOOL_SPRITE_BALL", ACCESSORS(setLockSprite, isLockSprite), true},
        {"BOOL_WIN_FIRE_BALL", ACCESSORS(setWinLockFire, isWinLockFire), true},
        {"BOOL_WIN_MAGIC_BALL", ACCESSORS(setWinLockMagic, isWinLockMagic), true},
        {"BOOL_WIN_RAIN_BALL", ACCESSORS(setWinLockRain, isWinLockRain), true},
        {"BOOL_IS_EXIT", ACCESSORS(setExitLimit, isExitLimit), true},
        {"BOOL_IS_EXIT_TAKS", ACCESSORS(setExitTaks, isExitTaks), true},
        {"BOOL_IS_DAILYREWARD_TAKS", ACCESSORS(setStartDaily, isStartDaily), true},
        {"BOOL_IS_SHOW_MAGIC", ACCESSORS(setShowMagic, isShowMagic), false},
        {"BOOL_IS_FIRST", ACCESSORS(setFirstLogin, isFirstLogin), true},
        {"BOOL_SHOW_WARD", ACCESSORS(setIsShowWard, getIsShowWard), false},
        {"BOOL_SHOW_WEIXIN", ACCESSORS(setIsShowWeixin, getIsShowWeixin), false},
    };
    struct TimeKey {
        const char* key;
        // The values used below need more than 32 bits, so this table relies on a platform where
        // long has 64.
        void (*set)(DataManager*, long);
        long (*get)(DataManager*);
    };
    const TimeKey times[] = {
        {"LONG_LONG_ITEM_START_TIME", ACCESSORS(setStartMagic, getStartMagic)},
        {"LONG_LONG_EXIT_TIME", ACCESSORS(setLastTime, getLastLifeTime)},
        {"LONG_LONG_LOCKLEVEL_TIME", ACCESSORS(starLockTime, getLockTime)},
        {"LONG_LONG_DAILYREWARD_TIME", ACCESSORS(setDailyRewardTime, getDailyRewardTime)},
        {"LONG_LONG_LIMIT", ACCESSORS(setLimitTime, getLimitTime)},
        {"LONG_LONG_TAKS", ACCESSORS(setTaksTime, getTaksTime)},
        {"LONG_PREGAMEITEMDAILY", ACCESSORS(SetPreGameDaily, GetPreGameDaily)},
        {"LONG_INGAMEITEMDAILY", ACCESSORS(SetInGameDaily, GetInGameDaily)},
    };
    struct FloatKey {
        const char* key;
        void (*set)(DataManager*, float);
        float (*get)(DataManager*);
    };
    // The order matters here, unlike in the other tables: the values 10.25, 11.25 and 12.25 are
    // handed out by position and are written as literals in the checks after the restart.
    const FloatKey floats[] = {
        {"FLOAT_FLOAT_ITEM_TIME", ACCESSORS(setRewardItemTime, GetRewardItemTime)},
        {"FLOAT_PREGAMEITEMTIME", ACCESSORS(SetPreGameItemTime, GetPreGameItemTime)},
        {"FLOAT_INGAMEITEMTIME", ACCESSORS(SetInGameItemTime, GetInGameItemTime)},
    };

    // Values every count accepts (levels stop at 300).
    for (std::size_t i = 0; i < std::size(ints); ++i) ints[i].set(dm, 100 + static_cast<int>(i));
    // Two states can't give each key a value of its own, so each flag is flipped away from its
    // fresh value instead.
    for (const BoolKey& b : bools) b.set(dm, !b.freshValue);
    for (std::size_t i = 0; i < std::size(times); ++i)
        times[i].set(dm, 17000000000L + static_cast<long>(i));
    // Quarter steps are exact in a float, so the checks can use ==. The second and third rows get
    // 11.25 and 12.25, and the two running timers below are set to the same numbers, since the
    // destructor writes them under the same two keys.
    for (std::size_t i = 0; i < std::size(floats); ++i)
        floats[i].set(dm, 10.25f + static_cast<float>(i));
    // The item counts start at 50 and stay clear of the values from 100 upwards, so an item key
    // mixed up with another count shows as a wrong number.
    for (int type = 0; type < DataManager::kItemTypes; ++type) dm->saveItem(type, 50 + type);
    // The destructor stores the running timers over the values set above.
    dm->setMPreGameItemTime(11.25f);
    dm->setMInGameItemTime(12.25f);

    newProcess();
    ge::KeyStore& file = store();
    // Each row is checked on both sides. The raw read fails if the setter used another key, and
    // the getter fails if it reads a key other than the one its setter wrote.
    for (std::size_t i = 0; i < std::size(ints); ++i) {
        EXPECT_EQ(file.getInt(ints[i].key, -1), 100 + static_cast<int>(i)) << ints[i].key;
        EXPECT_EQ(ints[i].get(dm), 100 + static_cast<int>(i)) << ints[i].key;
    }
    for (const BoolKey& b : bools) {
        EXPECT_EQ(file.getBool(b.key, b.freshValue), !b.freshValue) << b.key;
        EXPECT_EQ(b.get(dm), !b.freshValue) << b.key;
    }
    // Row 1, for example, must read "17000000001" in the file and the same number through its
    // getter. A time cut to 32 bits anywhere on the way would fail both.
    for (std::size_t i = 0; i < std::size(times); ++i) {
        EXPECT_EQ(file.getString(times[i].key), std::to_string(17000000000L + static_cast<long>(i)))
            << times[i].key;
        EXPECT_EQ(times[i].get(dm), 17000000000L + static_cast<long>(i)) << times[i].key;
    }
    EXPECT_EQ(file.getFloat("FLOAT_FLOAT_ITEM_TIME", 0.0f), 10.25f);
    EXPECT_EQ(file.getFloat("FLOAT_PREGAMEITEMTIME", 0.0f), 11.25f);
    EXPECT_EQ(file.getFloat("FLOAT_INGAMEITEMTIME", 0.0f), 12.25f);
    // The index is the item type that saveItem() takes, so the order must follow the type numbers:
    // type 0 is expected to hold 50 and type 6 to hold 56.
    const char* itemKeys[] = {"INT_ITEM_RAINBOWBALL_NUM", "INT_ITEM_FIREBALL_NUM",
                              "INT_ITEM_MAGICBALL_NUM",   "INT_ITEM_TENBALL_NUM",
                              "INT_ITEM_LAVA_NUM",        "INT_ITEM_SPRITE_NUM",
                              "INT_REVIVE_ITEM"};
    for (int type = 0; type < DataManager::kItemTypes; ++type)
        EXPECT_EQ(file.getInt(itemKeys[type], -1), 50 + type) << itemKeys[type];
}

#undef ACCESSORS

// A value set and then lost with the process (no teardown) is still there.
TEST_F(PersistenceTest, EverySetIsOnDiskAtOnce) {
    // The manager and its store stay alive while the second reader looks at the file. Nothing read
    // below can come from the destructor or from closing the store, so the setters themselves must
    // have written it.
    dm->setGold(55);
    dm->setLevelStar(3, 2);
    auto reader = ge::KeyStore::open(path_);  // a second reader, as after a kill
    EXPECT_EQ(reader->getInt("INT_GOLD_NUM", 0), 55);
    EXPECT_EQ(reader->getInt("STAR3", 0), 2);
}

}  // namespace
