// GameBottomUI: the booster bar (buttons, stocks, locks, the video offer, pulses, hint).

#include "game/boosters/game_bottom_ui.h"

#include <cstdio>

#include "app/scene_manager.h"
#include "board/bubble_codes.h"
#include "engine/motion/action.h"
#include "engine/rig/rig_library.h"
#include "engine/ui/layout.h"
#include "game/boosters/boosters.h"
#include "progress/data_manager.h"
#include "ui/ui_support.h"

namespace {
constexpr int kRootZ = 5;
constexpr int kHintZ = 10;
constexpr float kHintScale = 0.7f;
constexpr float kPulseScale = 1.2f;
constexpr double kPulseStep = 0.2;
constexpr double kPulseStop = 0.1;
/// The video panel stands this far left of and below the offered button.
constexpr ge::Pt2 kVideoPanelOffset{50, 50};
constexpr const char* kHintArmature = "UI_XSYD_Am";
constexpr const char* kHintFile = "Anis/UI_XSYD_Am/UI_XSYD_Am.ExportJson";

// Each booster has its own lock query. An index outside 0..2 reports unlocked, but updatePropBtn
// has returned by then because there is no such button.
bool locked(DataManager* data, int index) {
    switch (index) {
        case 0:
            return data->isWinLockRain();
        case 1:
            return data->isWinLockFire();
        case 2:
            return data->isWinLockMagic();
        default:
            return false;
    }
}
}  // namespace

GameBottomUI::GameBottomUI() = default;

GameBottomUI* GameBottomUI::create() {
    GameBottomUI* bar = ge::make<GameBottomUI>();
    ge::LayoutRoot* root = ge::Layout::load(kLayout);
    SceneManager::adjustLayoutPostion(root);
    SceneManager::fitToScreen(root);
    bar->addChild(root, kRootZ);
    bar->m_root = root;
    bar->m_panel = root->childByName("Panel");
    // Buttons are found by name, PropBtn_0 upwards. One that the layout lacks stays null, and the
    // methods below skip it.
    for (int i = 0; i < kButtons; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "PropBtn_%d", i);
        if (bar->m_panel)
            bar->m_buttons[static_cast<std::size_t>(i)] =
                bar->m_panel->childByNameAs<ge::Button>(name);
    }
    bar->initVideoPanel();
    // The first refresh is made by hand, so the bar is right at once and not just after the first
    // interval of the timer.
    bar->updatePropNum(0);
    bar->schedule(
        "updatePropNum", [bar](float dt) { bar->updatePropNum(dt); }, kRefresh);
    return bar;
}

void GameBottomUI::initVideoPanel() {
    m_videoPanel = m_panel ? m_panel->childByName("VideoPanel") : nullptr;
    m_videoTime = m_videoPanel ? m_videoPanel->childByName("videoTime") : nullptr;
    // Stands until updatePropNum has a remaining time above zero to show.
    ui::setLabel(m_videoTime, "10:00");
    if (m_root) m_root->playAnimation(kVideoTipAni);
}

void GameBottomUI::onExit() {
    // Ends the animation started in initVideoPanel, while the layout is still at hand.
    if (m_root) m_root->stopAnimation(kVideoTipAni);
    ge::Layer::onExit();
}

ge::Button* GameBottomUI::button(int index) const {
    // The offer values -1 and -2 also come through here and give null, so callers can pass the
    // offer index without testing it.
    if (index < 0 || index >= kButtons) return nullptr;
    return m_buttons[static_cast<std::size_t>(index)].get();
}

std::string GameBottomUI::videoClock(float seconds) {
    // Whole hours are dropped from the minutes: 3725 s is 62 minutes, less 60 for the hour, which
    // leaves 2, with 5 seconds over.
    const int minutes =
        static_cast<int>(seconds / 60 - static_cast<float>(static_cast<int>(seconds / 3600)) * 60);
    return ui::format("%02d:,%02d", minutes, static_cast<int>(seconds) % 60);
}

// ---- refresh ------------------------------------------------------------------------

void GameBottomUI::updatePropBtn(int index) {
    ge::Button* b = button(index);
    if (!b) return;
    DataManager* data = DataManager::getInstance();
    const bool isLocked = locked(data, index);
    const int stock = data->getItem(index);
    ge::Element* numPanel = b->childByName("numPanel");
    ge::Element* add = b->childByName("add");
    ui::setLabel(numPanel ? numPanel->childByName("num") : nullptr, ui::format("%d", stock));
    // The lock outranks stock and offer. Returning here also means that a locked button neither
    // draws nor moves the video offer.
    if (isLocked) {
        ui::setVisible(numPanel, false);
        ui::setVisible(add, false);
        ui::setVisible(b->childByName("lock"), true);
        return;
    }
    // The unlocked look is set in full first and the cases below hide what does not apply, so
    // nothing lingers from an earlier state.
    ui::setVisible(b->childByName("lock"), false);
    ui::setVisible(add, true);
    ui::setVisible(numPanel, true);
    // Read afresh for each button, because the refresh of the button before may have drawn or
    // moved the offer.
    int offer = data->GetInGameItemIndex();
    if (stock > 0) {
        // The video offer never stays on a booster the player holds.
        if (offer == index && Boosters::videoOffered())
            data->SetInGameItemIndex(data->randomInGameItemIndex());
        ui::setVisible(add, false);
        return;
    }
    ui::setVisible(numPanel, false);
    // -1 means that no offer has been drawn yet, and the first unlocked button without stock draws
    // it. The value -2 for a used offer fails this test, so it is not replaced here.
    if (offer == -1) {
        offer = data->randomInGameItemIndex();
        data->SetInGameItemIndex(offer);
    }
    // The plus sign gives way on the offered button, where updatePropNum places the video panel.
    if (offer == index && Boosters::videoOffered()) ui::setVisible(add, false);
}

void GameBottomUI::updateAllProps() {
    for (int i = 0; i < kButtons; ++i) updatePropBtn(i);
}

void GameBottomUI::updatePropNum(float dt) {
    (void)dt;
    // Comes first because it can change the offer that the panel is placed by below.
    updateAllProps();
    if (!Boosters::videoOffered()) {
        ui::setVisible(m_videoPanel, false);
        return;
    }
    const float t = DataManager::getInstance()->getMInGameItemTime();
    // At zero or less the label keeps its last text.
    if (t > 0) ui::setLabel(m_videoTime, videoClock(t));
    ge::Button* offered = button(DataManager::getInstance()->GetInGameItemIndex());
    if (!m_videoPanel || !offered) return;
    m_videoPanel->setVisible(true);
    // Panel and button share the same parent, so their positions can be subtracted directly: a
    // button at (300, 120) puts the panel at (250, 70).
    m_videoPanel->setPosition(offered->position() - kVideoPanelOffset);
}

// The result is in world space. Without the button or its parent it falls back to the middle of
// the bar.
ge::Pt2 GameBottomUI::getPropPosition(int index) const {
    ge::Button* b = button(index);
    if (!b || !b->parent()) return toWorld({size().w * 0.5f, size().h * 0.5f});
    return b->parent()->toWorld(b->position());
}

// ---- hint ---------------------------------------------------------------------------

void GameBottomUI::tipItem(int index) {
    // An index without a button shows no hint and leaves one already showing where it is.
    if (!button(index)) return;
    // The hint is built on first use and kept; tipEnd merely hides it, so later calls just move it
    // and show it again.
    if (!m_hint) {
        ge::RigLibrary::get().load(kHintFile);
        m_hint = ge::Rig::create(kHintArmature);
        m_hint->setScale(kHintScale);
        addChild(m_hint, kHintZ);
        m_hint->playIndex(0);
    }
    m_hint->setVisible(true);
    // The hint hangs on the bar and the button inside the layout, so the position goes through
    // world space to reach the bar's own.
    m_hint->setPosition(toLocal(getPropPosition(index)));
}

void GameBottomUI::tipEnd(float dt) {
    (void)dt;
    if (m_hint) m_hint->setVisible(false);
}

// ---- pulses -------------------------------------------------------------------------

void GameBottomUI::Item_scale(ge::Element* button) {
    ge::Element* icon = button ? button->childByName("icon") : nullptr;
    if (!icon) return;
    // Stopping the old actions first keeps two endless pulses from driving the same icon when the
    // booster is chosen again.
    icon->stopAllActions();
    icon->runAction(
        ge::repeatForever(ge::sequence({ge::scaleTo(kPulseStep, kPulseScale * m_iconScale),
                                        ge::scaleTo(kPulseStep, m_iconScale)})));
}

void GameBottomUI::Item_scale(int type) {
    // Types 6 to 8 map to buttons 0 to 2; other bubble types have no button and are ignored.
    if (type < RAINBOW || type > MAGIC) return;
    Item_scale(button(type - RAINBOW));
}

void GameBottomUI::Stop_item_action(ge::Element* button) {
    ge::Element* icon = button ? button->childByName("icon") : nullptr;
    if (!icon) return;
    icon->stopAllActions();
    // A pulse can be cut off at any size up to 1.2 times the normal one, so the icon is eased back
    // to its resting scale in 0.1 s.
    icon->runAction(ge::scaleTo(kPulseStop, m_iconScale));
}

void GameBottomUI::stopAllPropsAction() {
    // Icons at rest are included; for them the action merely scales to the size they already have.
    for (int i = 0; i < kButtons; ++i) Stop_item_action(button(i));
}
