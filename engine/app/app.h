#pragma once
// The application: screen fit, the running stage, the fixed-step tick and the
// application events.
//
// One tick runs these phases, always in this order:
//   1. input        queued touches and keys are dispatched
//   2. tasks        work posted to the main thread (async loads, host callbacks);
//                   background reads started earlier are waited for first
//   3. actions      every running action steps once
//   4. animators    skeletal animations, particle emitters, layout timelines
//   5. updates      per-frame updates, in the order they were switched on
//   6. timers       interval and one-shot timers, in registration order
//   7. stage switch a replaced stage exits, is released, and the new one enters
//   8. release      the frame's release pool is drained
// Anything switched on during a tick starts in the next one. Drawing (when there is a
// window) happens after the tick and changes nothing.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/shared.h"

namespace ge {

class Element;
class Stage;

enum class FitPolicy {
    fixedHeight,  // the whole design height shows; the width follows the screen
    exactFit,     // stretched to fill the screen, separate x and y scales
};

/// What the game hears of the application's life.
class AppListener {
public:
    virtual ~AppListener() = default;
    virtual void onBackground() {}
    virtual void onForeground() {}
    virtual void onShutdown() {}
};

/// Elements paused by App::pauseAll, resumed by App::resumeAll.
struct PauseToken {
    std::vector<Weak<Element>> paused;
};

class App {
public:
    static App& get();
    static constexpr float kTick = 1.0f / 60.0f;

    // ---- screen ---------------------------------------------------------------------
    /// Size of the real or virtual screen in pixels.
    void setFrameSize(Extent px);
    Extent frameSize() const { return frame_; }
    void setDesignResolution(Extent design, FitPolicy policy);
    Extent designSize() const { return design_; }
    FitPolicy fitPolicy() const { return policy_; }
    /// Visible part of the design space and its origin after the fit.
    Extent visibleSize() const;
    Pt2 visibleOrigin() const;
    /// Frame pixels per design unit on each axis.
    float scaleX() const;
    float scaleY() const;
    /// Window pixels (origin top-left, y down) to design coordinates (y up).
    Pt2 frameToDesign(Pt2 px) const;
    Pt2 designToFrame(Pt2 p) const;

    // ---- stages ---------------------------------------------------------------------
    /// Runs the first stage at once.
    void runStage(Stage* stage);
    /// Replaces the running stage at the end of the current tick.
    void replaceStage(Stage* stage);
    Stage* runningStage() const { return running_.get(); }
    Stage* pendingStage() const { return pending_.get(); }

    // ---- loop -----------------------------------------------------------------------
    /// One tick of dt seconds (phases in the order of the header comment).
    void tick(float dt = kTick);
    /// Ticks n times at the fixed step.
    void advance(int ticks);
    /// Ticks until pred() holds or maxTicks ran; returns whether pred held.
    bool runUntil(const std::function<bool()>& pred, int maxTicks);
    std::uint64_t ticks() const;
    double elapsed() const { return elapsed_; }

    /// Asks the loop to stop after the current tick.
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    /// Pauses every element of the running stage that is not paused yet.
    PauseToken pauseAll();
    void resumeAll(const PauseToken& token);

    // ---- application events -----------------------------------------------------------
    void setListener(AppListener* listener) { listener_ = listener; }
    void enterBackground();
    void enterForeground();
    bool inBackground() const { return background_; }
    /// Ends the game: tells the listener, takes the stage down and frees everything.
    void shutdown();

    /// Back to a blank engine (tests): no stage, no timers, actions, input or tasks.
    void reset();

private:
    void switchStage();

    Extent frame_{720, 1280};
    Extent design_{720, 1280};
    FitPolicy policy_ = FitPolicy::fixedHeight;
    Shared<Stage> running_;
    Shared<Stage> pending_;
    bool quit_ = false;
    bool background_ = false;
    double elapsed_ = 0;
    AppListener* listener_ = nullptr;
};

/// Fixed-step pacing for a real-time loop: turns real elapsed time into a number of
/// 1/60 s ticks, at most `maxTicks` per drawn frame (the excess is dropped).
class FixedStepper {
public:
    explicit FixedStepper(double step = 1.0 / 60.0, int maxTicks = 3)
        : step_(step), maxTicks_(maxTicks) {}
    int advance(double realSeconds);
    void reset() { acc_ = 0; }
    double pending() const { return acc_; }

private:
    double step_;
    int maxTicks_;
    double acc_ = 0;
};

}  // namespace ge
