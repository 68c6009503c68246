// GameUI: the target check, the win end, the lose check, the revive offer and the result
// screens.
//
// A won level (m_target_done) fires its remaining shots as a bonus run; once the queue and
// the pots are empty the witch's victory ends in the closing cut-scene and the win
// screen. An empty queue without a win schedules one lose check 0.5 s later, which
// re-tests the win flag, so a win completing inside that window still wins.

#include <algorithm>

#include "app/back_key.h"
#include "app/cloud_load_ui.h"
#include "audio/audio_manager.h"
#include "board/algorithm.h"
#include "board/bubble.h"
#include "data/number_text.h"
#include "engine/motion/action.h"
#include "engine/rig/rig_library.h"
#include "engine/ui/layout.h"
#include "game/game_ui.h"
#include "platform/platform_manager.h"
#include "ui/game_win_ui.h"

namespace {
constexpr int kTargetSound = 66;
constexpr int kPotShakeSound = 36;
constexpr float kLoseCheckDelay = 0.5f;
/// Cells across a row of the board.
constexpr int kRowCells = 11;
}  // namespace

int GameUI::targetProgress() {
    switch (m_levelData.mode) {
        case MODE_SAVE:
            return saturatingSub(m_levelData.target, animalsLeft());
        case MODE_WHEEL:
            return m_bubble_map.size() < 2 ? 1 : 0;
        case MODE_HIT:
            return saturatingSub(m_levelData.target, bossPartsLeft());
        default: {
            int rowZero = 0;
            for (const auto& [cell, bubble] : m_bubble_map) rowZero += cell.second == 0 ? 1 : 0;
            return kRowCells - rowZero;
        }
    }
}

void GameUI::check_target() {
    int target = m_levelData.target;
    int progress = std::min(targetProgress(), target);
    if (m_levelData.mode == MODE_WHEEL && progress >= 1) ghostFlyAway();
    m_target_now = progress;
    showTargetProgress(progress, target);
    if (progress < target || m_target_shown) return;

    topTargetDone();
    ge::RigLibrary::get().load("Ani2018/wanchengmubiao/wanchengmubiao.ExportJson");
    ge::Rig* done = ge::Rig::create("wanchengmubiao");
    done->setPosition(m_width * 0.5f, m_height * 0.5f);
    addChild(done, 25, "wanchengmubiao");
    done->setMovementHandler([](ge::Rig* rig, ge::MovementEvent, const std::string&) {
        rig->removeFromParent();
    });
    done->playIndex(0, ge::RigLoop::once);
    AudioManager::GetInstance()->playSoundByTag(kTargetSound);

    ge::Picture* flash = ge::Picture::fromName("720_1040.png");
    flash->setScale(2);
    flash->setPosition(m_width * 0.5f, m_height * 0.5f);
    addChild(flash, 10);
    flash->runAction(ge::sequence({ge::fadeOut(0.4), ge::removeSelf()}));

    m_target_shown = true;
    if (m_levelData.mode != MODE_WHEEL) dropOneFloor(0);
    m_target_done = true;
    notifyResultDecided(true);
    // The win screen is built at the hand-over, after the bonus run: read and parse its
    // layouts now, in the next (quiet) frame, so that its build only makes the widgets.
    scheduleOnce("GameUI.preloadWin", [](float) { ge::Layout::preload(GameWinUI::kLayout); }, 0);
    shootPanelDone();
    m_touch_on = false;
    if (m_shooting && !m_shoot_vt.empty()) {
        ge::Shared<Bubble> flying = m_shoot_vt.front();
        m_shoot_vt.erase(m_shoot_vt.begin());
        m_shooting = false;
        flying->die();
    }
    if (!m_shoot_vt.empty() && Algorithm::Check_is_shoot_item(m_shoot_vt.front()->m_type)) {
        back_use_item_ball();
    }
    if (m_witch) m_witch->play("shengli");
    shoot_all_balls();
}

void GameUI::Check_is_gameOver() {
    if (m_adding_ball || m_effect_busy) return;
    // Bubbles still waiting to join the falls count as falling: they start in the next
    // frames only while the turn loop runs.
    if (m_target_done && m_shoot_vt.empty() && !hasFallingBodies() && m_fall_vt.empty() &&
        m_batBall_vt.empty()) {
        m_playing = false;
        if (m_witch) {
            m_witch->setMovementHandler(
                [this](ge::Rig* rig, ge::MovementEvent event, const std::string& movement) {
                    animationEvent_after_shengli(rig, event, movement);
                });
        }
    }
    if (!m_shoot_vt.empty() || m_lose_check) return;
    m_lose_check = true;
    runAction(ge::sequence({ge::delay(kLoseCheckDelay), ge::call([this] { loseCheck(); })}));
}

void GameUI::loseCheck() {
    trace("loseCheck");
    m_lose_check = false;
    if (m_target_done) return;
    m_playing = false;
    if (m_witch) m_witch->play("shibai");
    show_revive_offer();
}

void GameUI::show_revive_offer() {
    if (m_gameOver_shown) return;
    trace("show_revive_offer");
    notifyResultDecided(false);
    BubbleNum counts = Algorithm::GetBubbleNum(m_collect_vt, false);
    openReviveUI(m_levelData.mode, m_target_now, m_levelData.target, counts);
}

void GameUI::reviveGame() {
    trace("reviveGame");
    if (m_witch) {
        m_witch->setMovementHandler(
            [](ge::Rig* rig, ge::MovementEvent event, const std::string& movement) {
                if (event == ge::MovementEvent::complete && movement == "xiuxian") rig->play("daiji");
            });
        m_witch->play("xiuxian");
    }
    Check_hitWalls();
    m_target_done = false;
    m_lava_count = 0;
    m_revive_addBall = true;
    add_ball(5, {0, 0});
}

void GameUI::cancle_revive(BubbleNum counts) {
    trace("cancle_revive");
    m_win_end = false;
    m_bubbleNum = counts;
    EndCustscenes();
}

void GameUI::EndCutscenesDone() {
    trace("EndCutscenesDone");
    if (m_win_end) {
        if (!m_gameOver_shown) show_gamewin();
        return;
    }
    stopPotShake();
    AudioManager::GetInstance()->stopSoundByTag(kPotShakeSound);
    if (!m_gameOver_shown) show_gameover();
}

void GameUI::show_gamewin() {
    trace("show_gamewin");
    PlatformManager::GetInstance()->closeBanner();
    stopPotShake();
    AudioManager::GetInstance()->stopSoundByTag(kPotShakeSound);
    // The frame that ends the closing cut-scene builds nothing more: the window comes in
    // the next one. It records the win as it is built, and only then are the observers
    // told of the result, so that nobody hears of a win that is not saved yet.
    const BubbleNum counts = Algorithm::GetBubbleNum(m_collect_vt, true);
    scheduleOnce("GameUI.openWin", [this, counts](float) {
        openWinUI(counts);
        notifyResult(true);
    }, 0);
}

void GameUI::show_gameover() {
    // Once the lose screen is open, a second request (the pause window's exit after a
    // win, say) opens nothing.
    if (m_gameOver_shown) return;
    trace("show_gameover");
    if (auto* cutscene = dynamic_cast<ge::Rig*>(childByName("CustscenesAnimatiom"))) {
        cutscene->stop();
        cutscene->removeFromParent();
    }
    PlatformManager::GetInstance()->closeBanner();
    m_gameOver_shown = true;
    stopPotShake();
    AudioManager::GetInstance()->stopSoundByTag(kPotShakeSound);
    m_playing = false;
    notifyResult(false);
    openOverUI(Algorithm::GetBubbleNum(m_collect_vt, true));
}

void GameUI::pause_game() {
    trace("pause_game");
    openPauseUI();
}

// The back key: the topmost window takes it first; otherwise the level pauses, once its
// opening curtain has gone (a paused curtain would hide the pause window).
void GameUI::onBackKey() {
    if (back_key::toWindows()) return;
    if (!childByTag(CloudLoadUI::kTag)) pause_game();
}
