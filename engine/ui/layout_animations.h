#pragma once
// Layout animations: the named timelines of one loaded layout and their playback.
//
// A timeline has a duration, a loop flag and tracks; a track changes one property of one
// widget (found by its path from the layout root when the layout is loaded) through
// keyframes, with linear or step interpolation. Before its first key a track holds the
// first key's value, after its last key the last one.
//
// Playback runs in the animation phase of the tick (Scheduler::addAnimator) and follows
// the layout root: it stands still while the root is paused or off the stage, and a
// removal with clean-up stops every timeline without callbacks. Timing on the fixed
// clock: a timeline started during tick k shows its start state at once, takes its first
// step in tick k + 1, and ends in the first tick at which its elapsed time reaches its
// duration (less 1e-6 s): its final state is applied, then its end callback runs.
// Looping timelines never end. Playing a timeline again restarts it (the earlier
// callback is dropped); stopping one drops it without a callback, and stopping one that
// does not exist or is idle does nothing. Playing a timeline the layout does not have
// logs a line and ends on the next tick, so callers waiting for the end never hang.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/shared.h"

namespace ge {

class Element;

enum class TrackProperty { position, scale, rotation, opacity, visible };

struct TimelineKey {
    double time = 0;
    float a = 0;  // x, sx, degrees, opacity or visible (0 / 1)
    float b = 0;  // y, sy
};

struct TimelineTrack {
    std::string target;       // path from the layout root ("" is the root itself)
    TrackProperty property = TrackProperty::position;
    bool step = false;        // hold each key until the next instead of blending
    std::vector<TimelineKey> keys;  // sorted by time, at least one
    Weak<Element> node;       // the target, bound when the layout is built
    mutable std::size_t cursor = 0;  // the key in force when last evaluated (a search hint)
};

struct Timeline {
    std::string name;
    double duration = 0;
    bool loop = false;
    std::vector<TimelineTrack> tracks;
};

class LayoutAnimations {
public:
    /// `owner` is the layout root whose pause and stage state the timelines follow.
    LayoutAnimations(Element* owner, std::string layoutFile);
    LayoutAnimations(const LayoutAnimations&) = delete;
    LayoutAnimations& operator=(const LayoutAnimations&) = delete;

    /// Adds (or replaces) a timeline; its tracks must already be bound.
    void add(Timeline timeline);
    const Timeline* find(const std::string& name) const;
    bool has(const std::string& name) const { return find(name) != nullptr; }
    std::vector<std::string> names() const;
    const std::string& layoutFile() const { return file_; }

    /// Starts (or restarts) a timeline; `onEnd` runs when it ends (never for loops).
    void play(const std::string& name, std::function<void()> onEnd = {});
    /// Stops it without a callback; nothing happens when it is unknown or idle.
    void stop(const std::string& name);
    /// Stops every playing timeline without callbacks (layout clean-up).
    void stopAll();
    bool isPlaying(const std::string& name) const;

    /// Moves every position key aimed at `target` by `by`: when a layout is fitted to
    /// the screen its widgets move, and the keys that place them must move with them.
    void shiftPositionKeys(const Element* target, float byX, float byY);

    /// Sets every track of a timeline to its state at time t.
    void apply(const Timeline& timeline, double t) const;

private:
    struct Playing {
        std::string name;
        const Timeline* timeline = nullptr;  // null: a missing timeline (ends next tick)
        double elapsed = 0;
        std::uint64_t firstTick = 0;
        std::uint64_t serial = 0;
        std::function<void()> onEnd;
    };
    void ensureAnimator();
    void step(float dt);
    Playing* playing(std::uint64_t serial);

    Element* owner_;
    std::string file_;
    std::map<std::string, Timeline> timelines_;
    std::vector<Playing> playing_;
    std::vector<std::uint64_t> due_;  // step()'s list, kept so a step allocates nothing
    std::uint64_t nextSerial_ = 0;
    bool animator_ = false;
};

}  // namespace ge
