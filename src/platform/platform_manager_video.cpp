// PlatformManager: rewarded videos and their loading, rating and sharing, and the
// application events that complete a rating.

#include <utility>

#include "engine/core/log.h"
#include "engine/core/main_queue.h"
#include "engine/core/wall_clock.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"

namespace {

constexpr int kSuccess = 2;
constexpr int kFailure = 1;
constexpr int kLoadPlacement = 16;  // what a load answer reports as its placement
constexpr int kNoVideoMessage = 3;
constexpr float kMessageSeconds = 1.0f;
// Away from the game at least this long on the rating page counts as having rated.
constexpr long kRatingSeconds = 10;

/// Tells a caller whose request never reached the host that it failed, at the next
/// tick (never inside the request).
void failLater(PlatformManager::ResultCallback callback, int placement) {
    if (!callback) return;
    ge::MainQueue::get().post([callback = std::move(callback), placement] { callback(placement, kFailure); });
}

}  // namespace

void PlatformManager::resetPlacementCounter(int placement) {
    switch (placement) {
        case 0:   // the video offer window
        case 2:   // the shop's free gold
        case 16:  // the daily double reward
            m_videoNum = 0;
            break;
        case 4: m_heartVideoNum = 0; break;
        case 6: m_reviveVideoNum = 0; break;
        case 8: m_doubleGoldVideoNum = 0; break;
        default: break;  // 10 and 12, the booster offers, count nothing
    }
}

// ---- videos -----------------------------------------------------------------------------

void PlatformManager::showVideo(int placement, ResultCallback callback) {
    if (m_videoCallback) {
        // One video at a time; the newcomer hears a failure instead of waiting for ever.
        record(ge::format("showVideo(%d) refused", placement));
        failLater(std::move(callback), placement);
        return;
    }
    record(ge::format("showVideo(%d)", placement));
    m_videoCallback = std::move(callback);
    m_videoPlacement = placement;
    const unsigned serial = ++m_videoSerial;
    if (!callHost(HostMethod::ShowVideo, {HostArg::of(placement)})) {
        ge::MainQueue::get().post([serial] {
            PlatformManager* pm = existingInstance();
            if (pm != nullptr && pm->m_videoSerial == serial) pm->VideoCallback(kFailure);
        });
    }
}

// The counter restarts whatever the result: a video that failed used up its chance too.
void PlatformManager::VideoCallback(int result) {
    record(ge::format("VideoCallback(%d)", result));
    if (!m_videoCallback) return;
    ResultCallback callback = std::move(m_videoCallback);
    m_videoCallback = nullptr;
    const int placement = m_videoPlacement;
    m_videoPlacement = -1;
    ++m_videoSerial;
    if (result != kSuccess) {
        ShowMsgUI(kNoVideoMessage, true, kMessageSeconds);
        result = kFailure;
    }
    callback(placement, result);
    m_videoReady = false;
    resetPlacementCounter(placement);
}

void PlatformManager::loadVideo(ResultCallback callback) {
    if (m_videoCallback) {
        record("loadVideo() refused");
        failLater(std::move(callback), kLoadPlacement);
        return;
    }
    record("loadVideo()");
    m_videoCallback = std::move(callback);
    m_videoPlacement = -1;
    const unsigned serial = ++m_videoSerial;
    if (!callHost(HostMethod::LoadVideo)) {
        ge::MainQueue::get().post([serial] {
            PlatformManager* pm = existingInstance();
            if (pm != nullptr && pm->m_videoSerial == serial) pm->loadVideoCallback(kFailure);
        });
    }
}

void PlatformManager::loadVideoCallback(int result) {
    record(ge::format("loadVideoCallback(%d)", result));
    if (!m_videoCallback) return;
    ResultCallback callback = std::move(m_videoCallback);
    m_videoCallback = nullptr;
    ++m_videoSerial;
    if (result != kSuccess) {
        result = kFailure;
        ShowMsgUI(kNoVideoMessage, true, kMessageSeconds);
    }
    callback(kLoadPlacement, result);
}

void PlatformManager::releaseVideoCallback() {
    record("releaseVideoCallback()");
    m_videoCallback = nullptr;
    m_videoPlacement = -1;
    ++m_videoSerial;
}

// ---- rating and sharing ---------------------------------------------------------------

void PlatformManager::laud(DoneCallback callback) {
    record("laud()");
    m_laudCallback = std::move(callback);
    m_gotoLaud = true;
    if (!callHost(HostMethod::RateGame)) {
        // No rating page opened: coming back from the background must not count as rated.
        m_gotoLaud = false;
        DoneCallback failed = std::move(m_laudCallback);
        m_laudCallback = nullptr;
        if (failed) ge::MainQueue::get().post([failed = std::move(failed)] { failed(kFailure); });
    }
}

void PlatformManager::shareGame(DoneCallback callback) {
    record("shareGame()");
    m_laudCallback = std::move(callback);
    // A share that cannot be made is one that never succeeds, which nobody is told of.
    if (!callHost(HostMethod::ShareGame)) m_laudCallback = nullptr;
}

void PlatformManager::ShareCallback(int result) {
    record(ge::format("ShareCallback(%d)", result));
    DoneCallback callback = std::move(m_laudCallback);
    m_laudCallback = nullptr;
    if (result == kSuccess && callback) callback(kSuccess);
}

// ---- application events -----------------------------------------------------------------

void PlatformManager::enterBackground() {
    record("enterBackground()");
    m_backgroundTime = static_cast<long>(ge::WallClock::now());
}

void PlatformManager::enterForeground() {
    record("enterForeground()");
    if (!m_gotoLaud || !m_laudCallback) return;
    DoneCallback callback = std::move(m_laudCallback);
    m_laudCallback = nullptr;
    m_gotoLaud = false;
    const long away = static_cast<long>(ge::WallClock::now()) - m_backgroundTime;
    if (away >= kRatingSeconds) {
        DataManager::getInstance()->setLaud(true);
        callback(kSuccess);
    } else {
        callback(kFailure);
    }
}
