/*
 * Runs per-element updates, keyed timers and keyed animators from three lists, each walked by its
 * own run method with the tick's dt. Additions append an entry that becomes due on the next tick,
 * while removals only mark entries dead, so lists can change from inside callbacks. The sweep in
 * compact() after each pass erases dead entries and those whose element has gone. Entries hold
 * their element without keeping it alive, so each pass takes a strong hold just for the call.
 */
#include "engine/time/scheduler.h"

#include <algorithm>

#include "engine/graph/element.h"

namespace ge {
namespace {
// Slack in seconds for summed tick times, so a timer whose total lands a hair short of its due
// time does not slip a whole tick.
constexpr double kEpsilon = 1e-6;
}

// The per-entry test of every run, kept inline in the loops.
inline bool Scheduler::runnable(List& list, const Entry& e, Element*& owner) const {
    owner = nullptr;
    if (e.dead) return false;
    if (e.global) return e.startTick <= tick_;
    owner = e.owner.get();
    if (!owner) {
        list.dirty = true;  // its element died
        return false;
    }
    return e.startTick <= tick_ && owner->isRunning() && !owner->isPaused();
}

// An entry registered under `key` by `owner`, or globally when `owner` is null.
bool Scheduler::matches(const Entry& e, const Element* owner, const std::string& key) {
    return !e.dead && (owner ? e.owner.get() == owner : e.global) && e.key == key;
}

void Scheduler::compact(List& list) {
    // The scan is skipped unless an entry was marked or the death count moved since this list was
    // last swept.
    if (!list.dirty && list.deaths == ownerDeaths_) return;
    auto& v = list.entries;
    v.erase(
        std::remove_if(v.begin(), v.end(),
                       [](const auto& e) { return e->dead || (!e->global && e->owner.expired()); }),
        v.end());
    list.dirty = false;
    list.deaths = ownerDeaths_;
}

void Scheduler::own(Element* owner) {
    if (owner) owner->inScheduler_ = true;
}

void Scheduler::scheduleUpdate(Element* owner) {
    // A repeated call keeps the existing entry, with its place in the order and its start tick.
    if (hasUpdate(owner)) return;
    Entry e;
    e.owner = owner;
    e.startTick = tick_ + 1;
    own(owner);
    updates_.entries.push_back(std::make_unique<Entry>(std::move(e)));
}

void Scheduler::unscheduleUpdate(Element* owner) {
    for (auto& e : updates_.entries)
        if (e->owner.get() == owner) kill(updates_, *e);
}

bool Scheduler::hasUpdate(const Element* owner) const {
    for (const auto& e : updates_.entries)
        if (!e->dead && e->owner.get() == owner) return true;
    return false;
}

void Scheduler::schedule(Element* owner, const std::string& key, std::function<void(float)> fn,
                         float interval, int repeat, float delay) {
    // Leaves at most one live timer per owner and key; the replacement starts with its elapsed
    // time and call count afresh.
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
    own(owner);
    timers_.entries.push_back(std::make_unique<Entry>(std::move(e)));
}

void Scheduler::unschedule(const Element* owner, const std::string& key) {
    for (auto& e : timers_.entries)
        if (matches(*e, owner, key)) kill(timers_, *e);
}

void Scheduler::unscheduleAll(const Element* owner) {
    // Only an element the scheduler has seen can own entries (live ones always point at a
    // living element, so a null or dead owner matches nothing either).
    if (!owner || !owner->inScheduler_) return;
    for (List* list : {&timers_, &updates_, &animators_})
        for (auto& e : list->entries)
            if (!e->global && e->owner.get() == owner) kill(*list, *e);
    // Lets the next call return early until own() sets the flag again.
    owner->inScheduler_ = false;
}

bool Scheduler::isScheduled(const Element* owner, const std::string& key) const {
    for (const auto& e : timers_.entries)
        if (matches(*e, owner, key)) return true;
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
    own(owner);
    animators_.entries.push_back(std::make_unique<Entry>(std::move(e)));
}

void Scheduler::removeAnimator(const Element* owner, const std::string& key) {
    for (auto& e : animators_.entries)
        if (matches(*e, owner, key)) kill(animators_, *e);
}

void Scheduler::runAnimators(float dt) {
    // Entries may be added while we run; they start next tick, so only the current
    // count is visited. Each entry lives on its own, so the one being called stays in
    // place; a callback that replaces or removes it only switches it off.
    auto& v = animators_.entries;
    std::size_t n = v.size();
    ++running_;
    for (std::size_t i = 0; i < n && i < v.size(); ++i) {
        Entry& e = *v[i];
        Element* owner = nullptr;
        if (!runnable(animators_, e, owner)) continue;
        // The callback may drop the last other reference to its element; this keeps it alive until
        // the call returns. It is null for global entries.
        Shared<Element> hold(owner);
        e.fn(dt);
    }
    --running_;
    compact(animators_);
}

void Scheduler::runUpdates(float dt) {
    auto& v = updates_.entries;
    std::size_t n = v.size();
    ++running_;
    for (std::size_t i = 0; i < n && i < v.size(); ++i) {
        Element* owner = nullptr;
        if (!runnable(updates_, *v[i], owner) || !owner) continue;
        Shared<Element> hold(owner);
        hold->update(dt);
    }
    --running_;
    compact(updates_);
}

void Scheduler::runTimers(float dt) {
    auto& v = timers_.entries;
    std::size_t n = v.size();
    ++running_;
    for (std::size_t i = 0; i < n && i < v.size(); ++i) {
        Entry& e = *v[i];
        Element* owner = nullptr;
        if (!runnable(timers_, e, owner)) continue;
        // Reached only by runnable entries, so time spent paused or off stage does not count
        // toward the interval.
        e.elapsed += dt;
        // A positive delay replaces the interval for the first call only: delay 2 and interval 0.5
        // fire at about 2.0, 2.5 and 3.0 s.
        double due = e.started ? e.interval : (e.delay > 0 ? e.delay : e.interval);
        if (due <= 0) due = 0;
        if (e.elapsed < due - kEpsilon) continue;
        float arg = due > 0 ? static_cast<float>(due) : dt;
        // The overshoot carries into the next period, so late calls do not add up to drift. A pass
        // makes at most one call per timer, however much time has built up.
        e.elapsed = std::max(0.0, e.elapsed - due);
        e.started = true;
        ++e.fired;
        // The repeat count excludes the first call: 0 fires once, 2 fires three times, and a
        // negative value never ends.
        bool last = e.repeat >= 0 && e.fired > e.repeat;
        // Marked before the call, so isScheduled() is already false inside the final callback
        // unless it schedules the key again.
        if (last) kill(timers_, e);
        Shared<Element> hold(owner);
        e.fn(arg);  // stays in place: schedule() from the callback appends or switches off
    }
    --running_;
    compact(timers_);
}

void Scheduler::clear() {
    for (List* list : {&updates_, &timers_, &animators_}) {
        // During a pass the loops still hold references into the list, so entries are only marked
        // here and the compact() that ends the pass erases them.
        if (running_ > 0) {
            for (auto& e : list->entries) kill(*list, *e);
        } else {
            list->entries.clear();
            list->dirty = false;
            list->deaths = ownerDeaths_;
        }
    }
}

std::size_t Scheduler::timerCount() const {
    const auto& v = timers_.entries;
    return static_cast<std::size_t>(
        std::count_if(v.begin(), v.end(), [](const auto& e) { return !e->dead; }));
}

std::size_t Scheduler::updateCount() const {
    const auto& v = updates_.entries;
    return static_cast<std::size_t>(
        std::count_if(v.begin(), v.end(), [](const auto& e) { return !e->dead; }));
}

}  // namespace ge
