#pragma once
// The device clock: whole seconds since the epoch and the local calendar.
//
// Game rules that follow real time (hearts, calendar days, brewing) read it here, so
// tests and simulated runs can set it: fixed (only moves when told), or following the
// simulated frames from a start time (each engine tick adds its dt).

#include <cstdint>
#include <ctime>

namespace ge {

class WallClock {
public:
    enum class Mode { real, fixed, ticks };

    /// Seconds since the epoch.
    static std::int64_t now();
    /// Milliseconds since the epoch (the same source as now()).
    static std::int64_t nowMillis();

    /// Real time (the default).
    static void useReal();
    /// A clock standing at `seconds` that moves only through advance().
    static void setFixed(std::int64_t seconds);
    /// A clock that starts at `seconds` and follows the engine's ticks.
    static void followTicks(std::int64_t seconds);
    /// Moves a fixed or tick-following clock forward (or back, when negative).
    static void advance(double seconds);
    /// Called by the engine once per tick.
    static void onTick(double dt);
    static Mode mode();

    /// Local calendar breakdown of a time (localtime_r).
    static std::tm local(std::int64_t seconds);
};

/// Seeds the C library's 48-bit generator (lrand48) that all game randomness uses.
void seedRandom(long seed);
/// A seed from the current real time, for runs that were given none.
long timeSeed();

}  // namespace ge
