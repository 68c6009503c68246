/*
 * Shows one day's reward and offers a video that doubles it. The build step picks a video state
 * and may ask for a load; a 0.1 s tick then draws that state on the button. Watching leads through
 * onVideoResult, leaving through the exit button or the back key, and both end in initDailyReward
 * with give set, followed or preceded by onIn. These paths reuse m_day, so initDailyReward has to
 * be called for display before the player can act. m_given keeps the reward to one payout, and
 * m_asked tells whether the dialog is waiting for a video answer.
 */
#include "ui/rewards/double_video_ui.h"

#include "engine/ui/progress_bar.h"
#include "progress/data_manager.h"
#include "ui/dialogs/prop_info_ui.h"
#include "ui/ui_support.h"

DoubleVideoUI* DoubleVideoUI::create() {
    auto* dialog = ge::make<DoubleVideoUI>();
    dialog->build();
    return dialog;
}

// Day indexes count from 0 here and from 1 in DataManager, so index 0 asks for day 1.
std::vector<Prop_Info> DoubleVideoUI::dailyRewardOf(int dayIndex) {
    return DataManager::dailyRewardOf(dayIndex + 1);
}

void DoubleVideoUI::build() {
    setLocalZ(kZOrder);
    loadLayout(kLayout, FixUp::panelAware, true);
    ui::dimBelow(this, m_forbid);
    m_exitBtn = find("ExitBtn");
    // The exit button starts hidden and appears when a video is ready, when the load answers, when
    // no load can be asked for, or after kExitAfter at the latest.
    ui::setVisible(m_exitBtn, false);
    bindButton("ExitBtn", [this](ge::Widget* w) { onTouchExitBtn(w, ge::TouchPhase::ended); });
    ge::Element* videoBtn = find("VideoBtn");
    bindButton("VideoBtn", [this](ge::Widget* w) { onTouchWatchBtn(w, ge::TouchPhase::ended); });
    if (videoBtn) {
        m_loaded = videoBtn->findDeep("loaded");
        m_loading = videoBtn->findDeep("loading");
        m_bar = videoBtn->findDeep("loadinbar");
        DataManager::customAnimationPlay4(this, videoBtn->findDeep("videoTip"));
    }
    if (auto* bar = dynamic_cast<ge::ProgressBar*>(m_bar)) bar->setPercent(0);

    PlatformManager* host = PlatformManager::GetInstance();
    if (host->getIsVideo()) {
        m_videoState = kReady;
    } else if (host->hasVideoCallback()) {
        // Another video answer is pending, so no load can be asked for now: no video.
        m_videoState = 1;
        ui::setVisible(m_exitBtn, true);
    } else {
        m_videoState = kLoading;
        m_asked = true;
        // The answer may come after the dialog is gone, so the callback holds only a weak
        // reference.
        ge::Weak<DoubleVideoUI> self(this);
        host->loadVideo([self](int, int result) {
            if (DoubleVideoUI* dialog = self.get()) dialog->onLoadResult(result);
        });
    }
    schedule(
        "DoubleVideoUI.video", [this](float dt) { updateVideo(dt); }, 0.1f);
    // Draws the right state at once instead of leaving the layout's defaults up until the first
    // tick.
    updateVideo(0);
    onOut();
}

void DoubleVideoUI::onLoadResult(int result) {
    m_asked = false;
    m_videoState = result;
    ui::setVisible(m_exitBtn, true);
}

void DoubleVideoUI::updateVideo(float) {
    auto* bar = dynamic_cast<ge::ProgressBar*>(m_bar);
    if (m_videoState == kLoading) {
        ui::setVisible(m_loading, true);
        ui::setVisible(m_loaded, false);
        if (bar) {
            // The bar shows activity, not real progress: it gains one percent per tick, and after
            // about ten seconds at 100 it wraps to 0.
            float p = bar->percent() + 1;
            if (p > 100) p = 0;
            bar->setPercent(p);
        }
    } else if (m_videoState == kReady) {
        ui::setVisible(m_exitBtn, true);
        ui::setVisible(m_loading, false);
        ui::setVisible(m_loaded, true);
        if (bar) bar->setPercent(100);
    } else {
        ui::setVisible(m_loading, false);
        ui::setVisible(m_loaded, true);
        if (bar) bar->setPercent(0);
    }
}

// Starts the exit button's timer once the opening has finished, so a load that never answers
// cannot hold the player here.
void DoubleVideoUI::onOutCallback() {
    PopupWindow::onOutCallback();
    scheduleOnce(
        "DoubleVideoUI.exit", [this](float) { ui::setVisible(m_exitBtn, true); }, kExitAfter);
    if (m_layout && m_layout->hasAnimation("showAni")) m_layout->playAnimation("showAni");
}

// Slot i of `count` stands at x = 55 - 55 count + 110 i, centred on the panel's origin.
void DoubleVideoUI::initDailyReward(int dayIndex, bool doubled, bool give) {
    m_day = dayIndex;
    std::vector<Prop_Info> list = dailyRewardOf(dayIndex);
    const int count = static_cast<int>(list.size());
    ge::Element* panel = find("RewardPanel");
    for (int i = 0; panel && i < 3; ++i) {
        ge::Element* slot = panel->findDeep(ui::format("PropReward_%d", i));
        if (!slot) continue;
        if (i >= count) {
            slot->setVisible(false);
            continue;
        }
        slot->setVisible(true);
        // Two rewards stand at -55 and 55, three at -110, 0 and 110, and a single one at 0.
        slot->setX(55.0f - 55.0f * static_cast<float>(count) + 110.0f * static_cast<float>(i));
        ui::setPicture(slot, PropInfoUI::iconOf(list[static_cast<std::size_t>(i)].type));
        if (ge::Element* num = slot->findDeep("Num")) {
            num->setX(slot->size().w / 2);
            ui::setLabel(num, ui::format("%d", list[static_cast<std::size_t>(i)].count));
        }
    }
    // Calls for display stop here. A giving call goes on only the first time, so a video answer
    // and an exit cannot both pay out.
    if (!give || m_given) return;
    m_given = true;
    DataManager* data = DataManager::getInstance();
    // The loop works on references, so the doubled counts reach the popup below: for an item of 5,
    // bonusItem gets 5 and the popup shows 10.
    for (Prop_Info& item : list) {
        if (doubled) {
            data->bonusItem(item.type, item.count, 1);  // the second copy
            item.count *= 2;
        }
    }
    PlatformManager::GetInstance()->showPropInfoUI(list);
}

void DoubleVideoUI::onTouchWatchBtn(ge::Widget*, ge::TouchPhase phase) {
    if (phase != ge::TouchPhase::ended || !m_ready || m_closing) return;
    if (m_videoState == kLoading) return;
    // After a failed load the button acts as a retry, and the loading state makes further taps
    // return early until the answer comes.
    if (m_videoState != kReady) m_videoState = kLoading;
    m_asked = true;
    ge::Weak<DoubleVideoUI> self(this);
    PlatformManager::GetInstance()->showVideo(kPlacement, [self](int, int result) {
        if (DoubleVideoUI* dialog = self.get()) dialog->onVideoResult(result);
    });
}

void DoubleVideoUI::onVideoResult(int result) {
    // Cleared first, because onIn would otherwise release a callback that has already been
    // answered.
    m_asked = false;
    m_videoState = result;
    // Only result 2 doubles the reward; any other answer still gives the plain one, and the dialog
    // closes either way.
    initDailyReward(m_day, result == 2, true);
    onIn();
}

void DoubleVideoUI::onTouchExitBtn(ge::Widget*, ge::TouchPhase phase) {
    if (phase != ge::TouchPhase::ended || !m_ready || m_closing) return;
    // onIn sets m_closing, so another tap during the closing animation is turned away by the check
    // above.
    onIn();
    initDailyReward(m_day, false, true);
}

void DoubleVideoUI::onIn() {
    if (m_closing) return;
    m_closing = true;
    // Only an answer this dialog waits for is dropped; another window's stays.
    if (m_asked) PlatformManager::GetInstance()->releaseVideoCallback();
    m_asked = false;
    if (m_layout) m_layout->stopAnimation("showAni");
    PopupWindow::onIn();
}

// The back key works like the exit button, and only while that button is visible. It returns true
// even when nothing closes.
bool DoubleVideoUI::onBackKey() {
    if (m_ready && !m_closing && m_exitBtn && m_exitBtn->isVisible()) {
        onIn();
        initDailyReward(m_day, false, true);
    }
    return true;
}
