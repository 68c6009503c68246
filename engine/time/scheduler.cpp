#include "engine/time/scheduler.h"

#include <algorithm>

#include "engine/graph/element.h"

namespace ge {
namespace {
constexpr double kEpsilon = 1e-6;
}

Scheduler& Scheduler::get() {
    static Scheduler s;
    return s;
}

bool Scheduler::runnable(const Entry& e) const {
    if (e.dead || e.startTick > tick_) return false;
    if (e.global) return true;
    Element* o = e.owner.get();
    return o && o->isRunning() && !o->isPaused();
}

void Scheduler::compact(std::vector<Entry>& list) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const Entry& e) { return e.dead || (!e.global && e.owner.expired()); }),
               list.end());
}

void Scheduler::scheduleUpdate(Element* owner) {
    if (hasUpdate(owner)) return;
    Entry e;
    e.owner = owner;
    e.startTick = tick_ + 1;
    updates_.push_back(std::move(e));
}

void Scheduler::unscheduleUpdate(Element* owner) {
    for (Entry& e : updates_)
        if (e.owner.get() == owner) e.dead = true;
}

bool Scheduler::hasUpdate(const Element* owner) const {
    for (const Entry& e : updates_)
        if (!e.dead && e.owner.get() == owner) return true;
    return false;
}

void Scheduler::schedule(Element* owner, const std::string& key, std::function<void(float)> fn,
                         float interval, int repeat, float delay) {
    unschedule(owner, key);
    Entry e;
    e.owner = owner;
    e.global = owner == nullptr;
    e.key = key;
    e.fn = std::move(fn);
    e.interval = std::max(0.0f, interval);
    e.delay = std::max(0.0f, delay);
    e.repeat = repeat;
    e.startTick = tick_ + 1;
    timers_.push_back(std::move(e));
}

void Scheduler::unschedule(const Element* owner, const std::string& key) {
    for (Entry& e : timers_)
        if (!e.dead && e.key == key && (owner ? e.owner.get() == owner : e.global)) e.dead = true;
}

void Scheduler::unscheduleAll(const Element* owner) {
    for (auto* list : {&timers_, &updates_, &animators_})
        for (Entry& e : *list)
            if (!e.global && e.owner.get() == owner) e.dead = true;
}

bool Scheduler::isScheduled(const Element* owner, const std::string& key) const {
    for (const Entry& e : timers_)
        if (!e.dead && e.key == key && (owner ? e.owner.get() == owner : e.global)) return true;
    return false;
}

void Scheduler::addAnimator(Element* owner, const std::string& key, std::function<void(float)> fn) {
    removeAnimator(owner, key);
    Entry e;
    e.owner = owner;
    e.global = owner == nullptr;
    e.key = key;
    e.fn = std::move(fn);
    e.startTick = tick_ + 1;
    animators_.push_back(std::move(e));
}

void Scheduler::removeAnimator(const Element* owner, const std::string& key) {
    for (Entry& e : animators_)
        if (!e.dead && e.key == key && (owner ? e.owner.get() == owner : e.global)) e.dead = true;
}

void Scheduler::runAnimators(float dt) {
    // Entries may be added while we run; they start next tick, so only the current
    // count is visited and indices stay valid across push_back.
    std::size_t n = animators_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!runnable(animators_[i])) continue;
        Shared<Element> hold(animators_[i].owner.get());
        auto fn = animators_[i].fn;  // the entry may be replaced during the call
        fn(dt);
    }
    compact(animators_);
}

void Scheduler::runUpdates(float dt) {
    std::size_t n = updates_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!runnable(updates_[i])) continue;
        Shared<Element> hold(updates_[i].owner.get());
        hold->update(dt);
    }
    compact(updates_);
}

void Scheduler::runTimers(float dt) {
    std::size_t n = timers_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!runnable(timers_[i])) continue;
        Entry& e = timers_[i];
        e.elapsed += dt;
        double due = e.started ? e.interval : (e.delay > 0 ? e.delay : e.interval);
        if (due <= 0) due = 0;
        if (e.elapsed < due - kEpsilon) continue;
        float arg = due > 0 ? static_cast<float>(due) : dt;
        e.elapsed = std::max(0.0, e.elapsed - due);
        e.started = true;
        ++e.fired;
        bool last = e.repeat >= 0 && e.fired > e.repeat;
        if (last) e.dead = true;
        Shared<Element> hold(e.owner.get());
        auto fn = e.fn;  // `e` may move when the callback schedules more timers
        fn(arg);
    }
    compact(timers_);
}

void Scheduler::clear() {
    updates_.clear();
    timers_.clear();
    animators_.clear();
}

std::size_t Scheduler::timerCount() const {
    return static_cast<std::size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const Entry& e) { return !e.dead; }));
}

std::size_t Scheduler::updateCount() const {
    return static_cast<std::size_t>(
        std::count_if(updates_.begin(), updates_.end(), [](const Entry& e) { return !e.dead; }));
}

}  // namespace ge
