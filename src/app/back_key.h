#pragma once
// The back key, shared by every screen: the topmost window takes it first (most close
// themselves, as their close button would), and only when no window takes it does the
// screen act (the exit dialog on the title and the map, the pause window in a level).
// While a screen switch is under way (a cloud curtain is closing towards another
// screen) the key does nothing at all.

namespace back_key {

/// Offers the back key to the windows of the running stage, topmost first. True when
/// it was used up (by a window, or swallowed by a switch in progress); false when the
/// screen itself should act.
bool toWindows();

}  // namespace back_key
