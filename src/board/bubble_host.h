#pragma once
// BubbleHost: what a bubble needs from the level screen it plays in.
//
// A bubble is built, animated and killed without knowing the level screen's type, so
// that the board model can be tested on its own. The level screen implements this
// interface and registers itself with `Bubble::setHost` while it exists; with no host
// registered (null) the calls below are skipped and the bubble does the rest of its work
// alone.

#include <vector>

#include "engine/core/shared.h"
#include "engine/rig/rig.h"

class BubbleHost {
  public:
    virtual ~BubbleHost() = default;

    /// The pool of chain-pop animations ("XC_lianxiao_Effect" rigs, `m_lianji_vt`). A
    /// popping bubble of a big group takes the first rig without a parent, or appends a
    /// new one. The pool must outlive every bubble that may pop while the host is set.
    virtual std::vector<ge::Shared<ge::Rig>>& lianji_vt() = 0;

    /// A flying bubble touched a side wall (kind 1) or the level's ceiling (kind 0). The
    /// level screen throttles the sound.
    virtual void play_wall_sound(int kind) = 0;
};
