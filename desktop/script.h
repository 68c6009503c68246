#pragma once
// Scripted input for the desktop program (--script): steps that happen before given
// frames, so a run can be repeated exactly, with or without a window.
//
//   STEPS  = STEP { ";" STEP }
//   STEP   = FRAME ":" ACTION        the action happens before frame FRAME (1 = the first)
//   ACTION = "click" X "," Y         press and release at (X, Y), design units, y up
//          | "down" X "," Y | "move" X "," Y | "up" X "," Y
//          | "back"                  press and release the back key
//          | "close"                 close the window (headless: end the run)
//
// In a window the steps are pushed into SDL's event queue as mouse, key and window
// events, so they take the same way as the user's; headless they go to the engine's
// input queue directly.

#include <string>
#include <vector>

#include "engine/core/geometry.h"

namespace ge {
class Element;
}

struct ScriptStep {
    enum class Action { click, down, move, up, back, close };
    long frame = 1;
    Action action = Action::click;
    ge::Pt2 at;
};

/// Parses STEPS; false with a message in `error` when malformed. Steps are kept in
/// frame order (steps of the same frame in the order given).
bool parseScript(const std::string& text, std::vector<ScriptStep>& out, std::string& error);

/// Plays the steps due before frame `frame` through `deliver`, from `next` on; advances
/// `next` past them.
template <class Deliver>
void playScript(const std::vector<ScriptStep>& steps, std::size_t& next, long frame, Deliver&& deliver) {
    while (next < steps.size() && steps[next].frame <= frame) deliver(steps[next++]);
}

/// After a scripted run: prints the text of every label below `root`, one per line as
/// `hexbrew: label "TEXT"`, in drawing-tree order: plain, bitmap-font and digit labels,
/// the text widgets of layouts and the titles of buttons. Hidden ones are printed too
/// (a script may wait for a text before it shows).
void printLabels(const ge::Element* root);
