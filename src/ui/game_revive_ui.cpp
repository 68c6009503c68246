/*
 * Offers to revive the level with a potion in stock, a video or a purchase, while a countdown
 * runs. build() shows the offer that fits, onTouchBuyBtn() carries it out, and update() declines
 * once the time is up. Accepting and declining both end in BuyProp(), which tells the level and
 * closes the window. A failed purchase is the one answer that leaves the offer open. m_closed
 * makes sure that only one outcome reaches the level.
 */
#include "ui/game_revive_ui.h"

#include <algorithm>

#include "engine/app/app.h"
#include "engine/ui/button.h"
#include "engine/ui/image_widget.h"
#include "game/game_ui.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"
#include "ui/ui_support.h"

namespace {
constexpr int kSuccess = 2;
constexpr int kLastPicture = 99;  // reviveNum(0..99) are shipped
constexpr const char* kInfoUse = "UI/ReviveUI/reviveUI(20).png";
constexpr const char* kInfoBuy = "UI/ReviveUI/reviveUI(19).png";
constexpr const char* kButtonUseOrBuy = "UI/ReviveUI/reviveUI(8).png";
constexpr const char* kButtonVideo = "UI/ReviveUI/reviveUI(21).png";

void setPicture(ge::Element* e, const std::string& picture, bool fitToPicture = false) {
    // Handles the two widget types the layout uses; null or any other type is left alone. A button
    // gets the same picture for all three of its states.
    if (auto* image = dynamic_cast<ge::ImageWidget*>(e)) {
        if (fitToPicture) image->setFitToPicture(true);
        image->setPicture(picture);
    } else if (auto* button = dynamic_cast<ge::Button*>(e)) {
        button->setPictures(picture, picture, picture);
    }
}

// A purchase answer that finds the window gone still gives what was paid for.
void creditBoughtPotions() {
    DataManager::getInstance()->bonusItem(GameReviveUI::kPotion, GameReviveUI::kBoughtPotions,
                                          GameReviveUI::kBoughtPotions);
}
}  // namespace

std::string GameReviveUI::numberPicture(int n) {
    // Clamped to the pictures there are: 120 potions show as 99, a negative number as 0.
    return ui::format("UI/ReviveUI/reviveNum(%d).png", std::clamp(n, 0, kLastPicture));
}

GameReviveUI* GameReviveUI::createBuy(int mode, int progress, int target, BubbleNum counts) {
    auto* window = ge::make<GameReviveUI>();
    window->build(mode, progress, target, counts);
    return window;
}

void GameReviveUI::build(int mode, int progress, int target, BubbleNum counts) {
    m_mode = mode;
    m_progress = progress;
    m_target = target;
    m_counts = counts;
    setName(kName);
    // Makes update() run every frame; close() takes it back.
    scheduleUpdate();
    loadLayout(layoutFor(kLayout, kLayoutMin), FixUp::panelAware, true);

    m_djs = find("Image_djs");
    m_djs0 = find("Image_djs_0");
    m_exitBtn = bindButton("ExitBtn", [this](ge::Widget*) { onTouchExitBtn(); });
    m_buyBtn = bindButton("BuyBtn", [this](ge::Widget*) { onTouchBuyBtn(); });
    m_numPanel = find("Num");
    m_times = m_numPanel ? m_numPanel->findDeep("Image_times") : nullptr;
    m_fiveTimes = m_numPanel ? m_numPanel->findDeep("Image_five_times") : nullptr;
    m_info = find("Info");
    ui::setVisible(m_times, false);
    ui::setVisible(m_fiveTimes, false);

    DataManager::customAnimationPlay4(this, m_buyBtn);
    // Needs the elements looked up above, so it has to come after them.
    updateReviveInfo();
    showDigit(m_num);
    // The visible width over the layout's: the layout was fitted to the screen's width
    // when it was loaded, so the window stands at its own size.
    const float layoutWidth = m_layout && m_layout->size().w > 0 ? m_layout->size().w : 720.0f;
    // The fallback of 720 serves a missing layout or one without width, and keeps the divisor
    // above zero.
    setScale(ge::App::get().visibleSize().w / layoutWidth);
}

void GameReviveUI::onEnter() {
    PopupWindow::onEnter();
    onOut();
}

void GameReviveUI::onExit() {
    // Leaving with the scene: a video still playing has nobody to answer to.
    if (m_videoPending) {
        m_videoPending = false;
        PlatformManager::GetInstance()->releaseVideoCallback();
    }
    PopupWindow::onExit();
}

void GameReviveUI::updateReviveInfo() {
    // The order is a potion in stock, then a video, then a purchase. onTouchBuyBtn() tests the
    // same conditions in the same order; a change to one must be made in the other, or the button
    // would do something else than it shows.
    const int potions = DataManager::getInstance()->getItem(kPotion);
    if (potions >= 1) {
        setPicture(m_times, numberPicture(potions));
        ui::setVisible(m_times, true);
        ui::setVisible(m_fiveTimes, false);
        setPicture(m_info, kInfoUse);
        setPicture(m_buyBtn, kButtonUseOrBuy);
    } else if (PlatformManager::GetInstance()->isReviveVideo()) {
        setPicture(m_fiveTimes, numberPicture(1), true);
        ui::setVisible(m_fiveTimes, true);
        ui::setVisible(m_times, false);
        setPicture(m_info, kInfoUse);
        setPicture(m_buyBtn, kButtonVideo);
    } else {
        setPicture(m_fiveTimes, numberPicture(kBoughtPotions), true);
        ui::setVisible(m_fiveTimes, true);
        ui::setVisible(m_times, false);
        setPicture(m_info, kInfoBuy);
        setPicture(m_buyBtn, kButtonUseOrBuy);
    }
}

void GameReviveUI::showDigit(int digit) {
    const std::string picture = numberPicture(digit);
    for (ge::Element* e : {m_djs, m_djs0}) {
        setPicture(e, picture);
        ui::setVisible(e, true);
    }
}

// The countdown: 5 during the first second, then 4, 3, 2 and 1; past five seconds an
// untouched offer is declined. A pending video or purchase pauses the window, so the
// clock stands still meanwhile.
void GameReviveUI::update(float dt) {
    if (m_closed) return;
    // Hidden again on each frame while a tap is being handled. When a failed purchase clears
    // m_pressed, showDigit() brings the digits back.
    if (m_pressed) {
        ui::setVisible(m_djs, false);
        ui::setVisible(m_djs0, false);
    }
    m_time += dt;
    if (m_time <= kCountdown) {
        // The whole seconds are cut off: 0.9 shows 5, 1.2 shows 4 and 4.7 shows 1. At exactly 5.0
        // the result would be 0, which max() lifts to 1.
        m_num = std::max(1, 5 - static_cast<int>(m_time));
        if (!m_pressed) showDigit(m_num);
    } else if (!m_pressed) {
        BuyProp(false);
    }
}

void GameReviveUI::onTouchBuyBtn() {
    if (m_closed) return;
    // Set first, so that the countdown can no longer decline an offer the player has accepted.
    m_pressed = true;
    DataManager::customAnimationPlay4(this, m_buyBtn);
    DataManager* data = DataManager::getInstance();
    PlatformManager* platform = PlatformManager::GetInstance();
    if (data->getItem(kPotion) >= 1) {
        BuyProp(true);
        return;
    }
    // Stops the clock until the answer; the callbacks resume the window before they act on the
    // result.
    pause();
    // The answer can come after the window has gone, so the callbacks hold it weakly and test it
    // before use.
    ge::Weak<GameReviveUI> self(this);
    if (platform->isReviveVideo()) {
        m_videoPending = true;
        platform->showVideo(kVideoPlacement, [self](int, int result) {
            GameReviveUI* w = self.get();
            if (!w || w->m_closed) return;
            // Cleared before BuyProp(), so that close() does not release the very callback that is
            // running.
            w->m_videoPending = false;
            w->resume();
            if (result == kSuccess) {
                // Booked first because BuyProp(true) takes one potion out of the stock: the
                // video's potion is spent on this revival.
                DataManager::getInstance()->bonusItem(kPotion, 1, 1);
                w->BuyProp(true);
            } else {
                w->BuyProp(false);
            }
        });
        return;
    }
    platform->pay(kProduct, [self](int, int result) {
        GameReviveUI* w = self.get();
        if (!w || w->m_closed) {
            // The level has already had its outcome or is gone, so the potions go into the stock
            // and no revival follows.
            if (result == kSuccess) creditBoughtPotions();
            return;
        }
        w->resume();
        // Lets the digits and the timeout work again if the purchase failed; m_time was not reset,
        // so the countdown goes on from where it stopped.
        w->m_pressed = false;
        if (result == kSuccess) {
            // The bought potions have to be in the stock before BuyProp(true) uses one of them;
            // the others remain.
            creditBoughtPotions();
            w->BuyProp(true);
        }
        // A failed purchase leaves the offer open; its countdown goes on.
    });
}

void GameReviveUI::onTouchExitBtn() {
    if (!m_closed) BuyProp(false);
}

GameUI* GameReviveUI::level() const {
    // Tries every ancestor, so the window need not be a direct child of the level. With no level
    // above it, BuyProp() skips the level's part and still closes.
    for (ge::Element* p = parent(); p; p = p->parent()) {
        if (auto* game = dynamic_cast<GameUI*>(p)) return game;
    }
    return nullptr;
}

void GameReviveUI::BuyProp(bool revive) {
    if (m_closed) return;
    ge::Shared<GameReviveUI> hold(this);  // the level may rearrange its children
    GameUI* game = level();
    if (revive) {
        DataManager::getInstance()->useItem(kPotion, 1);
        if (game) game->reviveGame();
    } else if (game) {
        game->cancle_revive(m_counts);
    }
    close();
}

void GameReviveUI::close() {
    // Set before anything else, so that later taps, frames and answers return at their first
    // check.
    m_closed = true;
    unscheduleUpdate();
    // The window may still be paused for a video or purchase, and a paused window could not run
    // its closing animation.
    resume();
    // Closed while the video was still playing: its callback is released, since the outcome is
    // already settled.
    if (m_videoPending) {
        m_videoPending = false;
        PlatformManager::GetInstance()->releaseVideoCallback();
    }
    onIn();
}
