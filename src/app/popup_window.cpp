/*
 * Gives windows a shared life cycle built around the m_ready flag. A window calls loadLayout and
 * bindButton, then onOut to appear; the end of each animation leads to the matching callback,
 * which subclasses can override. The flag is down during both animations, which holds back button
 * actions and the closing by back key. A window without a layout skips the animations and runs the
 * callbacks at once.
 */
#include "app/popup_window.h"

#include "app/app_manager.h"
#include "app/scene_manager.h"
#include "audio/audio_manager.h"
#include "engine/ui/layout.h"
#include "progress/data_manager.h"

namespace {
constexpr int kTapSound = 33;
}

PopupWindow::PopupWindow() : ge::ColourLayer(ge::Rgba8{0, 0, 0, 0}) {}

std::string PopupWindow::layoutFor(const std::string& file, const std::string& minFile) {
    // An empty minFile means the window has no small variant, so mode 2 also gets the normal file.
    if (!minFile.empty() && AppManager::getInstance()->getPhoneMode() == 2) return minFile;
    return file;
}

void PopupWindow::loadLayout(const std::string& file, FixUp fixUp, bool blockBelow) {
    m_layoutPath = file;
    m_layout = ge::Layout::load(file);
    if (fixUp == FixUp::plain) SceneManager::adjustLayoutPostion(m_layout);
    if (fixUp == FixUp::panelAware) SceneManager::adjustLayoutPostion1(m_layout);
    SceneManager::fitToScreen(m_layout);
    if (blockBelow) {
        m_forbid = ForbidUI::create();
        addChild(m_forbid);
        m_forbid->addChild(m_layout);
    } else {
        addChild(m_layout);
    }
}

ge::Element* PopupWindow::find(const std::string& name) const {
    return m_layout ? m_layout->findDeep(name) : nullptr;
}

ge::Widget* PopupWindow::bindButton(const std::string& name, ButtonAction action, bool largePress) {
    auto* w = dynamic_cast<ge::Widget*>(find(name));
    // Null covers both a missing name and an element that is not a widget, so callers must check
    // before using the result.
    if (!w) return nullptr;
    w->setTouchEnabled(true);
    w->setTouchCallback([this, action = std::move(action), largePress](ge::Widget* sender, ge::TouchPhase phase) {
        handleButton(this, sender, phase, action, largePress);
    });
    return w;
}

void PopupWindow::handleButton(PopupWindow* window, ge::Widget* button, ge::TouchPhase phase,
                               const ButtonAction& action, bool largePress) {
    DataManager* data = DataManager::getInstance();
    switch (phase) {
        case ge::TouchPhase::began:
            AudioManager::GetInstance()->playSoundByTag(kTapSound, false);
            if (largePress) {
                data->BtnOn_Ani1(button, 1);
            } else {
                data->BtnOn_Ani0(button, 1);
            }
            break;
        case ge::TouchPhase::ended:
            // The release animation plays even when the action is held back, so a button never
            // stays pressed. It comes before the action because that may close the window.
            data->BtnOff_Ani0(button, 1);
            // A null window counts as ready, which lets buttons outside a PopupWindow use this
            // handler.
            if ((!window || window->isReady()) && action) action(button);
            break;
        case ge::TouchPhase::cancelled:
            data->BtnOff_Ani0(button, 1);
            break;
        case ge::TouchPhase::moved:
            break;
    }
}

bool PopupWindow::onBackKey() {
    // onIn clears the flag, so further presses during the closing are swallowed without restarting
    // it.
    if (m_ready) onIn();
    return true;
}

void PopupWindow::onOut() {
    m_ready = false;
    // The animation may outlast the window; the weak reference then turns its callback into
    // nothing.
    ge::Weak<PopupWindow> self(this);
    if (m_layout) {
        m_layout->playAnimation("outAni", [self] {
            if (PopupWindow* w = self.get()) w->onOutCallback();
        });
    } else {
        onOutCallback();
    }
}

// An override must call this or set the flag itself, otherwise the window's buttons stay without
// effect.
void PopupWindow::onOutCallback() { m_ready = true; }

void PopupWindow::onIn() {
    m_ready = false;
    ge::Weak<PopupWindow> self(this);
    if (m_layout) {
        m_layout->playAnimation("inAni", [self] {
            if (PopupWindow* w = self.get()) {
                ge::Shared<PopupWindow> hold(w);  // removal below must not free us mid-call
                w->onInCallback();
            }
        });
    } else {
        onInCallback();
    }
}

void PopupWindow::onInCallback() {
    m_ready = true;
    // Must stay the last step: without a layout no reference is held here, and removal may free
    // the window.
    removeFromParent();
}
