// hexbrew: the desktop program. Runs the game in a window when a display is there,
// otherwise headless on the fixed 1/60 s clock; draws single frames to PNG files.
// Options and exit codes: docs/command-line.md.

#include <climits>
#include <functional>
#include <cstdio>
#include <memory>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app_manager.h"
#include "app/required_assets.h"
#include "board/colour_symbols.h"
#include "data/level_checker.h"
#include "game/game_ui.h"
#include "engine/app/app.h"
#include "engine/app/demo_scene.h"
#include "engine/assets/asset_files.h"
#include "engine/core/log.h"
#include "engine/core/wall_clock.h"
#include "engine/input/input.h"
#include "engine/sound/sound_port.h"
#include "engine/store/key_store.h"
#include "platform/platform_manager.h"
#include "desktop_host.h"
#include "level_start.h"
#include "loop_driver.h"
#include "options.h"
#include "script.h"

#ifdef HEXBREW_HAVE_SDL
#include "front_end.h"
#include "front_end_loader.h"
#endif

namespace {

constexpr long kDefaultHeadlessFrames = 600;
/// A bot run stops here if the level never ends (an hour of game time).
constexpr long kBotFrameLimit = 216000;
constexpr ge::Extent kFrame{622, 1280};   // the desktop's screen, in pixels (--frame)
constexpr ge::Extent kDesign{720, 1280};  // the game's design resolution
constexpr float kZoom = 0.6f;             // window pixels per frame pixel

const Options* g_options = nullptr;
std::unique_ptr<ShotDriver> g_shots;
std::unique_ptr<LevelWatch> g_watch;
std::unique_ptr<LoopDriver> g_loop;  // --bot without --level: the whole loop
std::unique_ptr<DesktopHost> g_host;  // the host side: answers by --host-answers

/// What the program shows: the game, started as the platform starts it (the
/// application object fixes the screen class and runs the loading screen, or the level
/// of --level / --level-file), or the engine's smoke scene with --smoke. False, with a
/// message, when the level cannot be started.
bool startScene() {
    const Options& o = *g_options;
    if (o.smoke) {
        ge::App::get().runStage(ge::makeDemoStage());
        return true;
    }
    if (o.level < 0 && o.levelFile.empty()) {
        AppManager::getInstance()->onCreate();
        g_host->start();
        if (o.bot) {
            LoopDriver::Config config;
            config.levels = o.levels;
            config.waitForHearts = o.simClock.has_value();
            config.seed = o.seed;
            config.botRevive = o.botRevive;
            g_loop = std::make_unique<LoopDriver>(config);
        }
        return true;
    }
    std::string error;
    AppManager::getInstance()->onCreate([&o, &error] { return makeLevelStage(o, error); });
    g_host->start();
    if (!error.empty()) {
        std::fprintf(stderr, "hexbrew: %s\n", error.c_str());
        return false;
    }
    if (!o.shots.empty()) g_shots = std::make_unique<ShotDriver>(o.shots);
    if (o.bot || !o.trace.empty()) {
        g_watch = std::make_unique<LevelWatch>();
        if (!g_watch->open(o, error)) {
            std::fprintf(stderr, "hexbrew: %s\n", error.c_str());
            g_watch.reset();
            return false;
        }
    }
    return true;
}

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

/// Headless delivery of a script step: straight into the engine's input queue.
void injectStep(const ScriptStep& s) {
    ge::Input& in = ge::Input::get();
    switch (s.action) {
        case ScriptStep::Action::click:
            in.injectTouch(0, ge::TouchPhase::began, s.at);
            in.injectTouch(0, ge::TouchPhase::ended, s.at);
            break;
        case ScriptStep::Action::down: in.injectTouch(0, ge::TouchPhase::began, s.at); break;
        case ScriptStep::Action::move: in.injectTouch(0, ge::TouchPhase::moved, s.at); break;
        case ScriptStep::Action::up: in.injectTouch(0, ge::TouchPhase::ended, s.at); break;
        case ScriptStep::Action::back:
            in.injectKey(ge::KeyCode::back, true);
            in.injectKey(ge::KeyCode::back, false);
            break;
        case ScriptStep::Action::close: ge::App::get().requestQuit(); break;
    }
}

/// Runs up to `frames` ticks with the script injected; returns the ticks run.
long runTicks(long frames, const std::vector<ScriptStep>& script) {
    ge::App& app = ge::App::get();
    std::size_t next = 0;
    long ran = 0;
    while (ran < frames && !app.quitRequested()) {
        playScript(script, next, ran + 1, injectStep);
        if (g_shots) g_shots->beforeTick();
        if (g_watch) g_watch->beforeTick();
        if (g_loop) g_loop->beforeTick();
        if (app.quitRequested() || (g_watch && g_watch->done()) || (g_loop && g_loop->finished())) break;
        app.tick(ge::App::kTick);
        ++ran;
    }
    return ran;
}

/// --check-levels DIR: every problem on standard output, a summary line last; status 1
/// when an error was found.
int checkLevels(const std::string& dir) {
    const LevelChecker::FolderReport report = LevelChecker::checkFolder(dir);
    for (const LevelProblem& p : report.problems) std::printf("%s\n", p.text().c_str());
    std::printf("hexbrew: checked %d level files%s%s: %d errors, %d warnings\n", report.levelFiles,
                report.index.empty() ? " (no level index beside them)" : " and the level index ",
                report.index.c_str(), report.errors(), report.warnings());
    return report.errors() > 0 ? 1 : 0;
}

/// Plain `hexbrew` on a machine without a display: the bot shows the game's loop for
/// three levels on a clock that follows the frames from now.
void showBotLoop(Options& o) {
    o.bot = true;
    o.headless = true;
    o.levels = 3;
    o.simClock = static_cast<long>(ge::WallClock::now());
    ge::WallClock::followTicks(*o.simClock);
    std::printf("hexbrew: no display found, the bot plays headless "
                "(--bot --levels 3 --sim-clock %ld)\n", *o.simClock);
}

int runHeadless(const Options& o) {
    if (!startScene()) return 1;
    long frames = o.frames >= 0 ? o.frames
                  : g_loop      ? LONG_MAX
                  : o.bot       ? kBotFrameLimit
                                : kDefaultHeadlessFrames;
    long ran = runTicks(frames, o.script);
    if (g_watch) g_watch->finish();
    if (g_loop) {
        if (g_loop->failed()) {
            std::fprintf(stderr, "hexbrew: the bot stopped after %ld levels: %s\n", g_loop->levelsPlayed(),
                         g_loop->failure().c_str());
            return 1;
        }
        std::printf("hexbrew: the bot played %ld levels (%ld won) in %ld frames\n", g_loop->levelsPlayed(),
                    g_loop->levelsWon(), ran);
        // Stopped by --frames before the levels asked for: not done.
        return g_loop->finished() || o.levels < 0 ? 0 : 1;
    }
    if (g_watch && !g_watch->traceGood()) {
        std::fprintf(stderr, "hexbrew: writing the trace file \"%s\" failed\n", o.trace.c_str());
        return 1;
    }
    if (g_watch && g_watch->botOn()) {
        std::printf("%s\n", g_watch->report(o.level > 0 ? o.level : o.asLevel).c_str());
        return g_watch->done() ? 0 : 1;
    }
    std::printf("hexbrew: headless run of %ld frames (%.2f s of game time) ended\n", ran,
                static_cast<double>(ran) * ge::App::kTick);
    if (!o.script.empty()) printLabels(ge::App::get().runningStage());
    return 0;
}

#ifdef HEXBREW_HAVE_SDL

/// The SDL front end, loaded and started for a window or a screenshot; null, with the
/// message printed, when its module is missing or SDL does not start.
FrontEnd* startFrontEnd() {
    std::string error;
    FrontEnd* frontEnd = loadFrontEnd(error);
    if (!frontEnd) {
        std::fprintf(stderr, "hexbrew: %s (a window and --screenshot need it; headless runs do not)\n",
                     error.c_str());
        return nullptr;
    }
    if (!frontEnd->start(error)) {
        std::fprintf(stderr, "hexbrew: SDL does not start: %s\n", error.c_str());
        return nullptr;
    }
    return frontEnd;
}

int runScreenshot(const Options& o, FrontEnd& frontEnd) {
    if (!startScene()) return 1;
    long frame = o.atFrame > 0 ? o.atFrame : 1;
    long ran = runTicks(frame, o.script);
    if (g_watch) g_watch->finish();
    std::string error;
    if (!frontEnd.saveScreenshot(o.screenshot, error)) {
        std::fprintf(stderr, "hexbrew: no screenshot: %s\n", error.c_str());
        return 1;
    }
    ge::Extent size = ge::App::get().frameSize();
    std::printf("hexbrew: frame %ld written to %s (%.0f x %.0f)\n", ran, o.screenshot.c_str(), size.w,
                size.h);
    if (!o.script.empty()) printLabels(ge::App::get().runningStage());
    return 0;
}

/// The game in a window. False (nothing run) when no window can be opened.
bool runWindow(const Options& o, FrontEnd& frontEnd, int& rc) {
    std::string error;
    if (!frontEnd.openWindow(g_options->frame.value_or(kFrame), kZoom, error)) {
        std::printf("hexbrew: %s, running headless\n", error.c_str());
        return false;
    }
    if (!startScene()) {
        rc = 1;
        return true;
    }

    std::function<void(long)> beforeTick;
    std::size_t next = 0;
    if (!o.script.empty() || g_watch) {
        beforeTick = [&](long tick) {
            playScript(o.script, next, tick, [&](const ScriptStep& s) { frontEnd.pushStep(s); });
            if (g_watch) g_watch->beforeTick();
        };
    }
    const FrontEnd::WindowRun r = frontEnd.runWindow(o.frames, beforeTick);
    if (g_watch) g_watch->finish();
    std::printf("hexbrew: window closed after %ld frames (%ld drawn)\n", r.ticks, r.frames);
    if (!o.script.empty()) printLabels(ge::App::get().runningStage());

    ge::App::get().shutdown();
    frontEnd.closeWindow();
    rc = 0;
    return true;
}

#endif  // HEXBREW_HAVE_SDL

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
    if (!o.checkLevels.empty()) return checkLevels(o.checkLevels);

    g_options = &o;
    setUpAssets(o);
    if (!o.smoke) {
        // Refuse at once what would stall later: a screen that waits for a missing layout.
        const ge::Extent frame = o.frame.value_or(kFrame);
        std::vector<std::string> missing = missingRequiredAssets(AppManager::phoneModeFor(frame.w / frame.h));
        if (!missing.empty()) {
            std::string names;
            for (const std::string& m : missing) names += (names.empty() ? "" : ", ") + m;
            std::fprintf(stderr, "hexbrew: the asset pack lacks what the game cannot run without: %s\n",
                         names.c_str());
            return 1;
        }
    }
    long seed = o.seed ? *o.seed : ge::timeSeed();
    ge::seedRandom(seed);
    // Every level screen seeds the generator when it is built: with --seed it takes the
    // given seed, so a whole run can be replayed; without, the time as usual.
    if (o.seed) GameUI::setRandomSeed(*o.seed);
    g_host = std::make_unique<DesktopHost>(o.hostAnswers);
    PlatformManager::setHost(g_host.get());
    ge::KeyStore::installShared(ge::KeyStore::open(o.save.empty() ? ge::KeyStore::defaultPath() : o.save));
    if (o.simClock) ge::WallClock::followTicks(*o.simClock);
    if (o.colourBlind) ColourSymbols::setForced(true);

    ge::App& app = ge::App::get();
    app.setFrameSize(o.frame.value_or(kFrame));
    app.setDesignResolution(kDesign, ge::FitPolicy::fixedHeight);

    int rc = 0;
#ifdef HEXBREW_HAVE_SDL
    // SDL is loaded only for a window or a screenshot; headless runs never touch it.
    FrontEnd* frontEnd = nullptr;
    bool done = false;
    if (!o.screenshot.empty()) {
        frontEnd = startFrontEnd();
        rc = frontEnd ? runScreenshot(o, *frontEnd) : 1;
        done = true;
    } else if (!o.headless && !o.bot) {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if ((display && *display) || (wayland && *wayland)) {
            frontEnd = startFrontEnd();
            if (frontEnd) {
                done = runWindow(o, *frontEnd, rc);
            } else {
                rc = 1;
                done = true;
            }
        } else if (argc == 1) {
            showBotLoop(o);
        } else {
            std::printf("hexbrew: no display found, running headless\n");
        }
    }
    if (!done) rc = runHeadless(o);
    app.shutdown();
    if (frontEnd) frontEnd->stop();
#else
    if (!o.screenshot.empty()) {
        std::fprintf(stderr, "hexbrew: screenshots need the SDL backend, which is not built\n");
        rc = 1;
    } else {
        if (argc == 1)
            showBotLoop(o);
        else if (!o.headless)
            std::printf("hexbrew: window support is not built, running headless\n");
        rc = runHeadless(o);
    }
    app.shutdown();
#endif
    AppManager::deleteInstance();
    PlatformManager::setHost(nullptr);
    g_host.reset();
    g_watch.reset();
    g_loop.reset();
    ge::KeyStore::installShared(nullptr);
    return rc;
}
