/*
 * Runs the game behind a view that the host owns: start() checks the configuration, sets up the
 * process-wide engine state and hands over to AppManager. Input lands in a queue under a mutex,
 * and step() drains it before it runs one fixed tick. frame() and saveFrame() draw the running
 * stage afresh without advancing the game, while find() and labels() walk the same stage in
 * drawing order to tell what is on the screen. The destructor takes the process-wide set-up down
 * again, and only then can another session start.
 */
#include "platform/session/game_session.h"

#include <algorithm>
#include <functional>
#include <filesystem>

#include "app/app_manager.h"
#include "app/load_pipeline.h"
#include "app/required_assets.h"
#include "engine/app/app.h"
#include "engine/assets/asset_files.h"
#include "engine/core/wall_clock.h"
#include "engine/graph/labels.h"
#include "engine/graph/stage.h"
#include "engine/input/input.h"
#include "engine/raster/raster_canvas.h"
#include "engine/store/key_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text_widgets.h"
#include "game/game_ui.h"
#include "platform/platform_manager.h"

namespace {

constexpr ge::Extent kDesign{720, 1280};  // the game's design resolution
bool g_running = false;                    // one session per process

/// Elements in drawing order: negative-z children, the element, the rest.
void inDrawingOrder(const ge::Element* e, const std::function<void(const ge::Element*)>& visit) {
    if (!e) return;
    const auto& kids = e->children();
    // One index serves both loops, which relies on the children being sorted by z: with z values
    // -2, -1, 0, 3 the first loop stops at 0, the element itself is visited, and the second loop
    // goes on from there.
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->localZ() < 0; ++i) inDrawingOrder(kids[i].get(), visit);
    visit(e);
    for (; i < kids.size(); ++i) inDrawingOrder(kids[i].get(), visit);
}

ge::TouchPhase phaseOf(TouchAction a) {
    switch (a) {
        case TouchAction::down: return ge::TouchPhase::began;
        case TouchAction::move: return ge::TouchPhase::moved;
        case TouchAction::up: return ge::TouchPhase::ended;
        // Leaves the switch for the return below, which also catches a number outside the enum
        // that a host has cast to TouchAction.
        case TouchAction::cancel: break;
    }
    return ge::TouchPhase::cancelled;
}

}  // namespace

std::unique_ptr<GameSession> GameSession::start(const SessionConfig& config, std::string& error) {
    // Has to come before the session object is made: destroying a refused one runs the full
    // teardown, which would shut down the game that is already running.
    if (g_running) {
        error = "a game is already running in this process";
        return nullptr;
    }
    if (config.width < 1 || config.height < 1 || config.width > 16384 || config.height > 16384) {
        error = "a view of " + std::to_string(config.width) + " x " + std::to_string(config.height) +
                " pixels cannot show the game";
        return nullptr;
    }
    if (config.assetRoots.empty()) {
        error = "no asset folder given";
        return nullptr;
    }
    for (const std::string& root : config.assetRoots) {
        // The error_code overload does not throw; a path that cannot be examined simply counts as
        // no folder. One bad root refuses the start, even if the others exist.
        std::error_code ec;
        if (!std::filesystem::is_directory(root, ec)) {
            error = "the asset folder \"" + root + "\" does not exist";
            return nullptr;
        }
    }
    // From here on an early return destroys s, so the destructor runs although onCreate() was
    // never reached.
    std::unique_ptr<GameSession> s(new GameSession());
    s->width_ = config.width;
    s->height_ = config.height;
    s->canvas_ = std::make_unique<ge::RasterCanvas>(config.width, config.height);
    if (!s->canvas_->ok()) {
        error = s->canvas_->error();
        return nullptr;
    }

    ge::AssetFiles::get().setSearchPaths(config.assetRoots);
    // Refused at once what would stall later: a screen that waits for a missing layout.
    const std::vector<std::string> missing =
        missingRequiredAssets(AppManager::phoneModeFor(static_cast<float>(config.width) / static_cast<float>(config.height)));
    if (!missing.empty()) {
        error = "the asset folders lack what the game cannot run without:";
        for (const std::string& m : missing) error += " " + m;
        return nullptr;
    }
    // The optional is tested for being present, not for its value, so a seed of 0 is a seed like
    // any other.
    ge::seedRandom(config.seed ? *config.seed : ge::timeSeed());
    // With a seed every level screen takes it too, so a run can be replayed.
    if (config.seed) GameUI::setRandomSeed(*config.seed);
    // The store and the host are in place before onCreate() sets the game going, so its first
    // reads and host calls already reach the right ones.
    ge::KeyStore::installShared(config.savePath.empty() ? ge::KeyStore::inMemory()
                                                        : ge::KeyStore::open(config.savePath));
    PlatformManager::setHost(config.host);
    ge::App& app = ge::App::get();
    app.setFrameSize({static_cast<float>(config.width), static_cast<float>(config.height)});
    app.setDesignResolution(kDesign, ge::FitPolicy::fixedHeight);
    // A game started again in the same process (an app's view made anew) loads again
    // from the start; the loading of an earlier game ended with it.
    LoadPipeline::get().reset();
    AppManager::getInstance()->onCreate();
    // Set only when nothing can be refused any more, so a failed start leaves the process free for
    // another attempt.
    g_running = true;
    return s;
}

GameSession::~GameSession() {
    // The app and its managers go first, while the store and the host are still installed, because
    // ending the game saves progress. Detaching the store earlier would leave those writes without
    // their file.
    ge::App::get().shutdown();
    AppManager::deleteInstance();
    LoadPipeline::get().reset();
    // start() sets this seed only when the configuration has one, so a seed left behind would
    // carry over into a later session that asked for none.
    GameUI::setRandomSeed(-1);
    PlatformManager::setHost(nullptr);
    ge::KeyStore::installShared(nullptr);
    g_running = false;
}

// ---- input ----------------------------------------------------------------------------

void GameSession::touch(TouchAction action, int id, float x, float y) {
    std::lock_guard<std::mutex> lock(inboxMutex_);
    // The point stays in view pixels here; applyInput() converts it on the game's thread, where
    // the app's geometry may be read.
    inbox_.push_back({Input::touch, action, id, x, y});
}

void GameSession::back() {
    std::lock_guard<std::mutex> lock(inboxMutex_);
    inbox_.push_back({Input::back});
}

void GameSession::enterBackground() {
    std::lock_guard<std::mutex> lock(inboxMutex_);
    // Takes effect only when step() is next called, so a host that is about to stop stepping has
    // to call it once more.
    inbox_.push_back({Input::background});
}

void GameSession::enterForeground() {
    std::lock_guard<std::mutex> lock(inboxMutex_);
    inbox_.push_back({Input::foreground});
}

void GameSession::applyInput() {
    std::vector<Input> batch;
    {
        std::lock_guard<std::mutex> lock(inboxMutex_);
        // The lock is held just for the swap. The handlers below then run without it, so they
        // cannot block a thread that delivers input or deadlock by queuing more; whatever arrives
        // meanwhile waits for the next step().
        batch.swap(inbox_);
    }
    ge::App& app = ge::App::get();
    // background_ changes while the batch is being worked through, so order counts: of touch,
    // background, touch, the first touch is delivered and the second is dropped.
    for (const Input& in : batch) {
        switch (in.kind) {
            case Input::touch:
                // Touches in the background reach nothing: the screen is not shown.
                if (!background_) ge::Input::get().injectTouch(in.id, phaseOf(in.action), app.frameToDesign({in.x, in.y}));
                break;
            case Input::back:
                if (!background_) {
                    // The host reports the back key as one event, so press and release are
                    // injected together and the key is never left held down.
                    ge::Input::get().injectKey(ge::KeyCode::back, true);
                    ge::Input::get().injectKey(ge::KeyCode::back, false);
                }
                break;
            case Input::background:
                background_ = true;
                app.enterBackground();
                break;
            case Input::foreground:
                background_ = false;
                app.enterForeground();
                break;
        }
    }
}

// ---- frames ---------------------------------------------------------------------------

bool GameSession::ended() const { return ge::App::get().quitRequested(); }

bool GameSession::step() {
    // Checked before the queue is drained: once the game has ended, input that is still waiting is
    // not applied.
    if (ended()) return false;
    // Comes before the background check so that a queued foreground event resumes the game in this
    // very step, and a queued background event stops it before another tick.
    applyInput();
    if (background_) return false;
    ge::App::get().tick(ge::App::kTick);
    ++ticks_;
    return true;
}

bool GameSession::frame(std::uint32_t* out, std::size_t count) {
    const std::size_t w = static_cast<std::size_t>(width_), h = static_cast<std::size_t>(height_);
    // The count is in pixels, not bytes: a 720 x 1280 view needs 921600. A larger buffer is
    // accepted and its tail left untouched.
    if (!out || count < w * h) return false;
    canvas_->drawFrame(ge::App::get().runningStage());
    const auto* base = reinterpret_cast<const unsigned char*>(canvas_->pixels());
    for (std::size_t y = 0; y < h; ++y) {
        // The stride is in bytes and may exceed the width times four, so each row is located by
        // byte offset; the copy in `out` is packed without gaps.
        const auto* row = reinterpret_cast<const std::uint32_t*>(base + y * static_cast<std::size_t>(canvas_->stride()));
        std::uint32_t* dst = out + y * w;
        // Forces alpha to full and leaves the colour bits alone: 0x00336699 becomes 0xFF336699.
        for (std::size_t x = 0; x < w; ++x) dst[x] = row[x] | 0xFF000000u;
    }
    return true;
}

bool GameSession::saveFrame(const std::string& path, std::string& error) {
    canvas_->drawFrame(ge::App::get().runningStage());
    return canvas_->savePng(path, &error);
}

// ---- what is on the screen ------------------------------------------------------------

namespace {

/// The names of a path: "item_1/buy" -> {"item_1", "buy"}.
std::vector<std::string> pathNames(const std::string& path) {
    std::vector<std::string> names;
    // Ends only when no slash is left, after the last name was added. The result therefore has at
    // least one entry, even for "" (one empty name), and matches() can call back() on it.
    for (std::size_t start = 0;;) {
        const std::size_t slash = path.find('/', start);
        names.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return names;
}

/// `e` is named by the last of `names`, inside elements named by the others, in order (at
/// any depth), and on the screen.
bool matches(const ge::Element* e, const std::vector<std::string>& names) {
    if (e->name() != names.back() || !e->isRunning() || !e->isVisibleOnScreen()) return false;
    std::size_t k = names.size() - 1;
    // Walks upwards, taking the nearest parent that fits each name and passing over the others.
    // For "a/b" with b inside x inside a, k starts at 1, x leaves it there and a brings it to 0,
    // which is a match.
    for (const ge::Element* p = e->parent(); p && k > 0; p = p->parent()) {
        if (p->name() == names[k - 1]) --k;
    }
    return k == 0;
}

}  // namespace

// "item_1/buy": an element named "buy" inside one named "item_1".
std::optional<ge::Pt2> GameSession::find(const std::string& path) const {
    const std::vector<std::string> names = pathNames(path);
    std::optional<ge::Pt2> found;
    const ge::App& app = ge::App::get();
    inDrawingOrder(app.runningStage(), [&](const ge::Element* e) {
        if (!matches(e, names)) return;
        const ge::Pt2 at = app.designToFrame(e->toWorld({e->size().w / 2, e->size().h / 2}));
        // Each later hit replaces the earlier one, and later means drawn on top. An element whose
        // centre is outside the view does not replace one found before it; in a view 720 wide, x =
        // 720 is already outside.
        if (at.x >= 0 && at.y >= 0 && at.x < static_cast<float>(width_) && at.y < static_cast<float>(height_)) found = at;
    });
    return found;
}

std::vector<std::string> GameSession::labels(const std::string& within) const {
    // The subtree of the front-most element of the path (the whole screen for "").
    const ge::Element* root = ge::App::get().runningStage();
    if (!within.empty()) {
        const std::vector<std::string> names = pathNames(within);
        const ge::Element* found = nullptr;
        inDrawingOrder(root, [&](const ge::Element* e) {
            // Unlike find(), this asks nothing about the centre, so a container that reaches
            // beyond the view can still be searched.
            if (matches(e, names)) found = e;
        });
        // Stays null when nothing matches; the walk below then visits nothing and the list comes
        // back empty instead of covering the whole screen.
        root = found;
    }
    std::vector<std::string> out;
    inDrawingOrder(root, [&](const ge::Element* e) {
        // Leaves out this element alone; its children are visited and tested for themselves.
        if (!e->isVisibleOnScreen()) return;
        const std::string* text = nullptr;
        if (auto* t = dynamic_cast<const ge::TextLabel*>(e)) text = &t->text();
        if (auto* f = dynamic_cast<const ge::FontLabel*>(e)) text = &f->text();
        if (auto* d = dynamic_cast<const ge::DigitLabel*>(e)) text = &d->text();
        if (auto* p = dynamic_cast<const ge::PlainText*>(e)) text = &p->text();
        if (auto* f = dynamic_cast<const ge::FontText*>(e)) text = &f->text();
        if (auto* d = dynamic_cast<const ge::DigitText*>(e)) text = &d->text();
        // An untitled button adds nothing, whereas a label with empty text still adds an empty
        // string, since only the pointer is tested below.
        if (auto* b = dynamic_cast<const ge::Button*>(e); b && !b->title().empty()) text = &b->title();
        if (text) out.push_back(*text);
    });
    return out;
}
