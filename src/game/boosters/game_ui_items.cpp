// GameUI: the level screen's side of the boosters, the unlock shows and the pre-level
// items and magics. Each function keeps the name the rest of the level calls it by and
// hands over to the class that holds the rules (src/game/boosters/).

#include "board/bubble.h"
#include "board/bubble_codes.h"
#include "game/boosters/added_bubbles.h"
#include "game/boosters/boosters.h"
#include "game/boosters/butterfly_elf.h"
#include "game/boosters/fire_rain.h"
#include "game/boosters/game_bottom_ui.h"
#include "game/boosters/item_shows.h"
#include "game/boosters/unlock_show.h"
#include "game/game_ui.h"

// ---- the parts --------------------------------------------------------------------

GameBottomUI* GameUI::bottomBar() const {
    // The downcast is not checked at run time, so m_bottomBar must hold a GameBottomUI or nothing.
    // An empty handle gives null, and the forwarding functions below test for that before they
    // call. The same rule holds for the five accessors after this one.
    return static_cast<GameBottomUI*>(m_bottomBar.get());
}
Boosters* GameUI::boosters() const {
    return static_cast<Boosters*>(m_boosters.get());
}
FireRain* GameUI::fireRain() const {
    return static_cast<FireRain*>(m_fireRain.get());
}
AddedBubbles* GameUI::addedBubbles() const {
    return static_cast<AddedBubbles*>(m_addedBubbles.get());
}
ItemShows* GameUI::itemShows() const {
    return static_cast<ItemShows*>(m_itemShows.get());
}
ButterflyElf* GameUI::butterflyElf() const {
    return static_cast<ButterflyElf*>(m_butterfly.get());
}

// Fills the handles that the accessors above cast. Until it has run, the functions below take
// their null paths: check_noMoneyUseItem answers true, for example, and Cohesion_ball goes
// straight to startGameBefore.
void GameUI::init_Item_ui() {
    GameBottomUI* bar = GameBottomUI::create();
    m_bottomBar = bar;
    // Without m_bottomUI the bar gets no parent here, yet m_bottomBar still refers to it and its
    // buttons are wired all the same.
    if (m_bottomUI) m_bottomUI->addChild(bar);
    for (int i = 0; i < GameBottomUI::kButtons; ++i) {
        bar->updatePropBtn(i);
        // A layout may lack a button, in which case button(i) is null and that index simply gets
        // no callback.
        if (ge::Button* button = bar->button(i)) {
            // The callback keeps a bare pointer to the level, so a button must not deliver touches
            // after the level is gone.
            button->setTouchCallback(
                [this](ge::Widget* sender, ge::TouchPhase phase) { Buy_Item(sender, phase); });
        }
    }
    // The rules of the boosters and items, as children so that their chains end with
    // the level.
    auto part = [this](ge::Element* node, ge::Shared<ge::Element>& handle) {
        // The handle is stored before the node joins the tree, so the accessor already finds the
        // part while it is being added. Each handle must be paired with the class its accessor
        // casts to, because the handle type itself does not tell them apart.
        handle = node;
        addChild(node);
    };
    part(Boosters::create(this), m_boosters);
    part(FireRain::create(this), m_fireRain);
    part(AddedBubbles::create(this), m_addedBubbles);
    part(ItemShows::create(this), m_itemShows);
    part(ButterflyElf::create(this), m_butterfly);
}

// ---- boosters -----------------------------------------------------------------------

void GameUI::Buy_Item(ge::Element* button, ge::TouchPhase phase) {
    if (Boosters* b = boosters()) b->Buy_Item(button, phase);
}

void GameUI::Buy_GameUI_item(int index, bool afterPurchase) {
    if (Boosters* b = boosters()) b->Buy_GameUI_item(index, afterPurchase);
}

void GameUI::use_rainbow() {
    // The type is written after the call, so m_item_type ends as RAINBOW whatever the call left in
    // it, and also when there is no Boosters node. use_fire and use_magic keep the same order.
    Use_item_ball(RAINBOW);
    m_item_type = RAINBOW;
}

void GameUI::use_fire() {
    Use_item_ball(FIREBALL);
    m_item_type = FIREBALL;
}

void GameUI::use_magic() {
    Use_item_ball(MAGIC);
    m_item_type = MAGIC;
}

void GameUI::Use_item_ball(int type) {
    if (Boosters* b = boosters()) b->Use_item_ball(type);
}

void GameUI::back_use_item_ball() {
    if (Boosters* b = boosters()) b->back_use_item_ball();
}

void GameUI::Item_Buy_action(int index) {
    if (Boosters* b = boosters()) b->Item_Buy_action(index);
}

bool GameUI::check_noMoneyUseItem() {
    Boosters* b = boosters();
    // Without a Boosters node the answer is true; otherwise the node decides.
    return !b || b->check_noMoneyUseItem();
}

void GameUI::show_windows_buy_Gold() {
    if (Boosters* b = boosters()) b->show_windows_buy_Gold();
}

void GameUI::spendShotItem() {
    if (Boosters* b = boosters()) b->spendShotItem();
}

void GameUI::showShotItemTip() {
    if (Boosters* b = boosters()) b->showShotItemTip();
}

void GameUI::tipItem(int index) {
    if (GameBottomUI* bar = bottomBar()) bar->tipItem(index);
}

void GameUI::Item_scale(ge::Element* button) {
    if (GameBottomUI* bar = bottomBar()) bar->Item_scale(button);
}

void GameUI::Stop_item_action(ge::Element* button) {
    if (GameBottomUI* bar = bottomBar()) bar->Stop_item_action(button);
}

void GameUI::Stop_AllItems_action() {
    if (GameBottomUI* bar = bottomBar()) bar->stopAllPropsAction();
}

// ---- unlock shows -------------------------------------------------------------------

void GameUI::Check_has_guide() {
    trace("Check_has_guide");
    // The unlock functions are static and get the level as an argument, so unlike the boosters
    // they have no node that could be absent and need no null test.
    UnlockShow::Check_has_guide(*this);
}

void GameUI::Item_unlock(int code) {
    UnlockShow::Item_unlock(*this, code);
}

void GameUI::Item_unlock_Arm(int code) {
    UnlockShow::Item_unlock_Arm(*this, code);
}

void GameUI::YD_item_use(ge::Element* node) {
    UnlockShow::YD_item_use(*this, node);
}

// ---- pre-level items and magics -----------------------------------------------------

void GameUI::use_lave() {
    if (ItemShows* shows = itemShows()) shows->use_lave();
}

bool GameUI::use_Sparksrain() {
    FireRain* rain = fireRain();
    // The null test short-circuits: with no FireRain node nothing is called and the caller gets
    // false. use_addtenball follows the same pattern.
    return rain && rain->use_Sparksrain();
}

bool GameUI::use_addtenball() {
    AddedBubbles* added = addedBubbles();
    return added && added->use_addtenball();
}

void GameUI::Cohesion_ball() {
    trace("Cohesion_ball");
    if (ItemShows* shows = itemShows()) {
        shows->Cohesion_ball();
    } else {
        // The gathering normally leads to startGameBefore at the end of its chain. Without
        // ItemShows there is no chain, so play is started directly; otherwise the start order
        // would stop here.
        startGameBefore();
    }
}

void GameUI::End_all_other_item(ge::Element* node) {
    if (ItemShows* shows = itemShows()) {
        shows->End_all_other_item(node);
    } else {
        // The same call that ItemShows::End_all_other_item makes, so both branches end in the same
        // place.
        startGameBefore();
    }
}

void GameUI::Start_ButterflyElf() {
    if (ButterflyElf* elf = butterflyElf()) {
        elf->Start_ButterflyElf();
    } else {
        // With no elf to run, touch is switched on at once, so that the level does not wait for a
        // visit that cannot come.
        m_touch_on = true;
    }
}

void GameUI::butterflyAfterShot() {
    if (ButterflyElf* elf = butterflyElf()) elf->returnVisit();
}

void GameUI::add_ball(int count, ge::Pt2 from) {
    if (AddedBubbles* added = addedBubbles()) added->add_ball(count, from);
}
