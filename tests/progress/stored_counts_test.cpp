// Counts read from a damaged or edited save: each is brought into its range as it is read,
// with one log line, and the fixed value is what every later read sees.

#include <climits>
#include <functional>

#include "progress_fixture.h"

namespace {

class StoredCountsTest : public ProgressTest {};

TEST_F(StoredCountsTest, EachCountIsBroughtIntoItsRangeWithOneLogLine) {
    struct Case {
        const char* key;
        int stored;
        std::function<int(DataManager*)> read;
        int expected;
    } const cases[] = {
        {"INT_HEART_NUM", -1, [](DataManager* d) { return d->getLife(); }, 0},
        {"INT_HEART_NUM", INT_MIN, [](DataManager* d) { return d->getLife(); }, 0},
        {"INT_MAX_HEART_NUM", 0, [](DataManager* d) { return d->getMaxLife(); }, 1},
        {"INT_MAX_HEART_NUM", -5, [](DataManager* d) { return d->getMaxLife(); }, 1},
        {"INT_GOLD_NUM", -300, [](DataManager* d) { return d->getGold(); }, 0},
        {"INT_ITEM_FIREBALL_NUM", -2, [](DataManager* d) { return d->getItem(1); }, 0},
        {"INT_ITEM_RAINBOWBALL_NUM", -2, [](DataManager* d) { return d->getItemNumByTag(0); }, 0},
        {"INT_REVIVE_ITEM", -9, [](DataManager* d) { return d->getItem(6); }, 0},
        {"INT_RED_BUBBLE_NUM", -1, [](DataManager* d) { return d->getRedNum(); }, 0},
        {"INT_ITEM_BLUEMAGIC_NUM", -7, [](DataManager* d) { return d->getMagic3(); }, 0},
        {"INT_UNLOCK_NUM", 0, [](DataManager* d) { return d->getLevelLock(); }, 1},
        {"INT_UNLOCK_NUM", 5000, [](DataManager* d) { return d->getLevelLock(); }, 300},
        {"INT_SHOW_LEVEL", -3, [](DataManager* d) { return d->getShowMapLevel(); }, 1},
        {"INT_SHOW_LEVEL", 301, [](DataManager* d) { return d->getShowMapLevel(); }, 300},
        {"INT_HAS_SHOW_LEVEL", INT_MAX, [](DataManager* d) { return d->getHasShowLevel(); }, 300},
        {"STAR12", 7, [](DataManager* d) { return d->getLevelStar(12); }, 3},
        {"STAR12", -1, [](DataManager* d) { return d->getLevelStar(12); }, 0},
        {"SCORE12", -50, [](DataManager* d) { return d->getLevelScore(12); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        store().setInt(c.key, c.stored);
        logLines.clear();
        EXPECT_EQ(c.read(dm), c.expected);
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find(c.key), std::string::npos) << logLines[0];
        EXPECT_NE(logLines[0].find(std::to_string(c.stored)), std::string::npos) << logLines[0];
        // Written back: the next read agrees and says nothing.
        EXPECT_EQ(store().getInt(c.key, 12345), c.expected);
        EXPECT_EQ(c.read(dm), c.expected);
        EXPECT_EQ(logLines.size(), 1u);
    }
}

TEST_F(StoredCountsTest, CountsInTheirRangeAndAbsentOnesAreLeftAsTheyAre) {
    store().setInt("INT_HEART_NUM", 0);
    store().setInt("INT_GOLD_NUM", INT_MAX);
    store().setInt("INT_UNLOCK_NUM", 300);
    store().setInt("STAR3", 3);
    logLines.clear();
    EXPECT_EQ(dm->getLife(), 0);
    EXPECT_EQ(dm->getGold(), INT_MAX);
    EXPECT_EQ(dm->getLevelLock(), 300);
    EXPECT_EQ(dm->getLevelStar(3), 3);
    EXPECT_EQ(dm->getItem(0), 2);  // absent: the default, nothing written
    EXPECT_FALSE(store().has("INT_ITEM_RAINBOWBALL_NUM"));
    EXPECT_TRUE(logLines.empty()) << logLines.front();
}

// A save that says -1 hearts used to need two refill periods before the first heart
// showed, which stalled the bot loop waiting on the map for one.
TEST_F(StoredCountsTest, NegativeHeartsRefillAfterOnePeriod) {
    store().setInt("INT_HEART_NUM", -1);
    dm->setLastTime(dm->getCurrentTime());
    restart();
    long anchor = 0;
    dm->updateLifeRefill(anchor);
    EXPECT_EQ(dm->getLife(), 0);
    ge::WallClock::setFixed(dm->getCurrentTime() + dm->getLifeRecoverTime());
    dm->updateLifeRefill(anchor);
    EXPECT_EQ(dm->getLife(), 1);
    EXPECT_TRUE(dm->spendLifeForLevel());
}

}  // namespace
