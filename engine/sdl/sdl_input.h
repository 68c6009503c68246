#pragma once
// SdlInput: the desktop's mouse and keys as the game's touches and keys.
//
// The left mouse button is the finger: press, drag and release become touch began,
// moved and ended with id 0, at the pointer's place in design coordinates. Losing the
// window's focus while the button is down cancels the touch. Escape and Backspace are
// the back key. Asking the window to close (its close button, or the system's quit)
// requests the application's quit. Everything is queued for the next tick's input phase.

#include <functional>

#include "engine/core/geometry.h"

union SDL_Event;

namespace ge {

class SdlInput {
public:
    /// `windowToFrame` maps window coordinates (the mouse's) to frame pixels.
    explicit SdlInput(std::function<Pt2(Pt2)> windowToFrame);

    /// Handles one event; false when it means nothing to the game.
    bool handle(const SDL_Event& event);

    bool fingerDown() const { return down_; }

private:
    Pt2 toDesign(int x, int y) const;

    std::function<Pt2(Pt2)> windowToFrame_;
    bool down_ = false;
};

}  // namespace ge
