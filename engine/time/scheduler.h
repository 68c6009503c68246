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
#include <memory>
#include <string>
#include <vector>

#include "engine/core/shared.h"

namespace ge {

class Element;

class Scheduler {
public:
    static Scheduler& get() {
        static Scheduler s;
        return s;
    }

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

    /// Drops every entry (engine reset). During a run the entries are only switched off
    /// and go with the run's compaction, so a callback that resets the engine is safe.
    void clear();
    std::size_t timerCount() const;
    std::size_t updateCount() const;

    /// An element that had entries was destroyed: its entries must go at the next
    /// compaction (Element's destructor calls this; it touches no object, so it is safe
    /// at any time, even while statics are torn down).
    static void noteOwnerGone() { ++ownerDeaths_; }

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

    // Each entry lives on its own, so it stays where it is while callbacks append more,
    // and a running callback is called in place (no copy of it per call). Entries only
    // leave in compact(), which runs after a list's run, and only when something may have
    // to go: an entry was switched off, or an element that had entries died.
    struct List {
        std::vector<std::unique_ptr<Entry>> entries;
        bool dirty = false;
        std::uint64_t deaths = 0;  // ownerDeaths_ at the last compaction
    };

    /// Whether the entry runs now; `owner` is its element (null for a global entry).
    /// Notes entries that compaction must drop.
    inline bool runnable(List& list, const Entry& e, Element*& owner) const;
    static void kill(List& list, Entry& e) {
        e.dead = true;
        list.dirty = true;
    }
    static bool matches(const Entry& e, const Element* owner, const std::string& key);
    static void compact(List& list);
    static void own(Element* owner);

    List updates_;
    List timers_;
    List animators_;
    std::uint64_t tick_ = 0;
    int running_ = 0;  // runs in progress (clear() defers while non-zero)
    static inline std::uint64_t ownerDeaths_ = 0;
};

}  // namespace ge
