/*
 * Supplies the game's time from the system clock or from a stored number of seconds, chosen by one
 * global mode. A fixed clock moves only through advance(); a tick-following one also moves with
 * each onTick().
 */
#include "engine/core/wall_clock.h"

#include <sys/time.h>

#include <cmath>
#include <cstdlib>

namespace ge {
namespace {
WallClock::Mode g_mode = WallClock::Mode::real;
double g_seconds = 0;  // for the fixed and tick-following modes

double realSeconds() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return static_cast<double>(tv.tv_sec) + tv.tv_usec / 1e6;
}
}  // namespace

std::int64_t WallClock::now() {
    if (g_mode == Mode::real) return static_cast<std::int64_t>(std::floor(realSeconds()));
    // Summed steps can end just short of a whole second: 4.9999999995 would floor to 4, and the
    // small addition makes it 5.
    return static_cast<std::int64_t>(std::floor(g_seconds + 1e-9));
}

std::int64_t WallClock::nowMillis() {
    double s = g_mode == Mode::real ? realSeconds() : g_seconds;
    return static_cast<std::int64_t>(std::floor(s * 1000.0 + 1e-6));
}

void WallClock::useReal() { g_mode = Mode::real; }

void WallClock::setFixed(std::int64_t seconds) {
    g_mode = Mode::fixed;
    g_seconds = static_cast<double>(seconds);
}

void WallClock::followTicks(std::int64_t seconds) {
    g_mode = Mode::ticks;
    g_seconds = static_cast<double>(seconds);
}

void WallClock::advance(double seconds) {
    // In real mode the step is ignored.
    if (g_mode != Mode::real) g_seconds += seconds;
}

void WallClock::onTick(double dt) {
    if (g_mode == Mode::ticks) g_seconds += dt;
}

WallClock::Mode WallClock::mode() { return g_mode; }

std::tm WallClock::local(std::int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

void seedRandom(long seed) { srand48(seed); }

// Reads the system clock in every mode, so a fixed clock does not fix this seed.
long timeSeed() { return static_cast<long>(realSeconds()); }

}  // namespace ge
