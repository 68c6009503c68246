#pragma once
// DesktopHost: the host side of the desktop program. There is no store, advert network
// or analytics service on a desktop, so it answers by the --host-answers choice, on the
// game's clock (runs with the same options do the same thing), and through the same
// callbacks an app's host uses (platform/host_callbacks.h).
//
// Timing: a purchase answers 0.5 s after it was asked for, a video after it played for
// 2 s (a cancelled one after 1 s, one that fails at once), a video load or a share after
// 0.5 s. A video counts as loaded from the start and again 1 s after each video ends.
// Banners, interstitials, the rating page and analytics are taken and show nothing.

#include "host_answers.h"
#include "platform/platform_host.h"

class DesktopHost : public PlatformHost {
public:
    explicit DesktopHost(HostAnswers answers) : answers_(answers) {}

    /// The game is running: the host reports its first video as loaded.
    void start();

    bool call(HostMethod method, const HostArgs& args) override;

    HostAnswers answers() const { return answers_; }

private:
    HostAnswers answers_;
};
