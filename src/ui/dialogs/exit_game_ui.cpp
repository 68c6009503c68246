/*
 * Puts the quit dialog on the running stage and turns its taps and the back key into quitting or
 * closing. create() only makes and scales the window; the first onEnter() calls build(), which
 * saves, loads the layout and binds both buttons. The handlers act on the end of a tap, and only
 * while m_ready is set.
 */
#include "ui/dialogs/exit_game_ui.h"

#include "engine/app/app.h"
#include "progress/data_manager.h"
#include "ui/ui_support.h"

ExitGameUI* ExitGameUI::create() {
    auto* dialog = ge::make<ExitGameUI>();
    dialog->setScale(ge::App::get().visibleSize().h / 1280.0f);
    return dialog;
}

void ExitGameUI::showOnRunningStage() {
    ge::Stage* stage = ge::App::get().runningStage();
    if (!stage) return;
    // The cast checks that the tagged child really is this dialog; an element of another type
    // under the same tag does not keep it from being added.
    if (dynamic_cast<ExitGameUI*>(stage->childByTag(kTag))) return;
    stage->addChild(create(), kTag, kTag);
}

// Built when it enters the stage: the progress is flushed every time the dialog opens.
void ExitGameUI::onEnter() {
    PopupWindow::onEnter();
    if (m_built) return;
    m_built = true;
    build();
}

void ExitGameUI::build() {
    DataManager::getInstance()->saveDB();
    loadLayout(layoutFor(kLayout, kLayoutMin), FixUp::panelAware, false);
    ui::dimBelow(this, m_forbid);
    if (m_layout) m_layout->setTouchEnabled(true);  // the screen below takes no touch
    auto* quit = dynamic_cast<ge::Widget*>(find("QuitBtn"));
    auto* keep = dynamic_cast<ge::Widget*>(find("KeepBtn"));
    ui::bindTap(quit, [this](ge::Widget* w, ge::TouchPhase p) { onTouchQuitBtn(w, p); });
    ui::bindTap(keep, [this](ge::Widget* w, ge::TouchPhase p) { onResumeGame(w, p); });
    // The timer runs after build() has returned, so it holds the buttons weakly and gets null for
    // one that has gone.
    ge::Weak<ge::Widget> q(quit), k(keep);
    scheduleOnce(
        "ExitGameUI.wobble",
        [this, q, k](float) {
            DataManager::customAnimationPlay4(this, q.get());
            DataManager::customAnimationPlay4(this, k.get());
        },
        0.0f);
    onOut();
}

void ExitGameUI::onTouchQuitBtn(ge::Widget*, ge::TouchPhase phase) {
    ui::tapSound(phase);
    if (phase == ge::TouchPhase::ended && m_ready) ge::App::get().requestQuit();
}

void ExitGameUI::onResumeGame(ge::Widget*, ge::TouchPhase phase) {
    ui::tapSound(phase);
    if (phase == ge::TouchPhase::ended && m_ready) onIn();
}

bool ExitGameUI::onBackKey() {
    if (m_ready) onIn();
    return true;
}
