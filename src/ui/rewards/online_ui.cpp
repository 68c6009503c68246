/*
 * Shows the online reward steps as rows and hands out the current one once its countdown is over.
 * build binds the row buttons and counts the window as open through setShow_Win; onExit gives that
 * share back. update polls the countdown and refreshes the current row when it runs out. A tap
 * passes through onTouchGetBtn to GetProps, which advances the step, opens the reward popup on the
 * same parent and removes this window.
 */
#include "ui/rewards/online_ui.h"

#include "progress/data_manager.h"
#include "ui/rewards/get_props_ui.h"
#include "ui/ui_support.h"

OnLineUI* OnLineUI::create() {
    auto* window = ge::make<OnLineUI>();
    window->build();
    return window;
}

void OnLineUI::build() {
    setLocalZ(kZOrder);
    setName("OnLineUI");
    loadLayout(kLayout, FixUp::panelAware, true);
    if (m_forbid) m_forbid->set_black(200);
    DataManager* data = DataManager::getInstance();
    data->setShow_Win(true);
    // Remembers that setShow_Win(true) is still owed its counterpart, which onExit pays once.
    m_showWinHeld = true;
    bindButton("ExitBtn", [this](ge::Widget*) { onIn(); });
    m_timeLabel = find("OnlineTime");
    m_step = data->GetRewardItem();
    if (data->getItemTime() > 0) ui::setLabel(m_timeLabel, ui::hoursClock(data->getItemTime()));
    ui::setVisible(m_timeLabel, false);  // shown once the window has appeared
    scheduleUpdate();
    for (int i = 0; i < kRows; ++i) {
        ge::Element* r = row(i);
        ge::Element* button = r ? r->findDeep("getBtn") : nullptr;
        if (!button) continue;
        // The tag holds the step number of the row, which onTouchGetBtn compares with m_step.
        button->setTag(i + 1);
        ui::bindTap(button, [this](ge::Widget* w, ge::TouchPhase p) { onTouchGetBtn(w, p); });
        wobble(button);
    }
    updateOnlineProps();
    onOut();
}

ge::Element* OnLineUI::row(int i) const {
    return find(ui::format("OnlineReward_%d", i));
}

ge::Widget* OnLineUI::getButton(int i) const {
    ge::Element* r = row(i);
    return r ? dynamic_cast<ge::Widget*>(r->findDeep("getBtn")) : nullptr;
}

void OnLineUI::wobble(ge::Element* button) {
    if (!button) return;
    // Called again on each refresh and tap, so the running animation is stopped and the scale
    // reset first; otherwise animations would pile up and start from a half-scaled button.
    button->stopAllActions();
    button->setScale(1.0f);
    DataManager::customAnimationPlay4(this, button);
}

void OnLineUI::updateOnlineProp(int i) {
    ge::Element* r = row(i);
    ge::Widget* button = getButton(i);
    if (!r || !button) return;
    const bool due = DataManager::getInstance()->getItemTime() <= 0;
    if (m_step == i + 1) {
        // With a common parent the row's coordinates can be used directly. Otherwise the point
        // goes through world space into the label's own parent, keeping the same offset from the
        // row.
        if (m_timeLabel && m_timeLabel->parent() == r->parent()) {
            m_timeLabel->setPosition(r->x() - 80, r->y() - 30);
        } else if (m_timeLabel && m_timeLabel->parent()) {
            const ge::Pt2 at =
                m_timeLabel->parent()->toLocal(r->parent()->toWorld({r->x() - 80, r->y() - 30}));
            m_timeLabel->setPosition(at);
        }
        button->setBright(due);
        wobble(button);
    } else {
        button->setBright(false);
        // With m_step = 3, rows 0 and 1 get the taken picture, while row 3 is merely dimmed
        // because its step is still to come.
        if (i + 1 < m_step) ui::setPicture(button, kTakenPicture);
    }
}

void OnLineUI::updateOnlineProps() {
    for (int i = 0; i < kRows; ++i) updateOnlineProp(i);
}

void OnLineUI::onOutCallback() {
    PopupWindow::onOutCallback();
    ui::setVisible(m_timeLabel, DataManager::getInstance()->getItemTime() > 0);
    updateOnlineProps();
}

void OnLineUI::update(float) {
    const float timer = DataManager::getInstance()->getItemTime();
    if (timer > 0) {
        // Marks that a running countdown was seen, so the branch for its end runs once per
        // countdown and not on every frame after it.
        m_counting = true;
        ui::setLabel(m_timeLabel, ui::hoursClock(timer));
        // Step 5 lies past the last of the four rows, so the label has no row to stand beside.
        if (m_step == 5) {
            ui::setVisible(m_timeLabel, false);
        } else if (m_ready) {
            ui::setVisible(m_timeLabel, true);
        }
    } else if (m_counting) {
        ui::setVisible(m_timeLabel, false);
        m_counting = false;
        updateOnlineProp(m_step - 1);
    }
}

void OnLineUI::onTouchGetBtn(ge::Widget* sender, ge::TouchPhase phase) {
    if (!m_ready) return;
    const bool due = DataManager::getInstance()->getItemTime() <= 0;
    switch (phase) {
        case ge::TouchPhase::began:
            DataManager::BtnOn_Ani0(sender, 1);
            ui::tapSound(phase);
            break;
        case ge::TouchPhase::cancelled:
            DataManager::BtnOff_Ani0(sender, 1);
            if (due) wobble(sender);
            break;
        case ge::TouchPhase::ended:
            wobble(sender);
            // Brightness is just the look of a button; whether a tap counts is decided here, by
            // the countdown and by the row being the current one.
            if (due && sender->tag() == m_step) GetProps();
            break;
        case ge::TouchPhase::moved:
            break;
    }
}

void OnLineUI::GetProps() {
    ge::Shared<OnLineUI> hold(this);  // removing ourselves below must not free us mid-call
    DataManager* data = DataManager::getInstance();
    const int step = data->takeOnlineReward();
    if (step < 0) return;  // not due (or nothing left): nothing is given
    // The parent has to be read and used before removeFromParent below cuts the link to it.
    if (ge::Element* host = parent())
        host->addChild(GetPropsUI::CreateProps(step, 1), GetPropsUI::kZOrder);
    m_step = data->GetRewardItem();
    updateOnlineProps();
    removeFromParent();
}

void OnLineUI::onExit() {
    if (m_showWinHeld) {
        m_showWinHeld = false;
        DataManager::getInstance()->setShow_Win(false);
    }
    PopupWindow::onExit();
}
