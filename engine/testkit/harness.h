#pragma once
// Test harness: a blank engine on the fixed 1/60 s clock, with helpers to advance time
// and inject input. Construct one per test; its destructor takes everything down again
// so leak checks see a clean state.

#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/geometry.h"
#include "engine/core/log.h"
#include "engine/graph/stage.h"
#include "engine/input/input.h"

namespace ge {

class Harness {
public:
    /// `assetRoots` become the search paths (first wins).
    explicit Harness(std::vector<std::string> assetRoots = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    /// The running stage (created on first use).
    Stage* stage();
    void tick(int n = 1) { App::get().advance(n); }
    /// Ticks for `seconds` of game time (rounded to whole ticks).
    void seconds(double s);

    void touchDown(Pt2 p, int id = 0) { Input::get().injectTouch(id, TouchPhase::began, p); }
    void touchMove(Pt2 p, int id = 0) { Input::get().injectTouch(id, TouchPhase::moved, p); }
    void touchUp(Pt2 p, int id = 0) { Input::get().injectTouch(id, TouchPhase::ended, p); }
    /// Began and ended at p, dispatched by the next tick (which this runs).
    void tap(Pt2 p, int id = 0);
    void releaseKey(KeyCode k);

    /// Log lines seen since the harness started (warnings and up).
    const std::vector<std::string>& warnings() const { return warnings_; }

private:
    std::vector<std::string> warnings_;
    LogSink previousSink_;
};

}  // namespace ge
