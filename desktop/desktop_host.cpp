#include "desktop_host.h"

#include <functional>
#include <string>

#include "engine/time/scheduler.h"
#include "platform/host_callbacks.h"

namespace {

constexpr int kSuccess = 2;
constexpr int kFailure = 1;
constexpr float kStoreSeconds = 0.5f;   // the store's purchase sheet
constexpr float kVideoSeconds = 2.0f;   // a whole rewarded video
constexpr float kCancelSeconds = 1.0f;  // the player closes a video halfway
constexpr float kReloadSeconds = 1.0f;  // the next video is loaded

/// Runs `answer` after `seconds` of game time. One answer per key is pending at a time:
/// a new request of the same kind replaces the old one's answer, as a host's would.
void later(const char* key, float seconds, std::function<void()> answer) {
    ge::Scheduler::get().schedule(nullptr, std::string("DesktopHost.") + key,
                                  [answer = std::move(answer)](float) { answer(); }, seconds, 0, 0.0f);
}

void reloadVideo() {
    later("reload", kReloadSeconds, [] { host_callbacks::videoAvailable(1); });
}

}  // namespace

void DesktopHost::start() {
    if (answers_ != HostAnswers::never) host_callbacks::videoAvailable(1);
}

bool DesktopHost::call(HostMethod method, const HostArgs&) {
    if (answers_ == HostAnswers::never) return true;
    const bool succeed = answers_ == HostAnswers::succeed;
    switch (method) {
        case HostMethod::OnPay:
            later("pay", kStoreSeconds, [succeed] { host_callbacks::payCallback(succeed ? kSuccess : kFailure); });
            break;
        case HostMethod::ShowVideo: {
            const float seconds = succeed                            ? kVideoSeconds
                                  : answers_ == HostAnswers::cancel ? kCancelSeconds
                                                                    : 0.0f;
            later("video", seconds, [succeed] {
                host_callbacks::videoCallback(succeed ? kSuccess : kFailure);
                reloadVideo();
            });
            break;
        }
        case HostMethod::LoadVideo:
            later("load", kStoreSeconds, [succeed] {
                if (succeed) host_callbacks::videoAvailable(1);
                host_callbacks::loadVideoCallback(succeed ? kSuccess : kFailure);
            });
            break;
        case HostMethod::ShareGame:
            later("share", kStoreSeconds, [succeed] { host_callbacks::shareCallback(succeed ? kSuccess : kFailure); });
            break;
        default:
            break;  // shown or counted by an app's host; nothing to show here
    }
    return true;
}
