// hexbrew: the desktop program. Runs the game in a window when a display is there,
// otherwise headless on the fixed 1/60 s clock.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/app/app.h"
#include "engine/app/demo_scene.h"
#include "engine/assets/asset_files.h"
#include "engine/core/log.h"
#include "engine/core/wall_clock.h"
#include "engine/store/key_store.h"
#include "options.h"

namespace {

constexpr long kDefaultHeadlessFrames = 600;

void setUpAssets(const Options& o) {
    std::vector<std::string> roots;
    if (!o.assets.empty()) {
        roots.push_back(o.assets);
    } else {
        roots.push_back(HEXBREW_ASSET_DIR);
        roots.push_back(HEXBREW_GENERATED_ASSET_DIR);
    }
    ge::AssetFiles::get().setSearchPaths(roots);
}

int runHeadless(const Options& o) {
    ge::App& app = ge::App::get();
    long frames = o.frames >= 0 ? o.frames : kDefaultHeadlessFrames;
    long ran = 0;
    while (ran < frames && !app.quitRequested()) {
        app.tick(ge::App::kTick);
        ++ran;
    }
    std::printf("hexbrew: headless run of %ld frames (%.2f s of game time) ended\n", ran,
                static_cast<double>(ran) * ge::App::kTick);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (!parseOptions(argc, argv, o, error)) {
        std::fprintf(stderr, "hexbrew: %s\n%s", error.c_str(), usageText());
        return 2;
    }
    if (o.help) {
        std::fputs(usageText(), stdout);
        return 0;
    }

    long seed = o.seed ? *o.seed : ge::timeSeed();
    ge::seedRandom(seed);
    setUpAssets(o);
    ge::KeyStore::installShared(ge::KeyStore::open(o.save.empty() ? ge::KeyStore::defaultPath() : o.save));

    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool haveDisplay = (display && *display) || (wayland && *wayland);
    bool headless = o.headless || !haveDisplay;
    if (!o.headless && !haveDisplay) std::printf("hexbrew: no display found, running headless\n");

    ge::App& app = ge::App::get();
    app.setFrameSize({622, 1280});
    app.setDesignResolution({720, 1280}, ge::FitPolicy::fixedHeight);
    app.runStage(ge::makeDemoStage());

    int rc = 0;
    if (headless) {
        rc = runHeadless(o);
    } else {
        // The windowed runner arrives with the SDL backend; until then run headless.
        std::printf("hexbrew: window support is not built, running headless\n");
        rc = runHeadless(o);
    }
    app.shutdown();
    ge::KeyStore::installShared(nullptr);
    return rc;
}
