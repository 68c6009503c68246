#include "platform/host_callbacks.h"

#include <functional>
#include <utility>

#include "engine/core/main_queue.h"
#include "platform/platform_manager.h"

namespace host_callbacks {
namespace {

/// Runs `effect` on the main thread at the next tick, with the PlatformManager there is
/// then (none: the game ended and the answer has nobody to go to).
void onMainThread(std::function<void(PlatformManager&)> effect) {
    ge::MainQueue::get().post([effect = std::move(effect)] {
        if (PlatformManager* pm = PlatformManager::existingInstance()) effect(*pm);
    });
}

}  // namespace

void payCallback(int result) {
    onMainThread([result](PlatformManager& pm) { pm.PayCallback(result); });
}

void videoCallback(int result) {
    onMainThread([result](PlatformManager& pm) { pm.VideoCallback(result); });
}

void shareCallback(int result) {
    onMainThread([result](PlatformManager& pm) { pm.ShareCallback(result); });
}

void loadVideoCallback(int result) {
    onMainThread([result](PlatformManager& pm) { pm.loadVideoCallback(result); });
}

void videoAvailable(int available) {
    onMainThread([available](PlatformManager& pm) { pm.setVideoReady(available != 0); });
}

void updateBanner() {
    onMainThread([](PlatformManager& pm) { pm.updateBanner(); });
}

void remoteConfig(int a, int b, int c, int d) {
    onMainThread([a, b, c, d](PlatformManager& pm) { pm.RemoteConfig(a, b, c, d); });
}

bool canShowBanner() { return PlatformManager::bannerWantedNow(); }

}  // namespace host_callbacks
