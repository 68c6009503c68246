/*
 * Runs the settings panel: folding, the three stored switches and the exit button. m_open holds
 * the panel's state, and open() and close() change it together with the animation and the cover's
 * touch and opacity. m_touchable is tested in the touch handlers and the back key, not in open()
 * and close(), so code that calls those two directly moves even a locked panel. The switches share
 * toggleSwitch(), which differs only in the setting it reads and writes.
 */
#include "ui/dialogs/set_ui.h"

#include <functional>

#include "app/load_ui.h"
#include "audio/audio_manager.h"
#include "engine/app/app.h"
#include "game/game_ui.h"
#include "progress/data_manager.h"
#include "ui/ui_support.h"

SetUI* SetUI::create() {
    auto* panel = ge::make<SetUI>();
    panel->build();
    return panel;
}

void SetUI::build() {
    setName(kName);
    loadLayout(kLayout, FixUp::plain, false);
    // Without a layout the button pointers stay null, and open(), close() and stopAnimations()
    // return at their own checks.
    if (!m_layout) return;
    const ge::Extent visible = ge::App::get().visibleSize();
    // The root is the cover (fitted to the screen's width, "BottomPanel" docked at its
    // right edge): taller than the screen by a margin, so that it still covers it when
    // the level moves the panel up; drawn only while the panel is out, and its opacity
    // does not dim the buttons on it.
    m_layout->setPosition(0, -kCoverMargin);
    // The root was lowered by one margin and grows by two, which leaves one margin over at the
    // top: a root 1280 high becomes 1600 high.
    m_layout->setSize({m_layout->size().w, m_layout->size().h + 2 * kCoverMargin});
    // Makes up for the lowered root, so the children stay where the layout put them on the screen.
    for (const auto& child : m_layout->children()) child->setY(child->y() + kCoverMargin);
    m_layout->setCascadeOpacity(false);
    m_layout->setOpacity(0);
    m_layout->setTouchEnabled(false);
    // Bound once here but idle while the panel is folded, because only open() enables the root's
    // touch.
    m_layout->setTouchCallback([this](ge::Widget* w, ge::TouchPhase p) { onTouchClose(w, p); });

    ge::Element* bottom = m_layout->findDeep("BottomPanel");
    ge::Element* setPanel = bottom ? bottom->findDeep("SetPanel") : nullptr;
    ui::bindTap(bottom ? bottom->findDeep("SetBtn") : nullptr,
                [this](ge::Widget* w, ge::TouchPhase p) { onTouchOpen(w, p); });
    m_musicBtn = ui::bindTap(setPanel ? setPanel->findDeep("MusicBtn") : nullptr,
                             [this](ge::Widget* w, ge::TouchPhase p) { onTouchMusicBtn(w, p); });
    m_soundBtn = ui::bindTap(setPanel ? setPanel->findDeep("SoundBtn") : nullptr,
                             [this](ge::Widget* w, ge::TouchPhase p) { onTouchSoundBtn(w, p); });
    ui::bindTap(setPanel ? setPanel->findDeep("ExitBtn") : nullptr,
                [this](ge::Widget* w, ge::TouchPhase p) { onTouchExitBtn(w, p); });
    m_colourBtn = ui::bindTap(setPanel ? setPanel->findDeep("ColourBtn") : nullptr,
                              [this](ge::Widget* w, ge::TouchPhase p) { onTouchColourBtn(w, p); });
    AudioManager* audio = AudioManager::GetInstance();
    // The buttons start out showing the stored settings; from then on toggleSwitch() keeps them in
    // step.
    if (m_musicBtn) m_musicBtn->setBright(audio->getMusicSwitchSet());
    if (m_soundBtn) m_soundBtn->setBright(audio->getVoiceSwitchSet());
    if (m_colourBtn) m_colourBtn->setBright(DataManager::getInstance()->getColourSymbols());
    // A visible height of 1280 gives scale 1, a height of 1600 gives 1.25.
    m_layout->setScale(visible.h / 1280.0f);
}

void SetUI::stopAnimations() {
    if (!m_layout) return;
    // Both are stopped because a tap can come while the panel is still moving, and two animations
    // must not drive it at once.
    m_layout->stopAnimation("inAni");
    m_layout->stopAnimation("outAni");
}

void SetUI::open() {
    if (!m_layout) return;
    // The same button folds both ways: a call while the panel is out becomes a close().
    if (m_open) {
        close();
        return;
    }
    m_open = true;
    stopAnimations();
    m_layout->playAnimation("outAni");
    m_layout->setTouchEnabled(true);
    m_layout->setOpacity(kCoverOpacity);
}

// Folding in also takes the cover away (it only dims while the panel is out).
void SetUI::close() {
    // A panel that is already in returns here, so the folding animation does not play from the
    // wrong end.
    if (!m_open || !m_layout) return;
    stopAnimations();
    m_layout->playAnimation("inAni");
    m_open = false;
    // Opacity 0 only hides the cover; if its touch stayed on, it would go on taking taps meant for
    // the screen below.
    m_layout->setTouchEnabled(false);
    m_layout->setOpacity(0);
}

void SetUI::onTouchOpen(ge::Widget*, ge::TouchPhase phase) {
    // Tested before the sound, so a locked panel is silent as well.
    if (!m_touchable) return;
    ui::tapSound(phase);
    if (phase == ge::TouchPhase::ended) open();
}

void SetUI::onTouchClose(ge::Widget* sender, ge::TouchPhase phase) {
    if (!m_touchable) return;
    switch (phase) {
        case ge::TouchPhase::began:
            DataManager::BtnOn_Ani0(sender, 1);
            ui::tapSound(phase);
            break;
        case ge::TouchPhase::ended:
            DataManager::BtnOff_Ani0(sender, 1);
            close();
            break;
        // The finger left the cover: the pressed look is undone and the panel stays out.
        case ge::TouchPhase::cancelled:
            DataManager::BtnOff_Ani0(sender, 1);
            break;
        case ge::TouchPhase::moved:
            break;
    }
}

void SetUI::toggleSwitch(ge::Widget* sender, ge::TouchPhase phase, const std::function<bool()>& isOn,
                         const std::function<void(bool)>& turn) {
    if (!m_touchable) return;
    switch (phase) {
        case ge::TouchPhase::began:
            DataManager::BtnOn_Ani0(sender, 1);
            ui::tapSound(phase);
            break;
        case ge::TouchPhase::ended: {
            DataManager::BtnOff_Ani0(sender, 1);
            // The setting is read at release, not taken from the button's look. With music on,
            // isOn() gives true, turn(false) stores the change and the button goes dark.
            const bool on = !isOn();
            turn(on);
            sender->setBright(on);
            break;
        }
        case ge::TouchPhase::cancelled:
            DataManager::BtnOff_Ani0(sender, 1);
            break;
        case ge::TouchPhase::moved:
            break;
    }
}

void SetUI::onTouchMusicBtn(ge::Widget* sender, ge::TouchPhase phase) {
    AudioManager* audio = AudioManager::GetInstance();
    toggleSwitch(
        sender, phase, [audio] { return audio->getMusicSwitchSet(); }, [audio](bool on) { audio->setMusicSwitch(on); });
}

void SetUI::onTouchSoundBtn(ge::Widget* sender, ge::TouchPhase phase) {
    AudioManager* audio = AudioManager::GetInstance();
    toggleSwitch(
        sender, phase, [audio] { return audio->getVoiceSwitchSet(); },
        [audio](bool on) { audio->setVoiceSwitchSet(on); });
}

void SetUI::onTouchColourBtn(ge::Widget* sender, ge::TouchPhase phase) {
    DataManager* data = DataManager::getInstance();
    toggleSwitch(
        sender, phase, [data] { return data->getColourSymbols(); }, [data](bool on) { data->setColourSymbols(on); });
}

void SetUI::onTouchExitBtn(ge::Widget*, ge::TouchPhase phase) {
    if (!m_touchable) return;
    ui::tapSound(phase);
    if (phase != ge::TouchPhase::ended) return;
    // In a level the panel has to be a direct child of the GameUI, since only its immediate parent
    // is tried; under another parent the tap does nothing.
    if (m_inGame) {
        if (auto* game = dynamic_cast<GameUI*>(parent())) game->pause_game();
    } else {
        ge::App::get().replaceStage(LoadUI::scene());
    }
}

void SetUI::onExit() {
    stopAnimations();
    PopupWindow::onExit();
}

bool SetUI::onBackKey() {
    if (!m_open) return false;
    // A locked panel that is out stays out, yet the key still counts as handled.
    if (m_touchable) close();
    return true;
}
