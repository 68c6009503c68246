/*
 * Asks the player for a rating and closes once the rating call answers 2 or the player declines.
 * The first onEnter() loads the layout and binds both buttons; taps and the back key count only
 * while m_ready is set.
 */
#include "ui/dialogs/laud_ui.h"

#include "progress/data_manager.h"
#include "ui/ui_support.h"

LaudUI* LaudUI::create() {
    return ge::make<LaudUI>();
}

void LaudUI::onEnter() {
    PopupWindow::onEnter();
    if (m_built) return;
    m_built = true;
    loadLayout(layoutFor(kLayout, kLayoutMin), FixUp::panelAware, false);
    ui::dimBelow(this, m_forbid);
    if (m_layout) m_layout->setTouchEnabled(true);
    auto* rate = dynamic_cast<ge::Widget*>(find("RateBtn"));
    ui::bindTap(rate, [this](ge::Widget* w, ge::TouchPhase p) { onTouchRateBtn(w, p); });
    ui::bindTap(find("ExitBtn"), [this](ge::Widget* w, ge::TouchPhase p) { onTouchExitBtn(w, p); });
    DataManager::customAnimationPlay4(this, rate);
    onOut();
}

void LaudUI::onTouchRateBtn(ge::Widget*, ge::TouchPhase phase) {
    ui::tapSound(phase);
    if (phase != ge::TouchPhase::ended || !m_ready) return;
    // The answer may come after the prompt has gone (a scene switch): then it does
    // nothing.
    ge::Weak<LaudUI> self(this);
    ui::laud([self](int result) {
        if (LaudUI* prompt = self.get()) prompt->onLaudResult(result);
    });
}

void LaudUI::onLaudResult(int result) {
    // A prompt that is still alive but no longer on a running stage ignores the answer.
    if (result == 2 && isRunning()) onIn();
}

void LaudUI::onTouchExitBtn(ge::Widget*, ge::TouchPhase phase) {
    ui::tapSound(phase);
    if (phase == ge::TouchPhase::ended && m_ready) closeUnrated();
}

// Shared by the exit button and the back key, so both reset the count; closing after a rating does
// not come through here.
void LaudUI::closeUnrated() {
    onIn();
    ui::setLaudNum(0);
}

bool LaudUI::onBackKey() {
    if (m_ready) closeUnrated();
    return true;
}
