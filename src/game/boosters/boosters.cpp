// Boosters: loading, switching, taking back, spending and buying the ball boosters.

#include "game/boosters/boosters.h"

#include "audio/audio_manager.h"
#include "board/algorithm.h"
#include "board/bubble.h"
#include "engine/motion/action.h"
#include "game/boosters/game_bottom_ui.h"
#include "game/game_ui.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"
#include "ui/buy_prop_ui.h"

namespace {
constexpr int kTapSound = 33;
constexpr int kLoadSound = 39;
constexpr int kVideoWatched = 2;
/// The video offer was used up (until the next day's draw).
constexpr int kOfferUsed = -2;
/// z-order of the shooter queue's bubbles on the level screen.
constexpr int kQueueZ = 3;

void playSound(int tag) {
    AudioManager::GetInstance()->playSoundByTag(tag, false);
}

// kCount is 3, so 0, 1 and 2 pass. The check protects the kPrice lookup and keeps a bad button tag
// away from the stock calls.
bool validIndex(int index) {
    return index >= 0 && index < Boosters::kCount;
}
}  // namespace

Boosters::Boosters(GameUI* level) : m_level(level) {
    setName(kName);
}

Boosters* Boosters::create(GameUI* level) {
    return ge::make<Boosters>(level);
}

bool Boosters::videoOffered() {
    return PlatformManager::GetInstance()->canInGameItemVideo();
}

int Boosters::price(int index) {
    return validIndex(index) ? kPrice[index] : 0;
}

// Callers test the result for null before touching the bar, so loading and spending work without
// one.
GameBottomUI* Boosters::bar() const {
    return m_level->bottomBar();
}

// ---- taps ---------------------------------------------------------------------------

void Boosters::Buy_Item(ge::Element* button, ge::TouchPhase phase) {
    GameUI& ui = *m_level;
    if (!button || !ui.m_touch_on || ui.m_shooting || ui.m_adding_ball) return;
    switch (phase) {
        case ge::TouchPhase::began:
            DataManager::BtnOn_Ani1(button, 1);
            break;
        case ge::TouchPhase::ended:
            DataManager::BtnOff_Ani0(button, 1);
            playSound(kTapSound);
            // The button's tag serves as the booster index. Passing false marks a real tap, so a
            // second tap on the loaded booster takes it back.
            Buy_GameUI_item(button->tag(), false);
            break;
        case ge::TouchPhase::cancelled:
            DataManager::BtnOff_Ani0(button, 1);
            break;
        case ge::TouchPhase::moved:
            break;
    }
}

void Boosters::Buy_GameUI_item(int index, bool afterPurchase) {
    GameUI& ui = *m_level;
    DataManager* data = DataManager::getInstance();
    // The range test comes first, so the lock lookup is not reached with an index outside 0..2.
    if (!validIndex(index) || data->getItemIsLockByTag(index)) return;
    if (ui.m_no_shoot) return;
    // The purchase window takes a 1-based booster number (index 0 becomes 1). It is set before the
    // branches because show_windows_buy_Gold reads it on two of the paths below.
    ui.m_buy_index = index + 1;
    const int type = index + RAINBOW;

    if (ui.m_item_loaded) {
        if (ui.m_item_type == type) {
            // After a purchase the loaded bubble stays where it is; without this test, buying more
            // of the loaded booster would unload it.
            if (!afterPurchase) back_use_item_ball();
            return;
        }
        // Swapping needs stock of the new booster. The old one costs nothing, since stock is spent
        // in spendShotItem and not at loading.
        if (data->getItemNumByTag(index) > 0 && !ui.m_shoot_vt.empty()) {
            // The loaded bubble becomes this booster in place; queue and count stay.
            ui.m_shoot_vt.front()->change_type(type);
            playSound(kLoadSound);
            if (GameBottomUI* b = bar()) {
                // The pulses of all buttons end first, so that just the newly chosen one beats.
                b->stopAllPropsAction();
                b->Item_scale(b->button(index));
            }
            ui.m_item_type = type;
            ui.change_halo(nullptr);
            return;
        }
        show_windows_buy_Gold();
        return;
    }
    if (data->getItem(index) > 0) {
        Use_item_ball(type);
        // Use_item_ball sets m_item_loaded but not m_item_type, so its caller records the type.
        // Without it the next tap on this button would not be recognised as a take-back.
        ui.m_item_type = type;
        return;
    }
    // The video is offered for one booster at a time; an empty booster that does not hold the
    // offer goes on to the purchase window.
    if (index == data->GetInGameItemIndex() && videoOffered()) {
        requestVideo(index);
        return;
    }
    show_windows_buy_Gold();
}

// ---- loading and taking back --------------------------------------------------------

void Boosters::Use_item_ball(int type) {
    GameUI& ui = *m_level;
    playSound(kLoadSound);
    if (GameBottomUI* b = bar()) b->Item_scale(type);
    ui.m_item_loaded = true;

    ge::Shared<Bubble> ball = Bubble::create(BallData(type, 0, 0, 0));
    if (ui.m_levelData.mode == MODE_WHEEL) ball->m_wheel_flight = true;
    // This second reference keeps the bubble alive after back_use_item_ball has dropped it from
    // the queue and the screen.
    m_made.push_back(ball);
    ui.m_shoot_vt.insert(ui.m_shoot_vt.begin(), ball);
    ball->setPosition(ui.launcherPoint());
    ui.addChild(ball, kQueueZ);
    GameUI* level = m_level;
    // The halo update runs as an action of the level, which is also the object the lambda points
    // to, so it does not depend on this node.
    ui.runAction(ge::call([level] { level->change_halo(nullptr); }));

    // The waiting bubbles move back one place.
    const std::size_t n = ui.m_shoot_vt.size();
    // n already counts the booster at index 0, so index 1 is the former front. With three places
    // shown and n = 4, the old front goes to slot 1, the next to slot 2 and the last is hidden.
    // With two places, the second one is slot 3.
    if (ui.m_pre_three) {
        if (n >= 2) ui.ball_change(1, 1);
        if (n >= 3) ui.ball_change(2, 2);
        if (n >= 4) ui.m_shoot_vt[3]->setVisible(false);
    } else {
        if (n >= 2) ui.ball_change(1, 3);
        if (n >= 3) ui.m_shoot_vt[2]->setVisible(false);
    }
    // The booster is an extra shot: with 20 shots left, loading one makes it 21.
    ui.m_levelData.shots += 1;
    ui.Change_shoot_num(ui.m_levelData.shots);
}

void Boosters::back_use_item_ball() {
    GameUI& ui = *m_level;
    // The type of the front bubble decides here, not m_item_loaded, so an ordinary bubble is not
    // removed by mistake.
    if (ui.m_shoot_vt.empty() || !Algorithm::Check_is_shoot_item(ui.m_shoot_vt.front()->m_type))
        return;
    // -1 equals no booster type, so the next tap is not taken for a repeat of this one.
    ui.m_item_type = -1;
    if (GameBottomUI* b = bar()) b->stopAllPropsAction();
    ui.m_item_loaded = false;

    // The waiting bubbles move up one place, the next one coming in from nothing.
    const std::size_t n = ui.m_shoot_vt.size();
    auto enter = [&ui](std::size_t index, int slot) {
        Bubble* bubble = ui.m_shoot_vt[index];
        // A bubble deep in the queue may not be on the screen yet, so it gets its parent here
        // before it is shown and moved.
        if (!bubble->parent()) ui.addChild(bubble, kQueueZ);
        bubble->setVisible(true);
        bubble->setPosition(ui.slotPosition(slot));
        bubble->setScale(0);
        ui.ball_change(static_cast<int>(index), slot);
    };
    // Indices still count the booster at 0, which is why the moves come before the erase below.
    // With n = 4, index 3 enters at slot 2 and has index 2 once the booster is gone.
    if (ui.m_pre_three) {
        if (n >= 2) ui.ball_change(1, 0);
        if (n >= 3) ui.ball_change(2, 1);
        if (n >= 4) enter(3, 2);
    } else {
        if (n >= 2) ui.ball_change(1, 0);
        if (n >= 3) enter(2, 3);
    }
    // The local reference keeps the bubble valid while it leaves both its parent and the queue.
    ge::Shared<Bubble> booster = ui.m_shoot_vt.front();
    booster->removeFromParent();
    ui.m_shoot_vt.erase(ui.m_shoot_vt.begin());
    ui.update_shoot_num();
}

// The bar is refreshed last, so the buttons show the stock as it stands after the purchase has
// been acted on.
void Boosters::Item_Buy_action(int index) {
    Buy_GameUI_item(index, true);
    if (GameBottomUI* b = bar()) b->updateAllProps();
}

// ---- paying -------------------------------------------------------------------------

bool Boosters::canUseFront() const {
    const GameUI& ui = *m_level;
    // An empty queue counts as usable, which also lets check_noMoneyUseItem read the front without
    // testing again.
    return ui.m_shoot_vt.empty() || Algorithm::check_noMoneyUseItem(ui.m_shoot_vt.front()->m_type);
}

bool Boosters::check_noMoneyUseItem() {
    if (canUseFront()) return true;
    GameUI& ui = *m_level;
    // Turns the bubble type into the window's 1-based number: type 8 gives 8 - 6 + 1 = 3.
    ui.m_buy_index = ui.m_shoot_vt.front()->m_type - RAINBOW + 1;
    show_windows_buy_Gold();
    return false;
}

void Boosters::show_windows_buy_Gold() {
    GameUI& ui = *m_level;
    if (ui.childByName(BuyPropUI::kName)) return;
    ui.addChild(BuyPropUI::createBuy(ui.m_buy_index), kBuyWindowZ);
}

// Must run while the shot bubble is still the front of the queue, because the booster is read from
// there. Stock is spent before the bar is refreshed so that the new number shows.
void Boosters::spendShotItem() {
    GameUI& ui = *m_level;
    if (ui.m_shoot_vt.empty()) return;
    const int type = ui.m_shoot_vt.front()->m_type;
    if (!Algorithm::Check_is_shoot_item(type)) return;
    const int index = type - RAINBOW;
    DataManager* data = DataManager::getInstance();
    // The test keeps the stock from going below zero when a booster is shot with none left.
    if (data->getItem(index) > 0) data->useItem(index, 1);
    if (GameBottomUI* b = bar()) {
        b->updateAllProps();
        b->Stop_item_action(b->button(index));
    }
}

void Boosters::showShotItemTip() {
    if (GameBottomUI* b = bar()) b->tipItem(DataManager::getInstance()->randomTipInGameItemIndex());
}

// ---- the video offer ----------------------------------------------------------------

// The booster is remembered when the video is asked for: the offer may have moved on,
// run out or been used by the time the answer comes, and the level may have changed.
void Boosters::requestVideo(int index) {
    m_video_index = index;
    // The weak handle lets the callback find out whether this node still exists. If it does not,
    // the answer is handled without reading any member.
    ge::Weak<Boosters> self(this);
    PlatformManager::GetInstance()->showVideo(kVideoPlacement, [self, index](int, int result) {
        if (Boosters* boosters = self.get()) {
            boosters->onVideoResult(index, result);
        } else if (result == kVideoWatched) {
            DataManager* data = DataManager::getInstance();
            data->bonusItem(index, 1, 1);
            data->SetInGameItemIndex(kOfferUsed);
        }
    });
}

void Boosters::onVideoResult(int index, int result) {
    // Just the answer to the latest request counts. Clearing the index before looking at the
    // result also drops a repeated answer and ends a request whose video was not watched.
    if (index != m_video_index) return;
    m_video_index = -1;
    if (result != kVideoWatched || !validIndex(index)) return;
    DataManager* data = DataManager::getInstance();
    // The booster goes into stock before the level is looked at, so it is kept even when it cannot
    // be loaded now.
    data->bonusItem(index, 1, 1);
    GameUI& ui = *m_level;
    const bool frontIsBooster =
        !ui.m_shoot_vt.empty() && Algorithm::Check_is_shoot_item(ui.m_shoot_vt.front()->m_type);
    // Loading happens only in a running level with its target open, no shot in flight and an
    // ordinary bubble in front. Otherwise the player finds the booster in stock.
    if (ui.m_playing && !ui.m_target_done && !ui.m_shooting && !ui.m_item_loaded &&
        !frontIsBooster && !ui.m_shoot_vt.empty()) {
        Use_item_ball(index + RAINBOW);
        ui.m_item_type = index + RAINBOW;
    }
    // The offer is closed before the bar refreshes. GameBottomUI::updatePropBtn moves an open
    // offer away from a booster in stock, and would draw a new one if it still stood on this
    // index.
    data->SetInGameItemIndex(kOfferUsed);
    if (GameBottomUI* b = bar()) b->updateAllProps();
}
