// The key store and the progress read from it, fed hostile bytes two ways.
//
// Byte 0 even: the rest is the save file itself. It is opened as the game opens its save
// (a broken file is set aside, a good one loaded), every typed read of a few keys runs,
// a set and a batch are made and the file opened again: nothing may crash, and the values
// set must read back.
//
// Byte 0 odd: the rest is a list of stored values, written into a store in memory as a
// damaged or edited save would hold them; then the player's progress is read and played
// with the way the game does it (hearts and their refill, gold, stocks, levels, the
// offers' count-down, the new-day rule, the daily and online rewards). Every count must
// come out in its range.

#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/wall_clock.h"
#include "engine/store/key_store.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"
#include "progress/ud_manager.h"

namespace {

namespace fs = std::filesystem;

const std::string& scratchDir() {
    static const std::string dir = [] {
        // In memory where there is such a folder: every set of the store is a synced write.
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string tmpl = (base / "key_store_fuzz.XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        return tmpl;
    }();
    return dir;
}

// A fixed reading of bytes: each call takes the next one (0 once they run out).
struct Reader {
    const std::uint8_t* p;
    std::size_t n;
    std::uint8_t byte() {
        if (n == 0) return 0;
        --n;
        return *p++;
    }
    std::int32_t int32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | byte();
        return static_cast<std::int32_t>(v);
    }
    std::string text() {
        std::string s;
        for (std::uint8_t len = byte() % 24; len > 0 && n > 0; --len) s += static_cast<char>(byte());
        return s;
    }
};

void fileBytes(const std::uint8_t* data, std::size_t size) {
    const std::string path = scratchDir() + "/save.db";
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(scratchDir(), ec)) fs::remove(e.path(), ec);
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        auto store = ge::KeyStore::open(path);
        for (const char* key : {"INT_HEART_NUM", "INT_GOLD_NUM", "LONG_LONG_EXIT_TIME", "FLOAT_FLOAT_ONLINE_TIME", "k"}) {
            (void)store->getBool(key);
            (void)store->getInt(key, -1);
            (void)store->getFloat(key);
            (void)store->getDouble(key);
            (void)store->getString(key);
            (void)store->has(key);
        }
        store->setInt("fuzz", 41);
        if (store->getInt("fuzz") != 41) std::abort();
        {
            ge::KeyStore::Batch batch(*store);
            store->setInt("batch", 7);
            store->remove("k");
            if (store->getInt("batch") != 7 || store->has("k")) std::abort();
        }
    }
    auto again = ge::KeyStore::open(path);
    (void)again->getInt("fuzz");
    (void)again->getInt("batch");
}

constexpr const char* kKeys[] = {
    "INT_HEART_NUM",         "INT_MAX_HEART_NUM",       "LONG_LONG_EXIT_TIME",   "BOOL_ONESTART",
    "INT_GOLD_NUM",          "INT_UNLOCK_NUM",          "INT_SHOW_LEVEL",        "INT_HAS_SHOW_LEVEL",
    "INT_ITEM_RAINBOWBALL_NUM", "INT_ITEM_FIREBALL_NUM", "INT_ITEM_MAGICBALL_NUM", "INT_ITEM_TENBALL_NUM",
    "INT_ITEM_LAVA_NUM",     "INT_ITEM_SPRITE_NUM",     "INT_REVIVE_ITEM",       "INT_RED_BUBBLE_NUM",
    "INT_ITEM_REDMAGIC_NUM", "INT_PREGAMEITEMINDEX",    "FLOAT_PREGAMEITEMTIME", "LONG_PREGAMEITEMDAILY",
    "INT_INGAMEITEMINDEX",   "FLOAT_INGAMEITEMTIME",    "LONG_INGAMEITEMDAILY",  "INT_DAILYREWARD_INDEX",
    "INT_DAILYREWARD",       "LONG_LONG_DAILYREWARD_TIME", "INT_DAILYREWARD_STATE", "INT_ITEM",
    "FLOAT_FLOAT_ITEM_TIME", "INT_ONLINE_FLAG_NUM",     "FLOAT_FLOAT_ONLINE_TIME", "INT_FLAG_NUM",
    "STAR7",                 "SCORE7",                  "payMoney",              "INT_ITEM_MAGIC_STATE",
};

void check(bool ok) {
    if (!ok) std::abort();
}

void storedValues(const std::uint8_t* data, std::size_t size) {
    ge::KeyStore::installShared(ge::KeyStore::inMemory());
    ge::KeyStore& store = *ge::KeyStore::shared();
    Reader r{data, size};
    const long now = 1700000000L + r.int32() % 100000000L;
    ge::WallClock::setFixed(now);
    while (r.n > 0) {
        const char* key = kKeys[r.byte() % std::size(kKeys)];
        switch (r.byte() % 5) {
            case 0: store.setBool(key, r.byte() & 1); break;
            case 1: store.setInt(key, r.int32()); break;
            case 2: store.setFloat(key, static_cast<float>(r.int32()) / static_cast<float>(1 + (r.byte() & 0x7f))); break;
            case 3: store.setDouble(key, static_cast<double>(r.int32()) * 1e-3); break;
            default: store.setString(key, r.text()); break;
        }
    }

    UDManager::createInstance();
    DataManager* dm = DataManager::createInstance();
    check(dm->getLife() >= 0);
    check(dm->getMaxLife() >= 1);
    check(dm->getGold() >= 0);
    for (int type = 0; type < DataManager::kItemTypes; ++type) check(dm->getItem(type) >= 0);
    check(dm->getLevelLock() >= 1 && dm->getLevelLock() <= 300);
    check(dm->getShowMapLevel() >= 1 && dm->getShowMapLevel() <= 300);
    check(dm->getLevelStar(7) >= 0 && dm->getLevelStar(7) <= 3);

    long anchor = 0;
    for (int step = 0; step < 4; ++step) {
        dm->updateLifeRefill(anchor);
        ge::WallClock::setFixed(now + 1800L * (step + 1));
    }
    check(dm->getLife() >= 0);
    if (dm->spendLifeForLevel()) dm->giveLifeBackOnWin();
    dm->useGold(100);
    dm->addGold(INT_MAX);
    dm->updateGold(-1e30f);
    for (int type = 0; type < DataManager::kItemTypes; ++type) dm->useItem(type, 3);
    dm->levelUnlock();
    for (int i = 0; i < 120; ++i) dm->countDown(1.0f / 60.0f);
    dm->checkNewDay();
    (void)dm->takeDailyReward(dm->getDailyDay());
    dm->startOnlineReward();
    (void)dm->checkOnlinePopup();
    (void)dm->takeOnlineReward();
    (void)dm->randomTipPreGameItemIndex();
    (void)dm->randomTipInGameItemIndex();
    DataManager::deleteInstance();
    UDManager::deleteInstance();
    PlatformManager::deleteInstance();
    ge::KeyStore::installShared(nullptr);
    ge::WallClock::useReal();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    ge::setLogLevel(ge::LogLevel::error);
    if (data[0] % 2 == 0)
        fileBytes(data + 1, size - 1);
    else
        storedValues(data + 1, size - 1);
    return 0;
}
