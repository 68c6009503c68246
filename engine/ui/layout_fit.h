#pragma once
// Fitting a loaded layout to the width of the screen it is shown on.
//
// A layout file is written for one width: its root panel's size (720 for the design,
// narrower for the "_Min" variants of tall phones). The screen may be wider or narrower
// by d = width - written width. Fitting makes the root exactly `width` wide and moves
// every widget by its dock (Widget::dock), level by level:
//
//   centre  moves by d / 2 (keeps its distance from its parent's centre), the default
//   left    stays (keeps its distance from the left edge)
//   right   moves by d (keeps its distance from the right edge)
//   span    grows by d, its left edge staying; its own children are fitted inside it by
//           the same rules. A spanning picture widget stretches its picture; a spanning
//           scroll view's content grows with it and its children are fitted in there.
//
// Children of a widget that does not span move with it and are not touched. Position
// keys of the layout's animations (and of layouts nested in it) that aim at a moved
// widget move with it, so an animation that brings a panel in still lands where the
// panel now stands. Only the x axis is fitted: the design height is always visible.
//
// Fitting an already fitted layout to the same width changes nothing (d is 0). A root
// of width 0 (a missing or refused file) is left alone.

#include "engine/ui/layout_root.h"

namespace ge {

/// Fits `root` to a screen `width` design units wide (see above).
void fitLayoutWidth(LayoutRoot* root, float width);

}  // namespace ge
