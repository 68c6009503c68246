// UDManager: the key strings of the save file, typed access, times and pattern keys.

#include <limits>
#include <utility>

#include "progress_fixture.h"

namespace {

using UdManagerTest = ProgressTest;

// The save file's vocabulary. A changed string silently loses a player's progress.
TEST_F(UdManagerTest, EveryIdentifierKeepsItsKeyString) {
    // The expected strings are written out rather than produced from the enumerators with a macro.
    // Renaming an enumerator therefore can't change what is expected, and a changed key string
    // fails here.
    const std::pair<UD_ID, const char*> keys[] = {
        {BOOL_IS_MUSIC_OPEN, "BOOL_IS_MUSIC_OPEN"},
        {BOOL_IS_SOUND_OPEN, "BOOL_IS_SOUND_OPEN"},
        {INT_NOW_LEVEL, "INT_NOW_LEVEL"},
        {BOOL_IS_FIRST_RUN, "BOOL_IS_FIRST_RUN"},
        {INT_HEART_NUM, "INT_HEART_NUM"},
        {INT_RED_BUBBLE_NUM, "INT_RED_BUBBLE_NUM"},
        {INT_YELLOW_BUBBLE_NUM, "INT_YELLOW_BUBBLE_NUM"},
        {INT_BLUE_BUBBLE_NUM, "INT_BLUE_BUBBLE_NUM"},
        {INT_GREEN_BUBBLE_NUM, "INT_GREEN_BUBBLE_NUM"},
        {INT_PURPLE_BUBBLE_NUM, "INT_PURPLE_BUBBLE_NUM"},
        {BOOL_IS_ITEM_POTION_CAN, "BOOL_IS_ITEM_POTION_CAN"},
        {BOOL_IS_ITEM_ORACLE_NUM, "BOOL_IS_ITEM_ORACLE_NUM"},
        {BOOL_IS_ITEM_SPARKLE_NUM, "BOOL_IS_ITEM_SPARKLE_NUM"},
        {BOOL_IS_ITEM_EXTENDED_NUM, "BOOL_IS_ITEM_EXTENDED_NUM"},
        {LONG_LONG_ITEM_START_TIME, "LONG_LONG_ITEM_START_TIME"},
        {INT_ITEM_WHICH_START, "INT_ITEM_WHICH_START"},
        {INT_ITEM_LAVA_NUM, "INT_ITEM_LAVA_NUM"},
        {INT_ITEM_TENBALL_NUM, "INT_ITEM_TENBALL_NUM"},
        {INT_ITEM_SPRITE_NUM, "INT_ITEM_SPRITE_NUM"},
        {LONG_LONG_EXIT_TIME, "LONG_LONG_EXIT_TIME"},
        {BOOL_ONTEXIT_TIME, "BOOL_ONTEXIT_TIME"},
        {INT_ITEM_REDMAGIC_NUM, "INT_ITEM_REDMAGIC_NUM"},
        {INT_ITEM_YELLOWMAGIC_NUM, "INT_ITEM_YELLOWMAGIC_NUM"},
        {INT_ITEM_BLUEMAGIC_NUM, "INT_ITEM_BLUEMAGIC_NUM"},
        {INT_ITEM_MAGIC, "INT_ITEM_MAGIC"},
        {INT_ITEM_MAGIC_STATE, "INT_ITEM_MAGIC_STATE"},
        {BOOL_ONESTART, "BOOL_ONESTART"},
        {INT_ITEM_FIREBALL_NUM, "INT_ITEM_FIREBALL_NUM"},
        {INT_ITEM_RAINBOWBALL_NUM, "INT_ITEM_RAINBOWBALL_NUM"},
        {INT_ITEM_MAGICBALL_NUM, "INT_ITEM_MAGICBALL_NUM"},
        {INT_UNLOCK_NUM, "INT_UNLOCK_NUM"},
        {LONG_LONG_LOCKKUNNAN_TIME, "LONG_LONG_LOCKKUNNAN_TIME"},
        {INT_FLAG_NUM, "INT_FLAG_NUM"},
        {INT_SHOW_FLAG_NUM, "INT_SHOW_FLAG_NUM"},
        {LONG_LONG_LOCKLEVEL_TIME, "LONG_LONG_LOCKLEVEL_TIME"},
        {INT_DAILYREWARD, "INT_DAILYREWARD"},
        {LONG_LONG_DAILYREWARD_TIME, "LONG_LONG_DAILYREWARD_TIME"},
        {INT_DAILYREWARD_INDEX, "INT_DAILYREWARD_INDEX"},
        {BOOL_ADD_BALL, "BOOL_ADD_BALL"},
        {BOOL_LAVAL_BALL, "BOOL_LAVAL_BALL"},
        {BOOL_SPRITE_BALL, "BOOL_SPRITE_BALL"},
        {BOOL_WIN_FIRE_BALL, "BOOL_WIN_FIRE_BALL"},
        {BOOL_WIN_MAGIC_BALL, "BOOL_WIN_MAGIC_BALL"},
        {BOOL_WIN_RAIN_BALL, "BOOL_WIN_RAIN_BALL"},
        {BOOL_IS_EXIT, "BOOL_IS_EXIT"},
        {INT_SHOW_LEVEL, "INT_SHOW_LEVEL"},
        {LONG_LONG_LIMIT, "LONG_LONG_LIMIT"},
        {INT_GETLIMIT_STATE, "INT_GETLIMIT_STATE"},
        {LONG_LONG_TAKS, "LONG_LONG_TAKS"},
        {INT_TAKS_STATE, "INT_TAKS_STATE"},
        {INT_TAKS_NUM, "INT_TAKS_NUM"},
        {BOOL_IS_EXIT_TAKS, "BOOL_IS_EXIT_TAKS"},
        {INT_DAILYREWARD_STATE, "INT_DAILYREWARD_STATE"},
        {BOOL_IS_DAILYREWARD_TAKS, "BOOL_IS_DAILYREWARD_TAKS"},
        {INT_MAX_HEART_NUM, "INT_MAX_HEART_NUM"},
        {INT_ITEM, "INT_ITEM"},
        {FLOAT_FLOAT_ITEM_TIME, "FLOAT_FLOAT_ITEM_TIME"},
        {INT_ONLINE_FLAG_NUM, "INT_ONLINE_FLAG_NUM"},
        {FLOAT_FLOAT_ONLINE_TIME, "FLOAT_FLOAT_ONLINE_TIME"},
        {INT_LIMITE_LEVEL_TYPE, "INT_LIMITE_LEVEL_TYPE"},
        {INT_GOLD_NUM, "INT_GOLD_NUM"},
        {BOOL_IS_SHOW_MAGIC, "BOOL_IS_SHOW_MAGIC"},
        {BOOL_FREE_TIME, "BOOL_FREE_TIME"},
        {BOOL_FIRST_CHARGE, "BOOL_FIRST_CHARGE"},
        {INT_HAS_SHOW_LEVEL, "INT_HAS_SHOW_LEVEL"},
        {BOOL_IS_FIRST, "BOOL_IS_FIRST"},
        {BOOL_SHOW_WARD, "BOOL_SHOW_WARD"},
        {BOOL_SHOW_WEIXIN, "BOOL_SHOW_WEIXIN"},
        {INT_REVIVE_ITEM, "INT_REVIVE_ITEM"},
        {DOUBLE_PAYMENTAMOUT, "DOUBLE_PAYMENTAMOUT"},
        {INT_PREGAMEITEMINDEX, "INT_PREGAMEITEMINDEX"},
        {FLOAT_PREGAMEITEMTIME, "FLOAT_PREGAMEITEMTIME"},
        {LONG_PREGAMEITEMDAILY, "LONG_PREGAMEITEMDAILY"},
        {INT_INGAMEITEMINDEX, "INT_INGAMEITEMINDEX"},
        {FLOAT_INGAMEITEMTIME, "FLOAT_INGAMEITEMTIME"},
        {LONG_INGAMEITEMDAILY, "LONG_INGAMEITEMDAILY"},
    };
    // The identifiers run from 0 to 77, which makes 78, and the two unused ones, 64 and 65, have
    // no key. That leaves 76 rows, so a row dropped from the table is caught too.
    EXPECT_EQ(std::size(keys), 76u);
    // EXPECT_STREQ compares the characters, where EXPECT_EQ on two char pointers would compare
    // addresses. The identifier is printed because it tells which row failed.
    for (const auto& [id, key] : keys) EXPECT_STREQ(UDManager::getSaveKey(id), key) << id;
    EXPECT_EQ(static_cast<int>(LONG_INGAMEITEMDAILY), 77);
    // This is the first identifier after the unused pair. Pinning it to 66 keeps the gap in place:
    // removing the two unused entries would shift all that follow.
    EXPECT_EQ(static_cast<int>(INT_HAS_SHOW_LEVEL), 66);
}

TEST_F(UdManagerTest, IdentifiersWithoutKeyReadDefaultsAndDropWrites) {
    UDManager* ud = UDManager::getInstance();
    // Covers the two holes inside the range, the end marker and a value below the range. All of
    // them must be answered without a key and without touching the store.
    for (UD_ID id : {UD_ID_UNUSED_64, UD_ID_UNUSED_65, UD_ID_COUNT, static_cast<UD_ID>(-1)}) {
        EXPECT_STREQ(UDManager::getSaveKey(id), "");
        ud->setIntSave(id, 5);
        ud->setStringSave(id, "x");
        // The fallback 9 differs from the 5 written above, so getting 9 back shows that the write
        // was dropped and not merely stored somewhere odd.
        EXPECT_EQ(ud->getIntSave(id, 9), 9);
        EXPECT_EQ(ud->getStringSave(id), "");
    }
    // The dropped writes must not end up in one common entry either, where identifiers without a
    // key would overwrite each other.
    EXPECT_FALSE(store().has(""));
}

TEST_F(UdManagerTest, TypedValuesGoStraightToTheStore) {
    UDManager* ud = UDManager::getInstance();
    ud->setIntSave(INT_GOLD_NUM, 1234);
    ud->setBoolSave(BOOL_IS_MUSIC_OPEN, false);
    ud->setFloatSave(FLOAT_FLOAT_ITEM_TIME, 12.5f);
    ud->setDoubleSave(DOUBLE_PAYMENTAMOUT, 2.99);
    EXPECT_EQ(store().getInt("INT_GOLD_NUM", 0), 1234);
    // The fallback is the opposite of the stored value, so this can't pass on a missing key.
    EXPECT_FALSE(store().getBool("BOOL_IS_MUSIC_OPEN", true));
    EXPECT_EQ(store().getFloat("FLOAT_FLOAT_ITEM_TIME", 0.0f), 12.5f);
    EXPECT_EQ(store().getDouble("DOUBLE_PAYMENTAMOUT", 0.0), 2.99);
    // Nothing is cached: a change in the store is seen at once.
    store().setInt("INT_GOLD_NUM", 7);
    // The store was changed behind the manager's back, from 1234 to 7. Code that fixes or edits
    // the store directly depends on the next read seeing it.
    EXPECT_EQ(ud->getIntSave(INT_GOLD_NUM, 0), 7);
    // This key was never written here, so the caller's fallback comes back as it is, even a
    // negative one. Bringing counts into their range happens in DataManager, whose getLife() turns
    // a stored -1 into 0.
    EXPECT_EQ(ud->getIntSave(INT_HEART_NUM, -4), -4);
}

TEST_F(UdManagerTest, FloatReadsWriteTheDebugLineBeforeAndAfter) {
    // Set-up has already built a DataManager, which may have logged lines of its own. They are
    // cleared so the comparison sees this one read only.
    logLines.clear();
    UDManager::getInstance()->getFloatSave(FLOAT_FLOAT_ONLINE_TIME, 0.0f);
    // 58 is the numeric value of FLOAT_FLOAT_ONLINE_TIME, so these lines change if the enumerators
    // before it are moved, added or removed.
    EXPECT_EQ(logLines, (std::vector<std::string>{"UD_ID==58", "UD_ID==58"}));
}

TEST_F(UdManagerTest, TimesAreDecimalTextReadWithoutOverflow) {
    UDManager* ud = UDManager::getInstance();
    ud->setTimeSave(LONG_LONG_EXIT_TIME, 1700000000);
    EXPECT_EQ(store().getString("LONG_LONG_EXIT_TIME"), "1700000000");
    EXPECT_EQ(ud->getTimeSave(LONG_LONG_EXIT_TIME), 1700000000);

    // The rules for stored text: leading blanks are skipped, reading stops at the first character
    // that is no digit, text without digits counts as 0, and a number too large for 64 bits is
    // held at the nearest limit. " 42xyz" gives 42, and 23 nines give the largest int64.
    const std::pair<const char*, std::int64_t> cases[] = {
        {"17000000001", 17000000001},  // eleven digits: past 2038 and past 32 bits
        {"", 0},
        {"abc", 0},
        {" 42xyz", 42},
        {"-15", -15},
        {"99999999999999999999999", std::numeric_limits<std::int64_t>::max()},
        {"-99999999999999999999999", std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& [text, expected] : cases) {
        // The text is put into the store directly, since setTimeSave() takes a number and could
        // never produce entries like "abc".
        store().setString("LONG_LONG_EXIT_TIME", text);
        EXPECT_EQ(ud->getTimeSave(LONG_LONG_EXIT_TIME), expected) << text;
    }
    // getTimeSave() takes no fallback. An absent time reads as 0, just like an empty or unreadable
    // one, so callers can't tell these apart.
    store().remove("LONG_LONG_EXIT_TIME");
    EXPECT_EQ(ud->getTimeSave(LONG_LONG_EXIT_TIME), 0);
}

TEST_F(UdManagerTest, PatternKeysFormatTheNumber) {
    EXPECT_EQ(UDManager::scoreKey(7), "SCORE7");
    EXPECT_EQ(UDManager::starKey(300), "STAR300");
    EXPECT_EQ(UDManager::levelRewardKey(12), "GetLevelReward12");
    EXPECT_EQ(UDManager::luckyKey(0), "isLucky0");
    // The smallest int gives the longest number, 11 characters with its sign. With the 14 of the
    // prefix the key is 25 characters long, and it must come out whole. The key functions format
    // whatever they are given and do not check the level range.
    EXPECT_EQ(UDManager::levelRewardKey(std::numeric_limits<int>::min()),
              "GetLevelReward-2147483648");
}

}  // namespace
