#pragma once
// A fresh player with a scripted host: every host call is logged as the host would see
// it ("CJ_OnPay(1)"), calls can be made to fail as a host without the method fails them,
// and the tests answer through host_callbacks, as every host does.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/wall_clock.h"
#include "engine/store/key_store.h"
#include "engine/testkit/harness.h"
#include "platform/host_callbacks.h"
#include "platform/platform_host.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"
#include "progress/ud_manager.h"

class ScriptedHost : public PlatformHost {
public:
    bool call(HostMethod method, const HostArgs& args) override {
        EXPECT_TRUE(argsMatch(method, args)) << describeHostCall(method, args);
        log.push_back(describeHostCall(method, args));
        if (onCall) onCall(method, args);
        return missing.count(method) == 0;
    }

    int count(const std::string& line) const {
        return static_cast<int>(std::count(log.begin(), log.end(), line));
    }

    std::vector<std::string> log;
    /// Methods the host does not have: calls to them cannot be made.
    std::set<HostMethod> missing;
    /// Runs inside each call (a host that answers at once, from inside the call).
    std::function<void(HostMethod, const HostArgs&)> onCall;
};

class PlatformTest : public ::testing::Test {
protected:
    static constexpr long kNow = 1700000000;

    void SetUp() override {
        harness = std::make_unique<ge::Harness>(
            std::vector<std::string>{HEXBREW_ASSET_DIR, HEXBREW_GENERATED_ASSET_DIR});
        host = ScriptedHost{};
        ge::WallClock::setFixed(kNow);
        ge::KeyStore::installShared(ge::KeyStore::inMemory());
        PlatformManager::deleteInstance();
        UDManager::createInstance();
        data = DataManager::createInstance();
        PlatformManager::setHost(&host);
        pm = PlatformManager::GetInstance();
    }

    void TearDown() override {
        PlatformManager::setHost(nullptr);
        harness.reset();
        DataManager::deleteInstance();
        UDManager::deleteInstance();
        PlatformManager::deleteInstance();
        ge::KeyStore::installShared(nullptr);
        ge::WallClock::useReal();
    }

    /// Runs one tick: the host's queued answers arrive.
    void tick(int n = 1) { harness->tick(n); }

    int recorded(const std::string& line) const {
        const auto& calls = PlatformManager::GetInstance()->calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), line));
    }

    std::unique_ptr<ge::Harness> harness;
    ScriptedHost host;
    DataManager* data = nullptr;
    PlatformManager* pm = nullptr;
};

/// A callback that keeps every (first, result) it hears.
struct Heard {
    std::vector<std::pair<int, int>> answers;
    PlatformManager::ResultCallback callback() {
        return [this](int first, int result) { answers.emplace_back(first, result); };
    }
};
