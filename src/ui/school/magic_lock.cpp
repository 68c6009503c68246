/*
 * Builds a notice with two closing buttons and keeps DataManager's Show_Win flag raised from build
 * until exit; onEnter raises it again only after an earlier exit lowered it.
 */
#include "ui/school/magic_lock.h"

#include "engine/app/app.h"
#include "progress/data_manager.h"
#include "ui/ui_support.h"

MagicLock* MagicLock::create() {
    auto* notice = ge::make<MagicLock>();
    notice->build();
    return notice;
}

void MagicLock::build() {
    setScale(ge::App::get().visibleSize().h / 1280.0f);
    loadLayout(layoutFor(kLayout, kLayoutMin), FixUp::panelAware, true);
    ui::dimBelow(this, m_forbid);
    DataManager::getInstance()->setShow_Win(true);
    m_showWinHeld = true;
    bindButton("YesBtn", [this](ge::Widget* w) {
        DataManager::customAnimationPlay4(this, w);
        onIn();
    });
    bindButton("ExitBtn", [this](ge::Widget*) { onIn(); });
}

void MagicLock::onEnter() {
    PopupWindow::onEnter();
    if (!m_showWinHeld) {
        DataManager::getInstance()->setShow_Win(true);
        m_showWinHeld = true;
    }
    onOut();
}

void MagicLock::onExit() {
    // The held flag pairs each raise with a single lowering, so a repeated exit does not clear
    // Show_Win twice.
    if (m_showWinHeld) {
        m_showWinHeld = false;
        DataManager::getInstance()->setShow_Win(false);
    }
    PopupWindow::onExit();
}
