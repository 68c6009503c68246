#pragma once
// A fresh player on a fixed clock: an in-memory store, new singletons, UTC calendar.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/wall_clock.h"
#include "engine/store/key_store.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"
#include "progress/ud_manager.h"

// Seconds since the epoch of a UTC date and time.
inline std::int64_t utc(int year, int month, int day, int hour = 12, int minute = 0,
                        int second = 0) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return static_cast<std::int64_t>(timegm(&t));
}

class ProgressTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        previousSink_ = ge::setLogSink(
            [this](ge::LogLevel, const std::string& line) { logLines.push_back(line); });
        ge::WallClock::setFixed(utc(2024, 3, 10));
        srand48(7);
        resetSingletons(ge::KeyStore::inMemory());
    }

    void TearDown() override {
        DataManager::deleteInstance();
        UDManager::deleteInstance();
        PlatformManager::deleteInstance();
        ge::WallClock::useReal();
        ge::setLogSink(previousSink_);
    }

    // Tears the game's singletons down (DataManager first, as at application end),
    // installs `store` and builds DataManager again, as a new run of the game would.
    void resetSingletons(std::unique_ptr<ge::KeyStore> store) {
        DataManager::deleteInstance();
        UDManager::deleteInstance();
        PlatformManager::deleteInstance();
        ge::KeyStore::installShared(std::move(store));
        UDManager::createInstance();
        dm = DataManager::createInstance();
    }

    // A new run on the same store.
    void restart() {
        DataManager::deleteInstance();
        UDManager::deleteInstance();
        PlatformManager::deleteInstance();
        UDManager::createInstance();
        dm = DataManager::createInstance();
    }

    ge::KeyStore& store() { return *ge::KeyStore::shared(); }
    const std::vector<std::string>& hostCalls() { return PlatformManager::GetInstance()->calls(); }

    DataManager* dm = nullptr;
    std::vector<std::string> logLines;

  private:
    ge::LogSink previousSink_;
};
