/*
 * Runs each test on the process-wide App, Input and AssetFiles objects, which are reset or set up
 * on construction, with log output diverted into warnings_ until destruction.
 */
#include "engine/testkit/harness.h"

#include <cmath>

#include "engine/assets/asset_files.h"
#include "engine/core/release_pool.h"

namespace ge {

Harness::Harness(std::vector<std::string> assetRoots) {
    App::get().reset();
    App::get().setFrameSize({720, 1280});
    App::get().setDesignResolution({720, 1280}, FitPolicy::fixedHeight);
    AssetFiles::get().setSearchPaths(std::move(assetRoots));
    previousSink_ = setLogSink([this](LogLevel level, const std::string& line) {
        if (level >= LogLevel::warning) warnings_.push_back(line);
    });
}

Harness::~Harness() {
    // Teardown runs before the old sink returns, so its warnings still land in warnings_; the
    // capturing sink must go before this object does.
    App::get().reset();
    ReleasePool::current().drain();
    setLogSink(std::move(previousSink_));
}

Stage* Harness::stage() {
    if (!App::get().runningStage()) App::get().runStage(Stage::create());
    return App::get().runningStage();
}

// Rounding absorbs division error: 0.5 s gives 30 ticks, and less than half a tick gives none.
void Harness::seconds(double s) { tick(static_cast<int>(std::lround(s / App::kTick))); }

void Harness::tap(Pt2 p, int id) {
    touchDown(p, id);
    touchUp(p, id);
    tick();
}

void Harness::releaseKey(KeyCode k) {
    Input::get().injectKey(k, false);
    tick();
}

}  // namespace ge
