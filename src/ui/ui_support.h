#pragma once
// Small helpers the map and the level-start dialogs share.

#include <cstdio>
#include <string>

#include "engine/graph/element.h"
#include "engine/ui/text_widgets.h"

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
// The host bridge does not answer these yet; until it does, no video, rating prompt or
// gift offer is available, and the screens behave as on a device without adverts.

/// PlatformManager::canShowVideo(): a rewarded video is loaded.
inline bool canShowVideo() { return false; }
/// PlatformManager::canPreGameItemVideo(): the pre-level item video offer is available.
inline bool canPreGameItemVideo() { return false; }
/// PlatformManager::canTipPreGameItem(): the item hint is due.
inline bool canTipPreGameItem() { return false; }
/// PlatformManager::canShowLaud(): the rating prompt is due.
inline bool canShowLaud() { return false; }
/// PlatformManager::getIsPropGift(): the booster gift window is due.
inline bool getIsPropGift() { return false; }

}  // namespace ui
