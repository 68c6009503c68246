#pragma once
// Small helpers the map and the windows share.

#include <cstdio>
#include <functional>
#include <string>

#include "audio/audio_manager.h"
#include "engine/app/app.h"
#include "engine/graph/element.h"
#include "engine/ui/button.h"
#include "engine/ui/image_widget.h"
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
// The offers the map and the windows ask about, answered by the host bridge.

/// A rewarded video is loaded and enough levels were started since the last one.
inline bool canShowVideo() { return PlatformManager::GetInstance()->canShowVideo(); }
/// A rewarded video for the free heart of the hearts window.
inline bool canHeartVideo() { return PlatformManager::GetInstance()->canHeartVideo(); }
/// The pre-level item video offer is open.
inline bool canPreGameItemVideo() { return PlatformManager::GetInstance()->canPreGameItemVideo(); }
/// The item hint is due (a level was lost since it was last shown).
inline bool canTipPreGameItem() { return PlatformManager::GetInstance()->canTipPreGameItem(); }
inline void setPreGameItemTipNum(int n) { PlatformManager::GetInstance()->setPreGameItemTipNum(n); }
/// The rating prompt is due.
inline bool canShowLaud() { return PlatformManager::GetInstance()->canShowLaud(); }
/// The booster gift window is due.
inline bool getIsPropGift() { return PlatformManager::GetInstance()->getIsPropGift(); }
/// Opens the rating page; the callback hears 2 when the player rated, 1 otherwise.
inline void laud(std::function<void(int)> callback) { PlatformManager::GetInstance()->laud(std::move(callback)); }
/// The rating prompt's level-start count.
inline void setLaudNum(int n) { PlatformManager::GetInstance()->setLaudNum(n); }
/// The coin burst over the running screen (the level's gold fly).
inline void showGoldParticle() { PlatformManager::GetInstance()->showGoldParticle(); }

// ---- window layout ------------------------------------------------------------------

/// The z-order for a window opened beside `opener` on the same parent: at least `z`, and
/// above the opener, so that it is never hidden behind the window that opened it.
inline int zAbove(const ge::Element* opener, int z) {
    const int above = opener ? opener->localZ() + 10 : z;
    return above > z ? above : z;
}

/// Darkens the screen below a window: its touch-blocking layer when it has one, else the
/// window's own full-screen layer (neither takes a touch for this).
inline void dimBelow(ge::ColourLayer* window, ge::ColourLayer* blocker, int alpha = 120) {
    ge::ColourLayer* layer = blocker ? blocker : window;
    if (layer) layer->setFill({0, 0, 0, static_cast<std::uint8_t>(alpha)});
}

/// "%02d:,%02d:,%02d" of whole hours, minutes and seconds (the clocks of the school and
/// the online reward).
inline std::string hoursClock(float seconds) {
    const int t = seconds > 0 ? static_cast<int>(seconds) : 0;
    const int hours = t / 3600;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d:,%02d:,%02d", hours, t / 60 - hours * 60, t % 60);
    return buf;
}

/// Sets the picture of an image or all three looks of a button; other elements are
/// skipped.
inline void setPicture(ge::Element* e, const std::string& picture) {
    if (auto* b = dynamic_cast<ge::Button*>(e)) {
        b->setPictures(picture, picture, picture);
    } else if (auto* i = dynamic_cast<ge::ImageWidget*>(e)) {
        i->setPicture(picture);
    }
}

inline void setBright(ge::Element* e, bool on) {
    if (auto* w = dynamic_cast<ge::Widget*>(e)) w->setBright(on);
}

// ---- touch --------------------------------------------------------------------------

/// Attaches `handler` to a widget and switches its touch on; null and elements that are
/// not widgets are skipped. Returns the widget.
inline ge::Widget* bindTap(ge::Element* e, ge::Widget::TouchCallback handler) {
    auto* w = dynamic_cast<ge::Widget*>(e);
    if (!w) return nullptr;
    w->setTouchEnabled(true);
    w->setTouchCallback(std::move(handler));
    return w;
}

/// The tap sound (tag 33) of a touch that begins.
inline void tapSound(ge::TouchPhase phase) {
    if (phase == ge::TouchPhase::began) AudioManager::GetInstance()->playSoundByTag(33, false);
}

}  // namespace ui
