/*
 * Settles the win while the window is being built and spends the rest of its life showing it. The
 * build stores the score, stars, unlock and gold through DataManager, then starts timers that feed
 * two flags, m_counting and m_ready. A repeating tick in updateScore reads both: the first lets
 * the numbers run up, the second lets a button appear. The buttons set flags for the map, and
 * their paths meet in onIn, which leaves a single time. Video answers arrive through weak handles,
 * since they may come after the window is gone.
 */
#include "ui/game_win_ui.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "engine/app/app.h"
#include "engine/motion/action.h"
#include "engine/rig/rig.h"
#include "engine/rig/rig_library.h"
#include "engine/ui/layout_root.h"
#include "engine/ui/progress_bar.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"
#include "ui/game_over_ui.h"
#include "ui/ui_support.h"

namespace {
constexpr int kLevelWon = 1;
constexpr int kStarSound = 57;
// The video result that earns the extra gold; m_videoState uses the same number for a video that
// is ready to play.
constexpr int kSuccess = 2;
constexpr int kGoldSource = 1;
constexpr int kGoldPropType = 6;  // type 6 of a reward note is gold
constexpr const char* kSparkleFile = "Particle/Win/UI_XJ_Effect.ExportJson";
constexpr const char* kSparkle = "UI_XJ_Effect";

// Hides and disables together, so a button that is not on offer cannot react to touches. Elements
// that are not widgets just change visibility.
void enable(ge::Element* e, bool on) {
    ui::setVisible(e, on);
    if (auto* w = dynamic_cast<ge::Widget*>(e)) w->setEnabled(on);
}
}  // namespace

GameWinUI* GameWinUI::createWin(int score, int stars, BubbleNum counts) {
    auto* window = ge::make<GameWinUI>();
    window->build(score, stars, counts);
    return window;
}

// ---- building -------------------------------------------------------------------------

void GameWinUI::build(int score, int stars, BubbleNum counts) {
    DataManager* data = DataManager::getInstance();
    m_level = data->m_currLevel;
    m_score = std::max(0, score);
    m_stars = std::clamp(stars, 0, 3);
    m_counts = counts;

    // Until this timer fires, updateScore returns before its button part, so neither the next nor
    // the video button is offered.
    scheduleOnce("GameWinUI.ready", [this](float) {
        m_ready = true;
        AudioManager::GetInstance()->playMusicByID(result_screen::kResultMusic);
    }, kReadyDelay);

    loadLayout(kLayout, FixUp::panelAware, true);
    if (m_layout) {
        m_layout->setLocalZ(1);
        if (ge::LayoutRoot* decor = m_layout->findLayout(kDecorLayout)) {
            decor->playAnimation("Animation1");
            decor->playAnimation("Animation3");
        }
    }
    m_infoPanel = find("InfoPanel");
    m_exitBtn = bindButton("ExitBtn", [this](ge::Widget*) { onTouchExitBtn(); });
    m_nextBtn = bindButton("NextBtn", [this](ge::Widget*) { onTouchNextBtn(); });
    m_videoBtn = bindButton("VideoBtn", [this](ge::Widget*) { onTouchVideoBtn(); });
    // A missing button or tip leaves null here, and the later dynamic_cast of the bar then yields
    // null and skips the progress display.
    m_videoTip = m_videoBtn ? m_videoBtn->findDeep("VideoTip") : nullptr;
    m_loadingBar = m_videoTip ? m_videoTip->findDeep("loadingBar") : nullptr;
    DataManager::customAnimationPlay4(this, m_videoTip);
    DataManager::customAnimationPlay4(this, m_nextBtn);

    // A score below 15 would give a step of 0 and never arrive.
    m_scoreLabel = find("score");
    m_showScore = 0;
    // The division rounds down, so the last step is cut to fit: a score of 1000 steps by 66,
    // stands at 990 after 15 ticks and reaches 1000 on the 16th.
    m_scoreStep = std::max(1, m_score / 15);
    showScore();

    // Must be read before recordProgress, which may move the lock. With the lock at 12, winning
    // level 12 is a first win and pays 100; winning level 5 is a replay, pays 0 and leaves the
    // gold label hidden.
    m_replay = m_level != data->getLevelLock();
    m_gold = m_replay ? 0 : kFirstWinGold;
    m_goldLabel = find("gold");
    ui::setVisible(m_goldLabel, false);
    ui::setLabel(m_goldLabel, "0");
    // The gold is credited here in full; the later count only animates the label, so closing early
    // costs the player nothing.
    data->bonusGold(m_gold, kGoldSource);

    for (int i = 0; i < 3; ++i) {
        ge::Element* star = find(ui::format("star%d", i));
        m_starPos[static_cast<std::size_t>(i)] = star ? star->toWorld({star->size().w / 2, star->size().h / 2})
                                                      : ge::Pt2{0, 0};
    }
    if (m_stars >= 1) {
        // The delays add up because the steps run in one sequence. The first star appears without
        // a shake, the second and third with one.
        std::vector<ge::Action*> steps{ge::delay(kFirstStar), ge::call([this] { Flower(m_layout); })};
        for (int s = 2; s <= m_stars; ++s) {
            steps.push_back(ge::delay(kNextStar));
            steps.push_back(ge::call([this] {
                Flower(m_layout);
                shake(this);
            }));
        }
        runAction(ge::sequence(std::move(steps)));
    }

    recordProgress(m_level);
    result_screen::showCaughtBubbles(m_layout, m_counts);

    // The layout is scaled by height against 1280, so a visible height of 1920 gives 1.5.
    setScale(ge::App::get().visibleSize().h / 1280.0f);
    enable(m_videoBtn, false);
    enable(m_nextBtn, false);
    schedule("GameWinUI.updateScore", [this](float dt) { updateScore(dt); }, kTickInterval);
    scheduleOnce("GameWinUI.updateState", [this](float dt) { updateState(dt); }, kCountDelay);
}

// Score and stars are compared separately, so a replay with fewer stars but a higher score
// improves the score and keeps the old stars.
void GameWinUI::recordProgress(int level) {
    DataManager* data = DataManager::getInstance();
    if (data->getLevelScore(level) < m_score) data->setLevelScore(level, m_score);
    if (data->getLevelStar(level) < m_stars) data->setLevelStar(level, m_stars);
    if (level == data->getLevelLock()) {
        data->setShowMapLevel(level);
        data->levelUnlock();
    }
    data->giveLifeBackOnWin();
}

// ---- stage ----------------------------------------------------------------------------

void GameWinUI::onEnter() {
    PopupWindow::onEnter();
    PlatformManager* platform = PlatformManager::GetInstance();
    DataManager* data = DataManager::getInstance();
    platform->StatisticsLevel(kLevelWon, m_level);
    // The flag pairs each setting of Show_Win with one clearing in onExit, even if onEnter runs
    // again in between.
    if (!m_showWinHeld) {
        data->setShow_Win(true);
        m_showWinHeld = true;
    }
    if (platform->canDoubleGoldVideo()) {
        if (platform->getIsVideo()) {
            m_videoState = 2;
        } else {
            m_videoState = 0;
            // The load result becomes the state directly: 0 means still loading, 2 means ready,
            // and other values show an empty bar.
            platform->loadVideo([self = ge::Weak<GameWinUI>(this)](int, int result) {
                if (GameWinUI* w = self.get()) w->m_videoState = result;
            });
        }
    }
    onOut();
}

void GameWinUI::onExit() {
    if (m_layout) {
        if (ge::LayoutRoot* decor = m_layout->findLayout(kDecorLayout)) {
            decor->stopAnimation("Animation1");
            decor->stopAnimation("Animation3");
        }
    }
    if (m_showWinHeld) {
        DataManager::getInstance()->setShow_Win(false);
        m_showWinHeld = false;
    }
    PopupWindow::onExit();
}

// ---- counting -------------------------------------------------------------------------

void GameWinUI::updateState(float) { m_counting = true; }

void GameWinUI::showScore() { ui::setLabel(m_scoreLabel, ui::format("%d", m_showScore)); }

void GameWinUI::showGold(int gold) { ui::setLabel(m_goldLabel, ui::format("%d", gold)); }

// Gold waits for the score: its branch is reached once the shown score equals the final one. A
// reward of 100 then takes ten ticks, about half a second.
void GameWinUI::updateScore(float) {
    if (m_counting && m_showScore < m_score) {
        m_showScore = std::min(m_score, m_showScore + m_scoreStep);
        showScore();
    } else if (m_counting && m_gold > 0) {
        m_goldCounting = true;
        ui::setVisible(m_goldLabel, true);
        if (m_showGold < m_gold) {
            m_showGold = std::min(m_gold, m_showGold + kGoldStep);
            showGold(m_showGold);
        }
    }
    if (!m_ready) return;

    // Checked again on each tick, so the two buttons swap places if the video offer appears or
    // lapses while the window is open.
    if (PlatformManager::GetInstance()->canDoubleGoldVideo() && !m_replay) {
        enable(m_videoBtn, true);
        if (m_videoBtn) m_videoBtn->setY(kButtonY);
        enable(m_nextBtn, false);
        if (auto* bar = dynamic_cast<ge::ProgressBar*>(m_loadingBar)) {
            if (m_videoState == 0) {
                // While loading, the bar has no real progress to show; it climbs one percent per
                // tick and starts over after 100, roughly every five seconds.
                float percent = bar->percent() + 1;
                if (percent > 100) percent = 0;
                bar->setPercent(percent);
            } else {
                bar->setPercent(m_videoState == 2 ? 100 : 0);
            }
        }
    } else {
        enable(m_videoBtn, false);
        enable(m_nextBtn, true);
        if (m_nextBtn) m_nextBtn->setY(kButtonY);
    }
}

// ---- stars ----------------------------------------------------------------------------

void GameWinUI::Flower(ge::Element* node) {
    if (m_starCount >= 3) return;
    ge::Element* star = node ? node->findDeep(ui::format("star%d", m_starCount)) : nullptr;
    // Advances before the null check, so a missing picture uses up its turn and the next call
    // moves on to the following star.
    ++m_starCount;
    if (!star) return;
    star->setVisible(true);
    AudioManager::GetInstance()->playSoundByTag(kStarSound);
    ge::RigLibrary::get().load(kSparkleFile);
    ge::Rig* sparkle = ge::Rig::create(kSparkle);
    if (!sparkle) return;
    sparkle->setPosition(65, 65);
    star->addChild(sparkle, 10);
    // The sparkle plays once and removes itself when done; otherwise it would stay attached to the
    // star.
    sparkle->setMovementHandler([](ge::Rig* rig, ge::MovementEvent event, const std::string&) {
        if (event == ge::MovementEvent::complete) rig->removeFromParent();
    });
    sparkle->playIndex(0, ge::RigLoop::once);
}

void GameWinUI::shake(ge::Element* node) {
    if (!node) return;
    constexpr double kStep = 0.05;
    // The targets are positions, not offsets, and the last is (0, 0), so this suits a node that
    // rests at its parent's origin.
    node->runAction(ge::sequence({ge::moveTo(kStep, {-20, 0}), ge::moveTo(kStep, {20, 0}),
                                  ge::moveTo(kStep, {-10, 0}), ge::moveTo(kStep, {10, 0}),
                                  ge::moveTo(kStep, {0, 0})}));
}

// ---- buttons and leaving --------------------------------------------------------------

void GameWinUI::gotoNext() {
    DataManager* data = DataManager::getInstance();
    data->setShowStart(true);  // the map opens the next level's start dialog
    data->setWinWond(1);
    // Capped at the last level: after winning 300 the current level stays 300.
    data->setCurrLevel(std::min(m_level + 1, kLastLevel));
    PlatformManager::GetInstance()->showInterstitial(0);
    onIn();
}

void GameWinUI::onTouchNextBtn() { gotoNext(); }

void GameWinUI::onTouchExitBtn() {
    DataManager* data = DataManager::getInstance();
    data->setShowStart(false);
    PlatformManager::GetInstance()->setIsPropGift(true);
    data->setWinWond(0);
    PlatformManager::GetInstance()->showInterstitial(0);
    onIn();
}

void GameWinUI::onTouchVideoBtn() {
    // Taps are ignored while a video is loading or its result is still awaited.
    if (m_videoState == 0 || m_videoPending) return;
    if (m_videoState != 2) m_videoState = 0;
    PlatformManager* platform = PlatformManager::GetInstance();
    if (!platform->canDoubleGoldVideo()) {
        gotoNextDelay(kNextAfterVideo);
        return;
    }
    m_videoPending = true;
    platform->showVideo(kVideoPlacement, [self = ge::Weak<GameWinUI>(this)](int, int result) {
        GameWinUI* w = self.get();
        // Once leaving has begun, a late result is dropped and pays nothing.
        if (!w || w->m_leaving) return;
        w->m_videoPending = false;
        if (result == kSuccess) {
            // Pays just the extra 100, because the build already credited the first; the label and
            // the note show the total of 200.
            DataManager::getInstance()->bonusGold(kFirstWinGold, kGoldSource);
            // Setting both values together keeps updateScore from counting the label up again.
            w->m_gold = w->m_showGold = 2 * kFirstWinGold;
            ui::setVisible(w->m_goldLabel, true);
            w->showGold(w->m_gold);
            PlatformManager::GetInstance()->showPropInfoUI({Prop_Info{kGoldPropType, 2 * kFirstWinGold}});
        }
        // Runs for a failed video too, so the player moves on either way.
        w->gotoNextDelay(kNextAfterVideo);
    });
}

void GameWinUI::gotoNextDelay(float seconds) {
    // Stops updateScore from changing the buttons during the wait; the score and gold counts carry
    // on.
    m_ready = false;
    scheduleOnce("GameWinUI.gotoNext", [this](float) { gotoNext(); }, seconds);
}

// The win screen leaves with its scene: the curtain switches to the map.
void GameWinUI::onIn() {
    m_ready = false;
    if (m_leaving) return;
    // Set before the callback is released, so later calls return early and the switch to the map
    // is not started twice.
    m_leaving = true;
    PlatformManager* platform = PlatformManager::GetInstance();
    if (platform->canDoubleGoldVideo()) platform->setDoubleGoldVideoNum(0);
    m_videoPending = false;
    platform->releaseVideoCallback();
    result_screen::leaveToMap(this);
}
