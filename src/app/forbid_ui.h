#pragma once
// ForbidUI: a transparent full-screen layer that swallows every touch, so nothing below a
// window can be touched. Windows add it and put their layout inside it.

#include "engine/graph/stage.h"
#include "engine/input/input.h"

class ForbidUI : public ge::ColourLayer {
public:
    ForbidUI();
    static ForbidUI* create();

    /// Re-initialises the colour to black with this alpha.
    void set_black(int alpha);
    /// Adds the touch listener again (when absent) or removes it.
    void SetTouchEnable(bool enabled);
    bool isTouchEnabled() const { return m_listener != nullptr; }

private:
    ge::Shared<ge::TouchHook> m_listener;
};
