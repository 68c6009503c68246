/*
 * Blocks touches with a single swallowing hook that exists only while blocking is on.
 */
#include "app/forbid_ui.h"

#include <algorithm>

ForbidUI::ForbidUI() : ge::ColourLayer(ge::Rgba8{0, 0, 0, 0}) { SetTouchEnable(true); }

ForbidUI* ForbidUI::create() { return ge::make<ForbidUI>(); }

void ForbidUI::set_black(int alpha) {
    // Clamping comes before the narrowing: 300 gives 255, where a bare cast would wrap to 44.
    setFill({0, 0, 0, static_cast<std::uint8_t>(std::clamp(alpha, 0, 255))});
}

void ForbidUI::SetTouchEnable(bool enabled) {
    if (enabled) {
        // Repeated enabling must not add a second hook.
        if (m_listener) return;
        m_listener = ge::TouchHook::create();
        m_listener->swallow = true;
        m_listener->onBegan = [](const ge::Touch&) { return true; };
        addTouchHook(m_listener);
    } else if (m_listener) {
        removeTouchHook(m_listener);
        m_listener.reset();
    }
}
