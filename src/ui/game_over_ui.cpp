/*
 * Shows the result of a lost level and leads back to the map; its two helpers are shared with
 * other result screens. createOver() starts the music and fills the window, and onEnter() reports
 * the loss. Both buttons store what the map should do next and then call onIn(), which starts the
 * scene change once.
 */
#include "ui/game_over_ui.h"

#include "app/cloud_load_ui.h"
#include "audio/audio_manager.h"
#include "board/bubble_codes.h"
#include "board/colour_symbols.h"
#include "engine/app/app.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"
#include "ui/ui_support.h"

namespace {
constexpr int kLevelLost = 2;
}

// ---- shared by the result screens --------------------------------------------------

void result_screen::showCaughtBubbles(ge::Element* layout, const BubbleNum& counts) {
    ge::Element* panel = layout ? layout->findDeep("BubblePanel") : nullptr;
    if (!panel) return;
    // The two arrays and the slot names share one index: 2 is the red count, RED and BubbleNum_2.
    // A new order has to be made in all three.
    const int shown[5] = {counts.blue, counts.green, counts.red, counts.violet, counts.yellow};
    const int colour[5] = {BLUE, GREEN, RED, VIOLET, YELLOW};
    for (int i = 0; i < 5; ++i) {
        ge::Element* slot = panel->findDeep(ui::format("BubbleNum_%d", i));
        if (!slot) continue;
        ui::setLabel(slot->findDeep("Num"), ui::format("%d", shown[i]));
        // The colour-blind aid marks each count's bubble as the bubbles in play are.
        if (ColourSymbols::enabled()) ColourSymbols::attach(slot->findDeep("ball"), colour[i]);
    }
}

void result_screen::leaveToMap(ge::Element* window) {
    ge::Element* screen = window;
    while (screen && screen->parent()) screen = screen->parent();
    // A window without a parent ends the climb at itself; the curtain is then looked for on the
    // running stage instead.
    if (!screen || screen == window) screen = ge::App::get().runningStage();
    // Without a curtain on that screen no scene change starts.
    if (CloudLoadUI* curtain = CloudLoadUI::onScreen(screen)) curtain->loadScene(kMapScene);
}

// ---- the lose screen -----------------------------------------------------------------

GameOverUI* GameOverUI::createOver(BubbleNum counts) {
    auto* window = ge::make<GameOverUI>();
    window->build(counts);
    return window;
}

void GameOverUI::build(BubbleNum counts) {
    PlatformManager::GetInstance()->closeBanner();
    m_counts = counts;
    AudioManager::GetInstance()->playMusicByID(result_screen::kLoseMusic);
    // The timer belongs to the window, while its callback captures nothing and reaches the audio
    // manager by itself.
    scheduleOnce("GameOverUI.music", [](float) {
        AudioManager::GetInstance()->playMusicByID(result_screen::kResultMusic);
    }, kMusicDelay);

    loadLayout(kLayout, FixUp::panelAware, true);
    if (m_layout) m_layout->setLocalZ(1);
    ge::Widget* again = bindButton("AgainBtn", [this](ge::Widget* b) { onTouchAgainBtn(b); });
    DataManager::customAnimationPlay4(this, again);
    bindButton("ExitBtn", [this](ge::Widget*) { onTouchExitBtn(); });
    result_screen::showCaughtBubbles(m_layout, m_counts);
    setScale(ge::App::get().visibleSize().h / 1280.0f);
}

void GameOverUI::onEnter() {
    PopupWindow::onEnter();
    DataManager* data = DataManager::getInstance();
    PlatformManager::GetInstance()->StatisticsLevel(kLevelLost, data->m_currLevel);
    // Remembers that this window raised the flag, so each raise is matched by one lowering in
    // onExit(), and an exit without a raise leaves the flag alone.
    if (!m_showWinHeld) {
        data->setShow_Win(true);
        m_showWinHeld = true;
    }
    onOut();
}

void GameOverUI::onExit() {
    if (m_showWinHeld) {
        DataManager::getInstance()->setShow_Win(false);
        m_showWinHeld = false;
    }
    PopupWindow::onExit();
}

void GameOverUI::onTouchAgainBtn(ge::Widget* button) {
    DataManager::customAnimationPlay4(this, button);
    DataManager* data = DataManager::getInstance();
    // Set before onIn() starts the scene change, so the choice is in place by the time the map
    // reads it.
    data->setShowStart(true);  // the map reopens this level's start dialog
    PlatformManager::GetInstance()->showInterstitial(0);
    onIn();
}

void GameOverUI::onTouchExitBtn() {
    // Clears the request, so a value left from an earlier replay does not reopen the dialog.
    DataManager::getInstance()->setShowStart(false);
    PlatformManager::GetInstance()->setIsPropGift(true);
    PlatformManager::GetInstance()->showInterstitial(0);
    onIn();
}

// The lose screen leaves with its scene: the curtain switches to the map.
void GameOverUI::onIn() {
    // The base class's onIn() is not called, so the window stays up while the curtain closes. Taps
    // that wait for m_ready are shut out from here on.
    m_ready = false;
    if (m_leaving) return;
    // Set before the curtain is asked, so a second onIn() cannot start another scene change.
    m_leaving = true;
    result_screen::leaveToMap(this);
}
