/*
 * Holds the running stage, maps between screen pixels and design units, and runs the fixed order
 * of work in a tick. A request for a new stage is only stored while one is running; the tick
 * carries it out near its end, after input, queued work, actions and scheduler callbacks.
 * FixedStepper, separate from App, turns real time into a number of ticks.
 */
#include "engine/app/app.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/asset_files.h"
#include "engine/core/main_queue.h"
#include "engine/core/release_pool.h"
#include "engine/core/wall_clock.h"
#include "engine/graph/stage.h"
#include "engine/input/input.h"
#include "engine/motion/action.h"
#include "engine/time/scheduler.h"

namespace ge {

App& App::get() {
    static App app;
    return app;
}

// ---- screen -----------------------------------------------------------------------------

void App::setFrameSize(Extent px) {
    // Empty or negative sizes are ignored, which keeps the scale divisions valid.
    if (px.w > 0 && px.h > 0) frame_ = px;
}

void App::setDesignResolution(Extent design, FitPolicy policy) {
    if (design.w > 0 && design.h > 0) design_ = design;
    policy_ = policy;
}

float App::scaleY() const { return frame_.h / design_.h; }

float App::scaleX() const {
    return policy_ == FitPolicy::exactFit ? frame_.w / design_.w : scaleY();
}

Extent App::visibleSize() const {
    if (policy_ == FitPolicy::exactFit) return design_;
    // Both axes share the vertical scale here, so the visible width varies. A 600 x 1200 frame
    // with a design height of 600 has scale 2 and shows 300 x 600 units.
    return {frame_.w / scaleY(), design_.h};
}

Pt2 App::visibleOrigin() const { return {0, 0}; }

Pt2 App::frameToDesign(Pt2 px) const {
    // Pixels count down from the top, design units up from the bottom. At scale 2 and frame height
    // 1200, pixel (100, 200) is (50, 500), and designToFrame undoes it.
    return {px.x / scaleX() + visibleOrigin().x, (frame_.h - px.y) / scaleY() + visibleOrigin().y};
}

Pt2 App::designToFrame(Pt2 p) const {
    return {(p.x - visibleOrigin().x) * scaleX(), frame_.h - (p.y - visibleOrigin().y) * scaleY()};
}

// ---- stages -----------------------------------------------------------------------------

void App::runStage(Stage* stage) {
    if (running_) {
        replaceStage(stage);
        return;
    }
    running_ = stage;
    if (running_) running_->onEnter();
}

// The last request before the switch wins; null cancels a waiting one.
void App::replaceStage(Stage* stage) { pending_ = stage; }

void App::switchStage() {
    if (!pending_) return;
    // Emptied before any callback runs, so a replaceStage made in onExit or onEnter is kept for
    // the next tick.
    Shared<Stage> next = std::move(pending_);
    pending_.reset();
    if (running_) {
        Shared<Stage> old = std::move(running_);
        running_.reset();
        if (old->isRunning()) old->onExit();
        old->cleanup();
        old.reset();  // released here, so the old screen's destructors run now
    }
    running_ = next;
    running_->onEnter();
}

// ---- loop -------------------------------------------------------------------------------

void App::tick(float dt) {
    Scheduler& s = Scheduler::get();
    s.beginTick();
    elapsed_ += dt;
    WallClock::onTick(dt);
    Input::get().dispatchQueued();
    AssetFiles::get().waitForPendingReads();
    MainQueue::get().runPending();
    ActionRunner::get().run(dt);
    s.runAnimators(dt);
    s.runUpdates(dt);
    s.runTimers(dt);
    // Switching after all callbacks keeps the old stage alive while they run; the pool is drained
    // last.
    switchStage();
    ReleasePool::current().drain();
}

void App::advance(int ticks) {
    for (int i = 0; i < ticks && !quit_; ++i) tick(kTick);
}

bool App::runUntil(const std::function<bool()>& pred, int maxTicks) {
    // Tests before each tick and once after the last: maxTicks 3 means at most 3 ticks and 4
    // tests.
    for (int i = 0; i < maxTicks; ++i) {
        if (pred()) return true;
        tick(kTick);
    }
    return pred();
}

std::uint64_t App::ticks() const { return Scheduler::get().tickIndex(); }

PauseToken App::pauseAll() {
    PauseToken token;
    std::vector<Element*> stack;
    if (running_) stack.push_back(running_.get());
    while (!stack.empty()) {
        Element* e = stack.back();
        stack.pop_back();
        // Only elements paused by this call enter the token, so resumeAll leaves those paused
        // earlier as they were.
        if (!e->isPaused()) {
            e->pause();
            token.paused.emplace_back(e);
        }
        for (const auto& c : e->children()) stack.push_back(c.get());
    }
    return token;
}

void App::resumeAll(const PauseToken& token) {
    for (const auto& w : token.paused)
        if (Element* e = w.get()) e->resume();
}

// ---- application events -------------------------------------------------------------------

void App::enterBackground() {
    if (background_) return;
    background_ = true;
    if (listener_) listener_->onBackground();
}

void App::enterForeground() {
    if (!background_) return;
    background_ = false;
    if (listener_) listener_->onForeground();
}

void App::shutdown() {
    // The listener is told while the stage still exists.
    if (listener_) listener_->onShutdown();
    listener_ = nullptr;
    reset();
}

void App::reset() {
    pending_.reset();
    if (running_) {
        Shared<Stage> old = std::move(running_);
        running_.reset();
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    // Cleared after the stage's exit, so work it queued on the way out is dropped too.
    Input::get().clear();
    MainQueue::get().clear();
    ActionRunner::get().clear();
    Scheduler::get().clear();
    ReleasePool::current().drain();
    quit_ = false;
    background_ = false;
    elapsed_ = 0;
}

// ---- pacing -----------------------------------------------------------------------------

int FixedStepper::advance(double realSeconds) {
    if (realSeconds > 0) acc_ += realSeconds;
    // With a step of 0.02, 0.05 s gives 2 ticks and keeps 0.01. The small addend stops rounding
    // from losing a tick that is due; the clamp below removes the tiny negative rest it can leave.
    int n = static_cast<int>(std::floor(acc_ / step_ + 1e-9));
    if (n > maxTicks_) {
        n = maxTicks_;
        acc_ = 0;  // drop the backlog instead of racing to catch up
        return n;
    }
    acc_ -= n * step_;
    if (acc_ < 0) acc_ = 0;
    return n;
}

}  // namespace ge
