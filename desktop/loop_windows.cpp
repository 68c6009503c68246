// The bot's loop: the windows that open over the map and the level by themselves (the
// daily sign-in, the online reward, the booster gift after leaving a level, the magic
// school's introduction) or that the bot opens (the hearts window when it has gold but
// no heart left, the online reward when it is due). The bot takes what is due and
// closes the rest, as a player would.

#include <algorithm>
#include <vector>

#include "app/popup_window.h"
#include "engine/app/app.h"
#include "engine/graph/stage.h"
#include "engine/input/input.h"
#include "engine/ui/widget.h"
#include "loop_driver.h"
#include "progress/data_manager.h"
#include "ui/dialogs/pay_message_ui.h"
#include "ui/dialogs/prop_info_ui.h"
#include "ui/dialogs/set_ui.h"
#include "ui/level_start_dialog.h"
#include "ui/map_ui.h"
#include "ui/rewards/get_props_ui.h"
#include "ui/rewards/online_ui.h"
#include "ui/shop/heart_ui.h"

namespace {

bool pressableWidget(const ge::Element* e) {
    auto* w = dynamic_cast<const ge::Widget*>(e);
    if (!w || !w->isTouchEnabled() || !w->isEnabled()) return false;
    return w->isVisibleOnScreen();
}

// Windows that are not the bot's to answer: the screens' own (the settings button, the
// level-start dialog and the result screens are handled as screens).
bool counts(const ge::Element* e) {
    auto* w = dynamic_cast<const PopupWindow*>(e);
    if (!w || !w->isVisible()) return false;
    return !dynamic_cast<const SetUI*>(w) && !dynamic_cast<const LevelStartDialog*>(w);
}

// The topmost counting window among `e`'s children (drawing order: z, then insertion).
ge::Element* topmostChild(const ge::Element* e) {
    std::vector<ge::Element*> children;
    for (const auto& c : e->children()) children.push_back(c.get());
    std::stable_sort(
        children.begin(), children.end(),
        [](const ge::Element* a, const ge::Element* b) { return a->localZ() < b->localZ(); });
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (counts(*it)) return *it;
    return nullptr;
}

// Cheapest per heart is the same for every offer: the bot buys the largest it can pay.
int bestHeartOffer(int gold) {
    for (int offer = 2; offer >= 0; --offer) {
        int cost = 0, hearts = 0;
        if (DataManager::heartOffer(offer, cost, hearts) && gold >= cost) return offer;
    }
    return -1;
}

}  // namespace

ge::Element* LoopDriver::windowOver(const ge::Element* screen) {
    // Notices on the stage (the reward note, the purchase message) come first: they go by
    // themselves, and the bot waits for them.
    if (ge::Stage* stage = ge::App::get().runningStage()) {
        if (ge::Element* notice = topmostChild(stage)) return notice;
    }
    return screen ? topmostChild(screen) : nullptr;
}

bool LoopDriver::drawnOver(const ge::Element* a, const ge::Element* b) {
    if (!a || !b || a->parent() != b->parent() || !a->parent()) return false;
    if (a->localZ() != b->localZ()) return a->localZ() > b->localZ();
    for (const auto& c : a->parent()->children()) {
        if (c.get() == a) return false;  // a comes first: b is drawn over it
        if (c.get() == b) return true;
    }
    return false;
}

bool LoopDriver::canBuyHeart() const {
    return bestHeartOffer(DataManager::getInstance()->getGold()) >= 0;
}

// The online reward is taken as soon as it is due, also when its window did not pop up
// by itself (it pops up once per step).
bool LoopDriver::tapOnlineReward(ge::Element* screen) {
    auto* map = dynamic_cast<MapUI*>(screen);
    DataManager* data = DataManager::getInstance();
    const int step = data->GetRewardItem();
    if (!map || step < 1 || step > 4 || data->getItemTime() > 0 || !tapReady()) return false;
    ge::Element* button = map->layoutRoot() ? map->layoutRoot()->findDeep("OnlineBtn") : nullptr;
    if (!pressableWidget(button)) return false;
    tap(static_cast<ge::Widget*>(button));
    return true;
}

void LoopDriver::onWindow(ge::Element* target) {
    auto* window = dynamic_cast<PopupWindow*>(target);
    if (!window || !window->isReady() || !window->layoutRoot() || !tapReady()) return;
    // Passing notices close themselves; the reward popup too.
    if (dynamic_cast<PropInfoUI*>(window) || dynamic_cast<PayMessageUI*>(window) ||
        dynamic_cast<GetPropsUI*>(window))
        return;
    DataManager* data = DataManager::getInstance();
    if (auto* online = dynamic_cast<OnLineUI*>(window)) {
        const int step = online->currentStep();
        ge::Widget* get = step >= 1 && step <= 4 ? online->getButton(step - 1) : nullptr;
        if (get && get->isBright() && pressableWidget(get) && data->getItemTime() <= 0) {
            tap(get);
            return;
        }
    } else if (auto* hearts = dynamic_cast<HeartUI*>(window)) {
        const int offer = data->getLife() <= 0 ? bestHeartOffer(data->getGold()) : -1;
        if (ge::Widget* buy = offer >= 0 ? hearts->offerButton(offer) : nullptr;
            pressableWidget(buy)) {
            tap(buy);
            return;
        }
    }
    // Everything else (and what was not due): the window's own close button.
    for (const char* name : {"ExitBtn", "KeepBtn", "YesBtn"}) {
        ge::Element* close = window->layoutRoot()->findDeep(name);
        if (pressableWidget(close)) {
            tap(static_cast<ge::Widget*>(close));
            return;
        }
    }
}
