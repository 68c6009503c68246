/*
 * Freezes the running game behind a window and hands it back once. onEnter() pauses everything,
 * wakes the window's own elements and strikes them from the token; resumeGame() returns the token
 * and clears m_holding, which also guards the buttons and the back key. onExit() covers leaving
 * without any of them.
 */
#include "ui/dialogs/pause_ui.h"

#include <algorithm>

#include "game/game_ui.h"
#include "progress/data_manager.h"
#include "ui/ui_support.h"

PauseUI* PauseUI::create() {
    auto* window = ge::make<PauseUI>();
    window->build();
    return window;
}

void PauseUI::build() {
    loadLayout(kLayout, FixUp::panelAware, false);
    ui::dimBelow(this, m_forbid);
    if (m_layout) m_layout->setTouchEnabled(true);  // no aiming through the window
    ge::Element* panel = find("InfoPanel");
    ge::Element* resume = panel ? panel->findDeep("ResumeBtn") : nullptr;
    ge::Element* exit = panel ? panel->findDeep("ExitBtn") : nullptr;
    ui::bindTap(resume, [this](ge::Widget* w, ge::TouchPhase p) { onTouchResumeBtn(w, p); });
    DataManager::customAnimationPlay4(this, resume);
    ui::bindTap(exit, [this](ge::Widget* w, ge::TouchPhase p) { onTouchExitBtn(w, p); });
    setName(kName);
}

// Everything on the stage stops, then the window and what it holds start again, so its
// own appearing and closing animations (and the wobble) keep running.
void PauseUI::onEnter() {
    PopupWindow::onEnter();
    // A second entry would overwrite m_paused and lose track of what the first one stopped, so
    // that pause is handed back first.
    if (m_holding) resumeGame();
    m_paused = ge::App::get().pauseAll();
    m_holding = true;
    std::vector<ge::Element*> mine{this};
    while (!mine.empty()) {
        ge::Element* e = mine.back();
        mine.pop_back();
        e->resume();
        for (const auto& c : e->children()) mine.push_back(c.get());
    }
    auto& list = m_paused.paused;
    // Climbs from each paused element to the top and drops it when this window is on the way.
    // Otherwise resumeAll() would later resume the window's own elements a second time.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const ge::Weak<ge::Element>& w) {
                                  for (ge::Element* e = w.get(); e; e = e->parent())
                                      if (e == this) return true;
                                  return false;
                              }),
               list.end());
    onOut();
}

void PauseUI::onExit() {
    if (m_holding) resumeGame();
    PopupWindow::onExit();
}

void PauseUI::resumeGame() {
    if (!m_holding) return;
    // Cleared before the call, so a nested resumeGame() returns at its guard.
    m_holding = false;
    ge::App::get().resumeAll(m_paused);
    m_paused.paused.clear();
}

void PauseUI::onTouchResumeBtn(ge::Widget*, ge::TouchPhase phase) {
    ui::tapSound(phase);
    if (phase != ge::TouchPhase::ended || !m_holding) return;
    resumeGame();
    onIn();
}

void PauseUI::onTouchExitBtn(ge::Widget*, ge::TouchPhase phase) {
    ui::tapSound(phase);
    if (phase != ge::TouchPhase::ended || !m_holding) return;
    // Keeps the window alive to the end of the handler, whatever show_gameover() does to the
    // level's children.
    ge::Shared<PauseUI> hold(this);
    if (auto* game = dynamic_cast<GameUI*>(parent())) game->show_gameover();
    resumeGame();
    onIn();
}

bool PauseUI::onBackKey() {
    if (m_holding) {
        resumeGame();
        onIn();
    }
    return true;
}
