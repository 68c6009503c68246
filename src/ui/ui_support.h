#pragma once
// Small helpers the map and the level-start dialogs share.

#include <cstdio>
#include <string>

#include "engine/graph/element.h"
#include "engine/ui/text_widgets.h"
#include "platform/platform_manager.h"

namespace ui {

/// Sets the text of a label widget of any kind (digit strip, bitmap font, plain text);
/// null and other elements are skipped.
inline void setLabel(ge::Element* label, const std::string& text) {
    if (auto* d = dynamic_cast<ge::DigitText*>(label)) {
        d->setText(text);
    } else if (auto* f = dynamic_cast<ge::FontText*>(label)) {
        f->setText(text);
    } else if (auto* p = dynamic_cast<ge::PlainText*>(label)) {
        p->setText(text);
    }
}

/// printf-style formatting of one or two ints into a short text.
inline std::string format(const char* fmt, int a) {
    char buf[32];
    std::snprintf(buf, sizeof buf, fmt, a);
    return buf;
}
inline std::string format(const char* fmt, int a, int b) {
    char buf[48];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

inline void setVisible(ge::Element* e, bool on) {
    if (e) e->setVisible(on);
}

// ---- host questions ---------------------------------------------------------------
// The offers the map and the dialogs ask about, answered by the host bridge.

/// A rewarded video is loaded and enough levels were started since the last one.
inline bool canShowVideo() { return PlatformManager::GetInstance()->canShowVideo(); }
/// The pre-level item video offer is open.
inline bool canPreGameItemVideo() { return PlatformManager::GetInstance()->canPreGameItemVideo(); }
/// The item hint is due (a level was lost since it was last shown).
inline bool canTipPreGameItem() { return PlatformManager::GetInstance()->canTipPreGameItem(); }
/// The rating prompt is due.
inline bool canShowLaud() { return PlatformManager::GetInstance()->canShowLaud(); }
/// The booster gift window is due.
inline bool getIsPropGift() { return PlatformManager::GetInstance()->getIsPropGift(); }

}  // namespace ui
