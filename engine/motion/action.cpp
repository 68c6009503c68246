/*
 * Runs timed and instant actions on elements. The factory functions build the actions, and
 * ActionRunner starts and steps them on each tick. A step returns the time it did not use, which
 * Sequence and Repeat hand on, so no time is lost between one action and the next. Interval
 * actions turn elapsed time into a fraction from 0 to 1 for update(), while composites drive their
 * children through the same start, step and stop calls. start() has to come before step(), since
 * it sets the target and lets the action read its starting values.
 */
#include "engine/motion/action.h"

#include <algorithm>
#include <cmath>

#include "engine/graph/element.h"
#include "engine/time/scheduler.h"

namespace ge {
namespace {
// Elapsed time is a sum of many small steps and can fall a hair short of the duration; this slack
// ends the action on that tick instead of one later.
constexpr double kEpsilon = 1e-6;
}

// Clears both end flags, so the same object can run again; Repeat depends on this. The target is
// set before onStart(), where subclasses read from it.
void Action::start(Element* target) {
    target_ = target;
    done_ = false;
    stopped_ = false;
    started_ = true;
    onStart();
}

// An action that has ended or been stopped uses no time and gives all of dt back.
double Action::step(double dt) {
    if (done_ || stopped_) return dt;
    return onStep(dt);
}

void Action::stop() { stopped_ = true; }

// The last update gets exactly 1, so an action lands on its end value whatever the tick length.
// The overshoot is returned: at 0.9 of a duration of 1.0, a step of 0.3 returns 0.2.
double IntervalAction::onStep(double dt) {
    elapsed_ += dt;
    if (elapsed_ >= duration_ - kEpsilon) {
        update(1.0f);
        done_ = true;
        // Ending within the slack leaves a tiny negative rest, which becomes 0.
        return std::max(0.0, elapsed_ - duration_);
    }
    update(static_cast<float>(elapsed_ / duration_));
    return 0;
}

namespace {

// ---- basic interval actions ------------------------------------------------------------

class MoveTo final : public IntervalAction {
public:
    MoveTo(double d, Pt2 p) : IntervalAction(d), end_(p) {}
    Action* clone() const override { return make<MoveTo>(duration_, end_); }
    void onStart() override {
        IntervalAction::onStart();
        // Read at the start and not at construction, so the move begins wherever earlier actions
        // left the element.
        from_ = target_->position();
    }
    // Writes an absolute position, so other changes to the position during the move are
    // overwritten.
    void update(float t) override { target_->setPosition(from_ + (end_ - from_) * t); }

private:
    Pt2 end_, from_;
};

// Incremental, so that concurrent moves compose and an out-and-back returns exactly.
class MoveBy final : public IntervalAction {
public:
    MoveBy(double d, Pt2 delta) : IntervalAction(d), delta_(delta) {}
    Action* clone() const override { return make<MoveBy>(duration_, delta_); }
    void onStart() override {
        IntervalAction::onStart();
        // Without this reset a repeated run would first take back the distance applied by the run
        // before.
        applied_ = {};
    }
    // Adds only what is new since the last update: for a delta of 100, t = 0.25 adds 25 and t =
    // 0.5 adds another 25.
    void update(float t) override {
        Pt2 want = delta_ * t;
        if (t >= 1.0f) want = delta_;
        target_->setPosition(target_->position() + (want - applied_));
        applied_ = want;
    }

private:
    Pt2 delta_, applied_;
};

class ScaleTo final : public IntervalAction {
public:
    ScaleTo(double d, float sx, float sy, bool relative)
        : IntervalAction(d), sx_(sx), sy_(sy), relative_(relative) {}
    Action* clone() const override { return make<ScaleTo>(duration_, sx_, sy_, relative_); }
    void onStart() override {
        IntervalAction::onStart();
        fx_ = target_->scaleX();
        fy_ = target_->scaleY();
        ex_ = relative_ ? fx_ * sx_ : sx_;
        ey_ = relative_ ? fy_ * sy_ : sy_;
    }
    void update(float t) override {
        if (t >= 1.0f) {
            target_->setScale(ex_, ey_);
            return;
        }
        target_->setScale(fx_ + (ex_ - fx_) * t, fy_ + (ey_ - fy_) * t);
    }

private:
    float sx_, sy_;
    bool relative_;
    float fx_ = 1, fy_ = 1, ex_ = 1, ey_ = 1;
};

// A relative turn uses the angle as given, so 720 makes two full turns; an absolute one takes the
// shorter way to its goal.
class RotateTo final : public IntervalAction {
public:
    RotateTo(double d, float deg, bool relative) : IntervalAction(d), deg_(deg), relative_(relative) {}
    Action* clone() const override { return make<RotateTo>(duration_, deg_, relative_); }
    void onStart() override {
        IntervalAction::onStart();
        from_ = target_->rotation();
        if (relative_) {
            diff_ = deg_;
        } else {
            // The shorter way round: a difference in (-180, 180].
            float d = std::fmod(deg_ - from_, 360.0f);
            // From 350 to 10 the remainder is -340, which becomes 20, so the element ends at 370
            // and not at 10.
            if (d > 180.0f) d -= 360.0f;
            if (d <= -180.0f) d += 360.0f;
            diff_ = d;
        }
    }
    void update(float t) override {
        if (t >= 1.0f && !relative_) {
            target_->setRotation(from_ + diff_);
            return;
        }
        target_->setRotation(from_ + diff_ * t);
    }

private:
    float deg_;
    bool relative_;
    float from_ = 0, diff_ = 0;
};

// Starts from the opacity found at the start, so a fade-in on an element at 100 runs from 100 to
// 255 and does not jump to 0 first.
class FadeTo final : public IntervalAction {
public:
    FadeTo(double d, std::uint8_t to) : IntervalAction(d), to_(to) {}
    Action* clone() const override { return make<FadeTo>(duration_, to_); }
    void onStart() override {
        IntervalAction::onStart();
        from_ = target_->opacity();
    }
    void update(float t) override {
        float v = from_ + (static_cast<float>(to_) - from_) * t;
        // Clamped before narrowing, as a value outside 0 to 255 would not fit the byte. Rounding
        // makes halfway from 255 to 0 come out as 128.
        target_->setOpacity(static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))));
    }

private:
    std::uint8_t to_;
    float from_ = 255;
};

// Changes nothing on the target; the base class counts the time.
class Delay final : public IntervalAction {
public:
    explicit Delay(double d) : IntervalAction(d) {}
    Action* clone() const override { return make<Delay>(duration_); }
    void update(float) override {}
};

// A cubic curve whose control points and end are absolute positions, like the start read from the
// target. At t = 0.5 the four points weigh 1/8, 3/8, 3/8 and 1/8.
class BezierTo final : public IntervalAction {
public:
    BezierTo(double d, Pt2 c1, Pt2 c2, Pt2 end) : IntervalAction(d), c1_(c1), c2_(c2), end_(end) {}
    Action* clone() const override { return make<BezierTo>(duration_, c1_, c2_, end_); }
    void onStart() override {
        IntervalAction::onStart();
        from_ = target_->position();
    }
    void update(float t) override {
        if (t >= 1.0f) {
            target_->setPosition(end_);
            return;
        }
        float u = 1 - t;
        Pt2 p = from_ * (u * u * u) + c1_ * (3 * u * u * t) + c2_ * (3 * u * t * t) + end_ * (t * t * t);
        target_->setPosition(p);
    }

private:
    Pt2 c1_, c2_, end_, from_;
};

// ---- instant actions --------------------------------------------------------------------

class Call final : public InstantAction {
public:
    explicit Call(std::function<void(Element*)> fn) : fn_(std::move(fn)) {}
    Action* clone() const override { return make<Call>(fn_); }

protected:
    void execute() override {
        if (fn_) fn_(target_);
    }

private:
    std::function<void(Element*)> fn_;
};

class ShowHide final : public InstantAction {
public:
    explicit ShowHide(bool show) : show_(show) {}
    Action* clone() const override { return make<ShowHide>(show_); }

protected:
    void execute() override { target_->setVisible(show_); }

private:
    bool show_;
};

class RemoveSelf final : public InstantAction {
public:
    Action* clone() const override { return make<RemoveSelf>(); }

protected:
    // Clean-up can reach ActionRunner::stopAll() and stop the composite that is still in the
    // middle of stepping this action, which is why composites test stopped_ after each child's
    // step.
    void execute() override { target_->removeFromParent(true); }
};

// ---- composites -------------------------------------------------------------------------

class Sequence final : public Action {
public:
    explicit Sequence(std::vector<Shared<Action>> list) : list_(std::move(list)) {}
    // A negative duration means endless, and one endless child makes the whole sequence endless.
    double duration() const override {
        double d = 0;
        for (const auto& a : list_) {
            if (a->duration() < 0) return -1;
            d += a->duration();
        }
        return d;
    }
    // Copies the children too, so the clone shares no running state with this sequence.
    Action* clone() const override {
        std::vector<Shared<Action>> copy;
        for (const auto& a : list_) copy.emplace_back(a->clone());
        return make<Sequence>(std::move(copy));
    }
    // Passed down because a nested composite checks only its own flag when a callback stops the
    // tree during a step.
    void stop() override {
        Action::stop();
        for (auto& a : list_) a->stop();
    }

protected:
    void onStart() override {
        index_ = 0;
        // Only the first child starts here. Each later one starts when the one before it is done,
        // and so reads the values that one left behind.
        if (!list_.empty()) list_[0]->start(target_);
    }
    // Goes through as many children as dt allows: with children of 0.1 and 0.5, a step of 0.3
    // finishes the first and gives 0.2 to the second. Instant actions in a row therefore run in
    // the same tick.
    double onStep(double dt) override {
        while (index_ < list_.size()) {
            Shared<Action> cur = list_[index_];
            double left = cur->step(dt);
            if (stopped_) return 0;
            if (!cur->isDone()) return 0;
            ++index_;
            if (index_ < list_.size()) list_[index_]->start(target_);
            dt = left;
        }
        // An empty sequence comes straight here and gives back all of dt.
        done_ = true;
        return dt;
    }

private:
    std::vector<Shared<Action>> list_;
    std::size_t index_ = 0;
};

class Spawn final : public Action {
public:
    explicit Spawn(std::vector<Shared<Action>> list) : list_(std::move(list)) {}
    double duration() const override {
        double d = 0;
        for (const auto& a : list_) {
            if (a->duration() < 0) return -1;
            d = std::max(d, a->duration());
        }
        return d;
    }
    Action* clone() const override {
        std::vector<Shared<Action>> copy;
        for (const auto& a : list_) copy.emplace_back(a->clone());
        return make<Spawn>(std::move(copy));
    }
    void stop() override {
        Action::stop();
        for (auto& a : list_) a->stop();
    }

protected:
    void onStart() override {
        for (auto& a : list_) a->start(target_);
    }
    // Gives every unfinished child the same dt and ends with the last of them. The rest returned
    // is the smallest one of this step: children leaving 0.1 and 0.05 give 0.05.
    double onStep(double dt) override {
        bool all = true;
        double left = dt;
        for (auto& a : list_) {
            // Finished in an earlier step; its unused time no longer counts.
            if (a->isDone()) continue;
            double l = a->step(dt);
            if (stopped_) return 0;
            if (a->isDone()) {
                left = std::min(left, l);
            } else {
                all = false;
            }
        }
        if (!all) return 0;
        done_ = true;
        return left;
    }

private:
    std::vector<Shared<Action>> list_;
};

// Restarts one inner action for every round instead of cloning it. A negative times_ means endless
// and 0 ends on the first step without starting the inner action.
class Repeat final : public Action {
public:
    // An action's duration is fixed once it is built, so the inner one is asked once.
    Repeat(Shared<Action> inner, int times)
        : inner_(std::move(inner)), times_(times), instantInner_(inner_ && inner_->duration() <= 0) {}
    double duration() const override {
        if (times_ < 0) return -1;
        double d = inner_->duration();
        return d < 0 ? -1 : d * times_;
    }
    Action* clone() const override { return make<Repeat>(Shared<Action>(inner_->clone()), times_); }
    void stop() override {
        Action::stop();
        inner_->stop();
    }

protected:
    void onStart() override {
        count_ = 0;
        if (times_ == 0) return;
        inner_->start(target_);
    }
    double onStep(double dt) override {
        if (times_ == 0) {
            done_ = true;
            return dt;
        }
        // An endless repeat of something that takes no time runs once per tick.
        const bool instantInner = instantInner_;
        int completions = 0;
        // Each round passes its unused time to the next: with an inner duration of 0.2, a step of
        // 0.5 completes two rounds and puts 0.1 into the third.
        for (;;) {
            double left = inner_->step(dt);
            if (stopped_) return 0;
            if (!inner_->isDone()) return 0;
            ++count_;
            ++completions;
            // Returns before the restart, so the inner action is not started once more after the
            // last round.
            if (times_ > 0 && count_ >= times_) {
                done_ = true;
                return left;
            }
            inner_->start(target_);
            // An inner action that takes no time gives dt back undiminished, so without this exit
            // the loop would not end. It has already been restarted for the next tick.
            if (times_ < 0 && instantInner) return 0;
            // Bounds the work of one step when the inner duration is tiny compared with dt; the
            // time still left is dropped.
            if (times_ < 0 && completions > 10000) return 0;
            dt = left;
        }
    }

private:
    Shared<Action> inner_;
    int times_;
    bool instantInner_;
    int count_ = 0;
};

// Bends the time fraction before passing it on. Only start() and update() of the inner action are
// used; its own step() is not called, so the clock that counts is the one of this wrapper.
class Ease final : public IntervalAction {
public:
    enum Kind { sineIn, exponentialOut };
    Ease(Shared<IntervalAction> inner, Kind kind)
        : IntervalAction(inner->duration()), inner_(std::move(inner)), kind_(kind) {}
    Action* clone() const override {
        // The cast relies on the clone of an interval action being an interval action as well.
        return make<Ease>(Shared<IntervalAction>(static_cast<IntervalAction*>(inner_->clone())), kind_);
    }
    void onStart() override {
        IntervalAction::onStart();
        inner_->start(target_);
    }
    void update(float t) override {
        float e = t;
        // The exponential curve reaches only about 0.999 at t = 1, so the end is set outright to
        // let the inner action land exactly.
        if (t >= 1.0f) {
            e = 1.0f;
        } else if (kind_ == sineIn) {
            // Slow at first: t = 0.5 gives about 0.29.
            e = 1.0f - std::cos(t * kPi / 2.0f);
        } else {
            // Fast at first: t = 0.1 already gives 0.5.
            e = 1.0f - std::pow(2.0f, -10.0f * t);
        }
        inner_->update(e);
    }

private:
    Shared<IntervalAction> inner_;
    Kind kind_;
};

// Takes a shared handle on each raw pointer and leaves out nulls, so the composites can call their
// children without checking.
std::vector<Shared<Action>> hold(const std::vector<Action*>& list) {
    std::vector<Shared<Action>> out;
    out.reserve(list.size());
    for (Action* a : list)
        if (a) out.emplace_back(a);
    return out;
}

// Anything but an interval action, such as a sequence or a call, takes no time fraction from
// outside and is returned as it came, without easing.
Action* ease(Action* inner, Ease::Kind kind) {
    auto* interval = dynamic_cast<IntervalAction*>(inner);
    if (!interval) return inner;
    return make<Ease>(Shared<IntervalAction>(interval), kind);
}

}  // namespace

Action* moveTo(double d, Pt2 p) { return make<MoveTo>(d, p); }
Action* moveBy(double d, Pt2 delta) { return make<MoveBy>(d, delta); }
Action* scaleTo(double d, float s) { return make<ScaleTo>(d, s, s, false); }
Action* scaleTo(double d, float sx, float sy) { return make<ScaleTo>(d, sx, sy, false); }
Action* scaleBy(double d, float f) { return make<ScaleTo>(d, f, f, true); }
Action* rotateTo(double d, float deg) { return make<RotateTo>(d, deg, false); }
Action* rotateBy(double d, float deg) { return make<RotateTo>(d, deg, true); }
Action* fadeIn(double d) { return make<FadeTo>(d, 255); }
Action* fadeOut(double d) { return make<FadeTo>(d, 0); }
Action* fadeTo(double d, std::uint8_t o) { return make<FadeTo>(d, o); }
Action* delay(double d) { return make<Delay>(d); }
Action* bezierTo(double d, Pt2 c1, Pt2 c2, Pt2 end) { return make<BezierTo>(d, c1, c2, end); }
Action* sequence(std::vector<Action*> actions) { return make<Sequence>(hold(actions)); }
Action* spawn(std::vector<Action*> actions) { return make<Spawn>(hold(actions)); }
Action* repeat(Action* inner, int times) {
    // A negative count becomes 0, because Repeat would take it as endless.
    return make<Repeat>(Shared<Action>(inner), std::max(0, times));
}
Action* repeatForever(Action* inner) { return make<Repeat>(Shared<Action>(inner), -1); }
Action* call(std::function<void()> fn) {
    return make<Call>([fn = std::move(fn)](Element*) {
        if (fn) fn();
    });
}
Action* callWith(std::function<void(Element*)> fn) { return make<Call>(std::move(fn)); }
Action* show() { return make<ShowHide>(true); }
Action* hide() { return make<ShowHide>(false); }
Action* removeSelf() { return make<RemoveSelf>(); }
Action* easeSineIn(Action* inner) { return ease(inner, Ease::sineIn); }
Action* easeExponentialOut(Action* inner) { return ease(inner, Ease::exponentialOut); }

// ---- runner -----------------------------------------------------------------------------

ActionRunner& ActionRunner::get() {
    static ActionRunner r;
    return r;
}

// The first step comes in a later tick than the call, even when a callback adds the action during
// run(). The entry holds the target through a handle that can expire, and its plain address as a
// key for matching.
void ActionRunner::add(Element* target, Action* action) {
    if (!target || !action) return;
    Entry e;
    e.target = target;
    e.key = target;
    e.action = action;
    e.startTick = Scheduler::get().tickIndex() + 1;
    target->inActionRunner_ = true;
    entries_.push_back(std::move(e));
}

void ActionRunner::stopAll(const Element* target) {
    // Clean-up calls this for every element taken down; most never ran an action. An
    // element that did is marked by add() until everything it had is stopped here.
    if (!target || !target->inActionRunner_) return;
    // Entries are only marked as stopped, not erased, because a callback may call this while run()
    // is walking the list.
    for (Entry& e : entries_)
        if (e.key == target && e.action) e.action->stop();
    target->inActionRunner_ = false;
}

// Leaves the element's mark set, since other actions of its own may still be listed.
void ActionRunner::stop(const Element* target, const Action* action) {
    for (Entry& e : entries_)
        if (e.key == target && e.action.get() == action) e.action->stop();
}

// Counts waiting actions as well as started ones, but none that are done, stopped or without a
// living target.
int ActionRunner::count(const Element* target) const {
    int n = 0;
    for (const Entry& e : entries_)
        if (e.key == target && !(e.started && e.action->isDone()) && !e.action->isStopped() &&
            !e.target.expired())
            ++n;
    return n;
}

void ActionRunner::run(float dt) {
    std::uint64_t tick = Scheduler::get().tickIndex();
    // The count is fixed before the loop and entries are reached by index, because a callback may
    // add actions and make the vector move its storage.
    std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (entries_[i].startTick > tick) continue;
        Shared<Action> action = entries_[i].action;
        if (action->isStopped() || (entries_[i].started && action->isDone())) continue;
        // This handle and the one on the action keep both objects alive until the step returns,
        // even if a callback removes the element.
        Shared<Element> target(entries_[i].target.get());
        if (!target) {
            action->stop();
            continue;
        }
        // An element that is paused or off the stage keeps its entry, and the time that passes
        // meanwhile is not made up later.
        if (!target->isRunning() || target->isPaused()) continue;
        if (!entries_[i].started) {
            entries_[i].started = true;
            // Delayed until the target really runs, so starting values are read at that moment;
            // the first step follows in the same tick with the full dt.
            action->start(target);
        }
        action->step(dt);
    }
    // Done once the walk is over, so indices stay valid during it. This also drops entries that
    // callbacks stopped after the loop had passed them.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) {
                                      return e.action->isStopped() ||
                                             (e.started && e.action->isDone()) ||
                                             e.target.expired();
                                  }),
                   entries_.end());
}

void ActionRunner::clear() { entries_.clear(); }

}  // namespace ge
