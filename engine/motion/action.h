#pragma once
// Actions: timed changes run on an element.
//
// Timing on the fixed clock: an action run during tick k takes its first step in tick
// k + 1. An action of d seconds finishes in the first tick at which its elapsed time
// reaches d (less 1e-6 s), and hands the time left over in that tick to whatever comes
// next in a sequence or repeat. Instant actions inside sequences fire exactly once each,
// in order, even when one tick spans several of them. Stopping drops an action without
// completing it; no callback fires.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/shared.h"

namespace ge {

class Element;

class Action : public Counted {
public:
    /// Seconds; 0 for instant actions, negative for actions that never end.
    virtual double duration() const = 0;
    /// A fresh, unstarted copy (repeats and reuse).
    virtual Action* clone() const = 0;

    /// Binds the action to its element and resets its progress.
    void start(Element* target);
    /// Advances by dt; returns the part of dt left over once the action has finished
    /// (0 while it runs).
    double step(double dt) {
        if (done_ || stopped_) return dt;
        return onStep(dt);
    }
    bool isDone() const { return done_; }
    bool isStarted() const { return started_; }
    bool isStopped() const { return stopped_; }
    /// Drops the action (and its inner actions) without completing it.
    virtual void stop();
    Element* target() const { return target_; }

protected:
    virtual void onStart() {}
    /// Returns the leftover time and sets done_ when finished.
    virtual double onStep(double dt) = 0;

    Element* target_ = nullptr;
    bool done_ = false;
    bool started_ = false;
    bool stopped_ = false;
};

/// An action with a fixed duration that maps progress t in [0, 1] to a change.
class IntervalAction : public Action {
public:
    explicit IntervalAction(double d) : duration_(d < 0 ? 0 : d) {}
    double duration() const override { return duration_; }
    /// Applies progress t (0 at start, 1 at the end).
    virtual void update(float t) = 0;

protected:
    void onStart() override { elapsed_ = 0; }
    double onStep(double dt) override;
    double duration_;
    double elapsed_ = 0;
};

/// An action that happens at once.
class InstantAction : public Action {
public:
    double duration() const override { return 0; }

protected:
    double onStep(double dt) override {
        execute();
        done_ = true;
        return dt;
    }
    virtual void execute() = 0;
};

// ---- factories (all returned actions are owned by the frame's release pool) -------------

Action* moveTo(double d, Pt2 p);
Action* moveBy(double d, Pt2 delta);
Action* scaleTo(double d, float s);
Action* scaleTo(double d, float sx, float sy);
Action* scaleBy(double d, float f);
Action* rotateTo(double d, float deg);
Action* rotateBy(double d, float deg);
Action* fadeIn(double d);
Action* fadeOut(double d);
Action* fadeTo(double d, std::uint8_t opacity);
Action* delay(double d);
/// Cubic Bézier from the element's position at start, through c1 and c2, to `end`.
Action* bezierTo(double d, Pt2 c1, Pt2 c2, Pt2 end);
Action* sequence(std::vector<Action*> actions);
/// Runs all at once; lasts as long as the longest.
Action* spawn(std::vector<Action*> actions);
Action* repeat(Action* inner, int times);
Action* repeatForever(Action* inner);
Action* call(std::function<void()> fn);
/// Calls fn with the element the action runs on.
Action* callWith(std::function<void(Element*)> fn);
Action* show();
Action* hide();
/// Removes the element from its parent (with clean-up).
Action* removeSelf();
Action* easeSineIn(Action* inner);
Action* easeExponentialOut(Action* inner);

// ---- the runner ---------------------------------------------------------------------

/// Steps every running action once per tick (the action phase).
class ActionRunner {
public:
    static ActionRunner& get();

    void add(Element* target, Action* action);
    void stopAll(const Element* target);
    void stop(const Element* target, const Action* action);
    int count(const Element* target) const;
    void run(float dt);
    void clear();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Weak<Element> target;
        const Element* key = nullptr;
        Shared<Action> action;
        std::uint64_t startTick = 0;
        bool started = false;
    };
    std::vector<Entry> entries_;
};

}  // namespace ge
