#pragma once
// Per-frame updates, interval timers and one-shot timers.
//
// Everything registered during tick k (or between ticks after tick k) starts in tick
// k + 1. Updates run in the order they were switched on; timers in registration order.
// A timer is due when its accumulated time reaches its interval less 1e-6 s, so a
// 0.3 s timer fires in exactly the 18th tick at 1/60 s. Interval timers keep the
// remainder and fire at most once per tick; they are handed their interval as dt.
//
// Entries tied to an element run only while that element is on the running stage and
// not paused, and vanish with it. Global entries (no element) always run.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/shared.h"

namespace ge {

class Element;

class Scheduler {
public:
    static Scheduler& get();

    void scheduleUpdate(Element* owner);
    void unscheduleUpdate(Element* owner);
    bool hasUpdate(const Element* owner) const;

    /// `repeat` < 0: for ever; otherwise the timer fires repeat + 1 times.
    void schedule(Element* owner, const std::string& key, std::function<void(float)> fn,
                  float interval, int repeat, float delay);
    void unschedule(const Element* owner, const std::string& key);
    void unscheduleAll(const Element* owner);
    bool isScheduled(const Element* owner, const std::string& key) const;

    /// Per-tick steppers of the animation phase (rigs, emitters, layout timelines).
    void addAnimator(Element* owner, const std::string& key, std::function<void(float)> fn);
    void removeAnimator(const Element* owner, const std::string& key);

    void runAnimators(float dt);
    void runUpdates(float dt);
    void runTimers(float dt);

    /// The tick being run (or the last one run, between ticks).
    std::uint64_t tickIndex() const { return tick_; }
    void beginTick() { ++tick_; }

    /// Drops every entry (engine reset).
    void clear();
    std::size_t timerCount() const;
    std::size_t updateCount() const;

private:
    struct Entry {
        Weak<Element> owner;
        bool global = false;
        std::string key;
        std::function<void(float)> fn;
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        int repeat = -1;
        int fired = 0;
        std::uint64_t startTick = 0;
        bool dead = false;
        bool started = false;  // the first (delayed) firing happened
    };

    bool runnable(const Entry& e) const;
    static void compact(std::vector<Entry>& list);

    std::vector<Entry> updates_;
    std::vector<Entry> timers_;
    std::vector<Entry> animators_;
    std::uint64_t tick_ = 0;
};

}  // namespace ge
