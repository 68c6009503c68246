#pragma once
// The engine's smoke scene: coloured tiles that move, turn, fade and scale, a tap
// counter, and a label. Used by the desktop program before the game exists, by the
// screenshot test and by the benchmarks.

#include "engine/graph/stage.h"

namespace ge {

/// Builds the smoke scene with `sprites` moving tiles (pictures when `picture` names an
/// existing picture file, else colour patches).
Stage* makeDemoStage(int sprites = 48, const std::string& picture = "");

}  // namespace ge
