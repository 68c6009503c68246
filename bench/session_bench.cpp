// What a host pays per frame for the game in libhexbrew.so: a 622 x 1280 frame drawn by
// Cairo into memory and copied out (GameSession::frame, the pixels nativeFrame hands to
// Java), on the title screen and in level 1, and one tick of level 1 (GameSession::step).

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/session/game_session.h"

namespace {

constexpr int kWidth = 622, kHeight = 1280;

std::unique_ptr<GameSession> startSession() {
    SessionConfig config;
    config.width = kWidth;
    config.height = kHeight;
    config.assetRoots = {HEXBREW_ASSET_DIR, HEXBREW_GENERATED_ASSET_DIR};
    config.seed = 7;
    std::string error;
    return GameSession::start(config, error);
}

/// Steps until `done` holds, tapping `name` twice a second; false after `frames` ticks.
bool stepUntil(GameSession& s, const std::function<bool()>& done, const std::string& name, int frames = 3000) {
    for (int i = 0; i < frames && !done(); ++i) {
        if (i % 30 == 0) {
            if (auto at = s.find(name)) {
                s.touch(TouchAction::down, 0, at->x, at->y);
                s.touch(TouchAction::up, 0, at->x, at->y);
            }
        }
        if (!s.step()) return false;
    }
    return done();
}

/// From the title into level 1 (its board up and the opening over).
bool intoLevel(GameSession& s) {
    return stepUntil(s, [&] { return s.find("LEVEL_0").has_value(); }, "StartBtn") &&
           stepUntil(s, [&] { return s.find("StartBtn").has_value(); }, "LEVEL_0") &&
           stepUntil(s, [&] { return s.find("m_bubble_parent").has_value(); }, "StartBtn") &&
           stepUntil(s, [] { return false; }, "", 240) == false;
}

void frames(benchmark::State& state, bool level) {
    std::unique_ptr<GameSession> s = startSession();
    if (!s || (level && !intoLevel(*s))) {
        state.SkipWithError("the game did not reach its screen");
        return;
    }
    if (!level) for (int i = 0; i < 60; ++i) s->step();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    for (auto _ : state) {
        s->frame(pixels.data(), pixels.size());
        benchmark::DoNotOptimize(pixels.data());
    }
}

void BM_FrameTitle(benchmark::State& state) { frames(state, false); }
void BM_FrameLevel(benchmark::State& state) { frames(state, true); }

void BM_StepLevel(benchmark::State& state) {
    std::unique_ptr<GameSession> s = startSession();
    if (!s || !intoLevel(*s)) {
        state.SkipWithError("the game did not reach level 1");
        return;
    }
    for (auto _ : state) s->step();
}

}  // namespace

BENCHMARK(BM_FrameTitle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepLevel)->Unit(benchmark::kMicrosecond);
