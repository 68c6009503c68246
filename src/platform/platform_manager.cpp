#include "platform/platform_manager.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/main_queue.h"
#include "engine/time/scheduler.h"
#include "ui/dialogs/exit_game_ui.h"
#include "ui/dialogs/pay_message_ui.h"
#include "ui/dialogs/prop_info_ui.h"

namespace {
PlatformManager* g_instance = nullptr;

// The desktop stand-in for the host: how long a rewarded video plays, and the timer key
// of the one video that can be playing.
constexpr float kDesktopVideoSeconds = 2.0f;
constexpr const char* kDesktopVideoTimer = "PlatformManager.desktopVideo";
constexpr int kSuccess = 2;
constexpr int kFailure = 1;
constexpr int kLoadPlacement = 16;

// Placements whose offer counter restarts when their video ends.
constexpr int kRevivePlacement = 6;
constexpr int kDoubleGoldPlacement = 8;

// Each request gets a serial so that a desktop answer queued for an earlier request
// (dropped or replaced since) is not delivered to a later one.
unsigned g_paySerial = 0;
unsigned g_videoSerial = 0;
}

PlatformManager* PlatformManager::GetInstance() {
    if (g_instance == nullptr) g_instance = new PlatformManager();
    return g_instance;
}

void PlatformManager::deleteInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void PlatformManager::record(std::string line) {
    m_calls.push_back(std::move(line));
}

void PlatformManager::closeBanner() {
    record("closeBanner()");
}

void PlatformManager::enterBackground() {
    record("enterBackground()");
}

void PlatformManager::enterForeground() {
    record("enterForeground()");
}

void PlatformManager::ExitGame() {
    record("ExitGame()");
    ExitGameUI::showOnRunningStage();
}

void PlatformManager::ShowMsgUI(int kind, bool finish, float delay) {
    PayMessageUI::show(kind, finish, delay);
}

void PlatformManager::StatisticsLevelUser(int highestUnlockedLevel) {
    record(ge::format("StatisticsLevelUser(%d)", highestUnlockedLevel));
}

void PlatformManager::StatisticsBuyItem(int type, int count, double value) {
    record(ge::format("StatisticsBuyItem(%d, %d, %g)", type, count, value));
}

void PlatformManager::StatisticsUseItem(int type, int count, double value) {
    record(ge::format("StatisticsUseItem(%d, %d, %g)", type, count, value));
}

void PlatformManager::StatisticsBonusItem(int type, int count, double value, int source) {
    record(ge::format("StatisticsBonusItem(%d, %d, %g, %d)", type, count, value, source));
}

void PlatformManager::StatisticsPayGold(double money, int gold) {
    record(ge::format("StatisticsPayGold(%g, %d)", money, gold));
}

void PlatformManager::StatisticsBonusGold(double gold, int source) {
    record(ge::format("StatisticsBonusGold(%g, %d)", gold, source));
}

void PlatformManager::StatisticsPaymentAmount() {
    record("StatisticsPaymentAmount()");
}

// ---- level results, adverts and purchases ------------------------------------------

void PlatformManager::StatisticsLevel(int kind, int level) {
    if (kind == 0) {
        ++m_doubleGoldVideoNum;
        ++m_reviveVideoNum;
    }
    record(ge::format("StatisticsLevel(%d, %d)", kind, level));
}

void PlatformManager::showInterstitial(int) {
    record("showInterstitial()");
}

void PlatformManager::pay(int product, ResultCallback callback) {
    m_product = product;
    m_payCallback = std::move(callback);
    record(ge::format("pay(%d)", product));
    const unsigned serial = ++g_paySerial;
    ge::MainQueue::get().post([serial] {
        if (serial == g_paySerial && g_instance) g_instance->PayCallback(kSuccess);
    });
}

void PlatformManager::PayCallback(int result) {
    ResultCallback callback = std::move(m_payCallback);
    m_payCallback = nullptr;
    const int product = m_product;
    m_product = -1;
    ++g_paySerial;  // an answer still queued belongs to nothing now
    if (result != kSuccess && result != kFailure) return;
    record(ge::format("PayCallback(%d)", result));
    if (callback) callback(product, result);
}

void PlatformManager::showVideo(int placement, ResultCallback callback) {
    if (m_videoCallback) return;
    m_videoCallback = std::move(callback);
    m_videoPlacement = placement;
    record(ge::format("showVideo(%d)", placement));
    const unsigned serial = ++g_videoSerial;
    ge::Scheduler::get().schedule(nullptr, kDesktopVideoTimer, [serial](float) {
        if (serial == g_videoSerial && g_instance) g_instance->VideoCallback(kSuccess);
    }, kDesktopVideoSeconds, 0, 0.0f);
}

void PlatformManager::VideoCallback(int result) {
    if (!m_videoCallback) return;
    ResultCallback callback = std::move(m_videoCallback);
    m_videoCallback = nullptr;
    ++g_videoSerial;
    if (result != kSuccess) result = kFailure;
    m_videoReady = false;
    if (m_videoPlacement == kRevivePlacement) m_reviveVideoNum = 0;
    if (m_videoPlacement == kDoubleGoldPlacement) m_doubleGoldVideoNum = 0;
    const int placement = m_videoPlacement;
    m_videoPlacement = -1;
    record(ge::format("VideoCallback(%d)", result));
    callback(placement, result);
}

void PlatformManager::loadVideo(ResultCallback callback) {
    if (m_videoCallback) return;
    m_videoCallback = std::move(callback);
    m_videoPlacement = -1;
    record("loadVideo()");
    const unsigned serial = ++g_videoSerial;
    ge::MainQueue::get().post([serial] {
        if (serial != g_videoSerial || !g_instance) return;
        g_instance->setVideoReady(true);
        g_instance->loadVideoCallback(kSuccess);
    });
}

void PlatformManager::loadVideoCallback(int result) {
    if (!m_videoCallback) return;
    ResultCallback callback = std::move(m_videoCallback);
    m_videoCallback = nullptr;
    ++g_videoSerial;
    if (result != kSuccess) result = kFailure;
    record(ge::format("loadVideoCallback(%d)", result));
    callback(kLoadPlacement, result);
}

void PlatformManager::releaseVideoCallback() {
    m_videoCallback = nullptr;
    m_videoPlacement = -1;
    ++g_videoSerial;
    ge::Scheduler::get().unschedule(nullptr, kDesktopVideoTimer);
    record("releaseVideoCallback()");
}

void PlatformManager::setDoubleGoldVideoNum(int n) {
    m_doubleGoldVideoNum = n;
    record(ge::format("setDoubleGoldVideoNum(%d)", n));
}

void PlatformManager::showPropInfoUI(const std::vector<Prop_Info>& props) {
    std::string line = "showPropInfoUI(";
    for (std::size_t i = 0; i < props.size(); ++i) {
        if (i > 0) line += ", ";
        line += ge::format("%dx%d", props[i].type, props[i].count);
    }
    record(line + ")");
    PropInfoUI::show(props);
}

void PlatformManager::setIsPropGift(bool wanted) {
    m_propGift = wanted;
    record(ge::format("setIsPropGift(%d)", wanted ? 1 : 0));
}
