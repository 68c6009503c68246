/*
 * Runs the popup shown before a level. build() wires the layout's widgets and fills the per-slot
 * arrays, and a repeating redraw keeps the item panels in step with those arrays and with the
 * current video offer. A slot tap goes through propAction(), which unticks, ticks, asks for a
 * video, opens the shop or takes gold. start() spends a heart and the ticked items and records the
 * chosen level, while leave() returns gold instead. Both end in onIn(), which asks for the scene
 * change only when a level was recorded.
 */
#include "ui/level_start_dialog.h"

#include "app/cloud_load_ui.h"
#include "audio/audio_manager.h"
#include "engine/app/app.h"
#include "engine/rig/rig_library.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"
#include "ui/map_ui.h"
#include "ui/rewards/video_ui.h"
#include "ui/shop/heart_ui.h"
#include "ui/shop/shop_ui.h"
#include "ui/ui_support.h"

namespace {
constexpr int kTapSound = 33;
constexpr int kFirstItem = 3;  // slot k holds item k + 3
constexpr int kLevelScene = 7;
constexpr float kTipSeconds = 5.0f;
constexpr int kPreGameVideo = 10;  // video placement of the pre-level item offer
constexpr int kShopZ = 10;

// indexed("Star_", 2) gives "Star_2".
std::string indexed(const char* stem, int k) { return std::string(stem) + std::to_string(k); }

// Searches from the parent of `e` upwards, so `e` itself is not tested. The nearest map wins; a
// null element or one with no map above it gives null.
MapUI* mapAbove(ge::Element* e) {
    for (ge::Element* p = e ? e->parent() : nullptr; p; p = p->parent()) {
        if (auto* m = dynamic_cast<MapUI*>(p)) return m;
    }
    return nullptr;
}
}  // namespace

// ---- creation -------------------------------------------------------------------------

bool LevelStartDialog::build(int level, const char* nodeName, const char* layoutFile) {
    DataManager* data = DataManager::getInstance();
    data->setShowStart(false);
    data->setWinWond(0);
    data->setShow_Win(true);
    // Notes that the flag is already raised, so the first onEnter() does not raise it again and
    // onExit() knows it has one to lower.
    m_showWinHeld = true;

    m_level = level;
    setName(nodeName);
    setTag(kTag);
    loadLayout(layoutFile, FixUp::panelAware, true);

    m_startBtn = find("StartBtn");
    // The button carries the level in its tag. start() reads it back from there and falls back on
    // m_level only when the layout has no StartBtn.
    if (m_startBtn) m_startBtn->setTag(level);
    bindWidget(m_startBtn, [this](ge::Widget* w, ge::TouchPhase p) { onTouchStartBtn(w, p); });
    bindWidget(find("ExitBtn"), [this](ge::Widget* w, ge::TouchPhase p) { onTouchExitBtn(w, p); });
    m_videoBtn = find("VideoBtn");
    bindWidget(m_videoBtn, [this](ge::Widget* w, ge::TouchPhase p) { onTouchVideoBtn(w, p); });
    updateVideo();
    scheduleOnce("LevelStart.init_data", [this](float) { init_data(); }, kDataDelay);

    // Padded to three digits: level 7 is shown as 007.
    ui::setLabel(find("LevelNum"), ui::format("%.3d", level));
    const int stars = data->getLevelStar(level);
    for (int i = 0; i < 3; ++i) {
        // With 2 stars, Star_0 and Star_1 are bright and Star_2 is not.
        if (auto* star = dynamic_cast<ge::Widget*>(find(indexed("Star_", i)))) star->setBright(i < stars);
    }

    // The index in this list is the slot number, so its order must match the one in which onIn()
    // reads m_ticked: add-ten, lava, butterfly.
    const bool locks[kSlots] = {data->isLockAdd(), data->isLockLava(), data->isLockSprite()};
    auto prop = [this](ge::Widget* w, ge::TouchPhase p) { onTouchPropBtn(w, p); };
    for (int k = 0; k < kSlots; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        m_locked[i] = locks[k];
        // DataManager is asked by item number, not by slot: slot 1 reads the count of item 4.
        m_count[i] = data->getItem(k + kFirstItem);
        m_inStock[i] = m_count[i] >= 1;
        // m_ticked says what is drawn as chosen and spent by start(), m_toggled which way the next
        // tap goes, and m_paid whether gold is owed back. The first two change together throughout
        // this file.
        m_ticked[i] = m_toggled[i] = m_paid[i] = false;
        m_price[i] = kPrice;
        m_slotBtn[i] = find(indexed("unlockProp_", k));
        m_slotLock[i] = find(indexed("lockProp_", k));
        if (ge::Element* b = m_slotBtn[i]) {
            b->setTag(k);
            bindWidget(b, prop);
            // The panels lying in the button get its tag and handler too, so a tap that lands on
            // one of them still resolves to the same slot.
            for (const char* part : {"SelectPanel", "NumPanel", "BuyPanel"}) {
                ge::Element* e = b->childByName(part);
                if (!e) continue;
                e->setTag(k);
                bindWidget(e, prop);
            }
        }
        if (m_slotLock[i]) m_slotLock[i]->setTag(k);
    }
    m_videoPanel = find("VideoPanel");
    m_videoTimer = m_videoPanel ? m_videoPanel->findDeep("videoTimer") : nullptr;
    // The badge shares the slot handler. Its tag is set by updatePreGameItemInfo() to the offered
    // slot, so tapping it acts as a tap on that slot.
    bindWidget(m_videoPanel, prop);
    if (m_videoPanel) DataManager::customAnimationPlay4(this, m_videoPanel->findDeep("videoTip"));
    // Draws the slots at once instead of waiting for the first scheduled run; the slot and video
    // pointers must be filled by now.
    updatePreGameItemInfo(0);

    // Called after the layout is loaded and wired, so an override can look up its own widgets. As
    // build() runs outside the constructor, the derived version is the one reached.
    initMagicInfos();
    // Scale 1 belongs to a visible height of 1280; a height of 1920 gives 1.5 on both axes.
    setScale(ge::App::get().visibleSize().h / 1280.0f);
    onOut();
    return true;
}

// The cast rejects a missing element as well as one that is not a widget, so callers can pass the
// result of find() unchecked.
void LevelStartDialog::bindWidget(ge::Element* e, ge::Widget::TouchCallback handler) {
    auto* w = dynamic_cast<ge::Widget*>(e);
    if (!w) return;
    w->setTouchEnabled(true);
    w->setTouchCallback(std::move(handler));
}

ge::Widget* LevelStartDialog::slotButton(int k) const {
    return slotOk(k) ? dynamic_cast<ge::Widget*>(m_slotBtn[static_cast<std::size_t>(k)]) : nullptr;
}

// m_dataRead is set only after the read has returned, because onTouchStartBtn() takes it as leave
// to start.
void LevelStartDialog::init_data() {
    DataManager::getInstance()->Readm_propslist(m_level);
    m_dataRead = true;
}

// Keeps setShow_Win(true) and setShow_Win(false) paired. build() raised the flag for the first
// entry, so it is raised here only when the dialog enters again after an onExit().
void LevelStartDialog::onEnter() {
    PopupWindow::onEnter();
    if (!m_showWinHeld) {
        DataManager::getInstance()->setShow_Win(true);
        m_showWinHeld = true;
    }
    // The offer, its remaining time and the availability of a video come from outside the dialog,
    // so they are polled.
    schedule(kSlotKey, [this](float dt) { updatePreGameItemInfo(dt); }, kSlotInterval);
    scheduleUpdate();
}

void LevelStartDialog::onExit() {
    if (m_showWinHeld) {
        DataManager::getInstance()->setShow_Win(false);
        m_showWinHeld = false;
    }
    PopupWindow::onExit();
}

void LevelStartDialog::update(float) { updateVideo(); }

void LevelStartDialog::onOutCallback() {
    PopupWindow::onOutCallback();
    // The random index needs no check here, since tipItem() drops one that matches no slot.
    if (ui::canTipPreGameItem()) tipItem(DataManager::getInstance()->randomTipPreGameItemIndex());
}

// ---- items ----------------------------------------------------------------------------

void LevelStartDialog::showSlotPanels(int k, bool select, bool num, bool buy) {
    // `k` must be a valid slot: the callers either checked it with slotOk() or count it from 0 to
    // kSlots - 1. A slot without a button is skipped.
    ge::Element* b = m_slotBtn[static_cast<std::size_t>(k)];
    if (!b) return;
    ui::setVisible(b->childByName("SelectPanel"), select);
    ui::setVisible(b->childByName("NumPanel"), num);
    ui::setVisible(b->childByName("BuyPanel"), buy);
}

void LevelStartDialog::onTouchPropBtn(ge::Widget* sender, ge::TouchPhase phase) {
    if (phase == ge::TouchPhase::began) {
        AudioManager::GetInstance()->playSoundByTag(kTapSound, false);
        DataManager::BtnOff_Ani0(sender, 1);
        return;
    }
    // A press before m_ready still sounds and animates, but its release does nothing; neither does
    // a cancelled touch.
    if (phase != ge::TouchPhase::ended || !m_ready) return;
    // A slot tap hides the hint ahead of its timer.
    tipEnd(0);
    propAction(sender->tag());
}

// The order of the tests is the rule: a toggled slot is undone first, which makes the second tap
// an untick; then stock is preferred to a video, and a video to gold.
void LevelStartDialog::propAction(int k) {
    if (!slotOk(k) || m_locked[static_cast<std::size_t>(k)]) return;
    const std::size_t i = static_cast<std::size_t>(k);
    DataManager* data = DataManager::getInstance();
    ge::Element* b = m_slotBtn[i];
    ge::Element* select = b ? b->childByName("SelectPanel") : nullptr;
    if (m_toggled[i]) {
        m_toggled[i] = m_ticked[i] = false;
        ui::setVisible(select, false);
        // Only an item out of stock goes back to its price panel. Gold returns only if m_paid is
        // set, and clearing it keeps leave() from returning the same gold again.
        if (!m_inStock[i]) {
            ui::setVisible(b ? b->childByName("BuyPanel") : nullptr, true);
            if (m_paid[i]) {
                data->addGold(m_price[i]);
                m_paid[i] = false;
            }
        } else {
            ui::setVisible(b ? b->childByName("NumPanel") : nullptr, true);
        }
    } else if (m_inStock[i]) {
        // Nothing is deducted yet; the item is used up in start(), so unticking has nothing to
        // give back.
        m_toggled[i] = m_ticked[i] = true;
        showSlotPanels(k, true, false, false);
    } else if (ui::canPreGameItemVideo()) {
        // The offered type is taken now: by the time the video answers, the offer may
        // have moved on or expired.
        const int offered = data->GetPreGameItemIndex();
        PlatformManager::GetInstance()->showVideo(
            kPreGameVideo, [self = ge::Weak<LevelStartDialog>(this), offered](int, int result) {
                if (LevelStartDialog* dialog = self.get()) dialog->onPreGameVideoResult(result, offered);
            });
    } else if (!data->enoughGold(m_price[i])) {
        if (ge::Element* host = parent())
            host->addChild(ShopUI::createBuy(false), ui::zAbove(this, kShopZ));
    } else {
        // Gold is taken at the tick, not at the start. With 5000 gold the tick leaves 3000, and
        // unticking brings back 5000.
        data->useGold(m_price[i]);
        m_toggled[i] = m_ticked[i] = m_paid[i] = true;
        ui::setVisible(select, true);
        ui::setVisible(b ? b->childByName("BuyPanel") : nullptr, false);
    }
}

void LevelStartDialog::onPreGameVideoResult(int result, int type) {
    // Item 4 belongs to slot 1. A type outside 3..5 fails slotOk() and leads only to a redraw.
    const int k = type - kFirstItem;
    if (result == 2 && slotOk(k)) {
        DataManager* data = DataManager::getInstance();
        const std::size_t i = static_cast<std::size_t>(k);
        data->bonusItem(type, 1, 1);
        // Earned, not bought: the count includes it now and no gold comes back for it.
        m_toggled[i] = m_ticked[i] = m_inStock[i] = true;
        m_paid[i] = false;
        m_count[i] = data->getItem(type);
        // -2 is neither an item nor the -1 that asks for a new pick, so while it stands the redraw
        // hides the badge and draws no new offer.
        data->SetPreGameItemIndex(-2);
    }
    updatePreGameItemInfo(0);
}

// Redraws from the arrays alone: a locked slot shows just its lock, a ticked one SelectPanel, a
// stocked one its count and the rest their price. The offered slot drops its count or price panel
// while a video can be shown, leaving the place to the badge.
void LevelStartDialog::updatePreGameItemInfo(float) {
    DataManager* data = DataManager::getInstance();
    const bool video = ui::canPreGameItemVideo();
    for (int k = 0; k < kSlots; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        const int t = k + kFirstItem;
        // Read anew for each slot, because an earlier turn of the loop may have replaced -1 with a
        // pick.
        int o = data->GetPreGameItemIndex();
        ge::Element* b = m_slotBtn[i];
        if (m_locked[i]) {
            ui::setVisible(b, false);
            ui::setVisible(m_slotLock[i], true);
            continue;
        }
        ui::setVisible(m_slotLock[i], false);
        ui::setVisible(b, true);
        if (ge::Element* num = b ? b->childByName("NumPanel") : nullptr) {
            ui::setLabel(num->childByName("num"), ui::format("%d", m_count[i]));
        }
        if (m_inStock[i] || m_ticked[i]) {
            if (m_ticked[i]) {
                showSlotPanels(k, true, false, false);
            } else {
                showSlotPanels(k, false, !(t == o && video), false);
            }
        } else {
            // -1 means no offer has been picked. The first unlocked slot that is neither stocked
            // nor ticked makes the pick, so with everything in stock none is made.
            if (o == -1) {
                data->SetPreGameItemIndex(data->randomPreGameItemIndex());
                o = data->GetPreGameItemIndex();
            }
            showSlotPanels(k, false, false, !(t == o && video));
        }
    }

    // The video badge over the offered slot.
    const int o = data->GetPreGameItemIndex();
    // Offer 5 gives slot 2; -1 and -2 give negative slots, which hide the badge.
    const int slot = o - kFirstItem;
    auto* badge = dynamic_cast<ge::Widget*>(m_videoPanel);
    if (!video || !slotOk(slot)) {
        ui::setVisible(m_videoPanel, false);
        return;
    }
    const float left = data->getMPreGameItemTime();
    if (left > 0) {
        // 125.7 s is cut to 125 and shown as 02 minutes and 05 seconds; whole hours are dropped by
        // the % 60.
        const int whole = static_cast<int>(left);
        ui::setLabel(m_videoTimer, ui::format("%02d:,%02d", (whole / 60) % 60, whole % 60));
    }
    // Once the offered slot is ticked the badge is hidden and its touch switched off, so it takes
    // no taps meant for the slot.
    const bool offered = !m_ticked[static_cast<std::size_t>(slot)];
    ui::setVisible(m_videoPanel, offered);
    if (badge) {
        badge->setTouchEnabled(offered);
        badge->setTag(slot);
        if (ge::Element* b = m_slotBtn[static_cast<std::size_t>(slot)]) {
            // The offset is added to the button's own coordinates, so badge and button are taken
            // to share one coordinate space.
            badge->setPosition(b->x() + 8, b->y() - 43);
        }
    }
}

// ---- start, exit, video ---------------------------------------------------------------

void LevelStartDialog::onTouchStartBtn(ge::Widget* sender, ge::TouchPhase phase) {
    switch (phase) {
        case ge::TouchPhase::began:
            AudioManager::GetInstance()->playSoundByTag(kTapSound, false);
            DataManager::BtnOn_Ani0(sender, 1);
            break;
        case ge::TouchPhase::ended:
            DataManager::BtnOff_Ani0(sender, 1);
            // Clears actions still running on the button so that they do not mix with the
            // animation started next.
            sender->stopAllActions();
            DataManager::customAnimationPlay4(this, sender);
            if (m_ready && m_dataRead) start();
            break;
        case ge::TouchPhase::cancelled:
            DataManager::BtnOff_Ani0(sender, 1);
            break;
        case ge::TouchPhase::moved:
            break;
    }
}

// The heart check comes first, so without a heart nothing is spent and the dialog stays open.
// onIn() comes last because it reads the level and potion recorded just before it.
void LevelStartDialog::start() {
    DataManager* data = DataManager::getInstance();
    if (data->getLife() <= 0) {
        // No heart: the hearts window opens on the map and the level does not start.
        if (ge::Element* host = parent()) {
            // Looked up by name so that repeated taps do not stack hearts windows.
            if (!host->childByName(HeartUI::kName))
                host->addChild(HeartUI::CreateLife(false), ui::zAbove(this, 0));
        }
        return;
    }
    data->spendLifeForLevel();  // one heart; the first start also starts the refill clock
    data->setCurrLevel(m_level);
    for (int k = 0; k < kSlots; ++k) {
        if (!m_ticked[static_cast<std::size_t>(k)]) continue;
        const int t = k + kFirstItem;
        // A slot ticked with gold may have no item behind it yet, so buyItem() has to run before
        // useItem(); a stocked item skips this.
        if (data->getItem(t) < 1) {
            if (t == 4 && reportsLavaUseBeforePurchase()) data->useItem(4, 0);
            data->buyItem(t, 1);
        }
        data->useItem(t, 1);
        m_paid[static_cast<std::size_t>(k)] = false;  // spent: nothing to give back
    }
    m_chosenMagic = spendMagic();
    m_chosenLevel = m_startBtn ? m_startBtn->tag() : m_level;
    onIn();
}

void LevelStartDialog::onTouchExitBtn(ge::Widget* sender, ge::TouchPhase phase) {
    handleButton(this, sender, phase, [this](ge::Widget*) { leave(); });
}

// Leaving without playing: the items bought here give their gold back, and the map
// offers the booster gift once the dialog has gone.
void LevelStartDialog::leave() {
    // Raised before onIn(), whose closing callback asks ui::getIsPropGift() whether to open the
    // gift window.
    PlatformManager::GetInstance()->setIsPropGift(true);
    DataManager* data = DataManager::getInstance();
    for (int k = 0; k < kSlots; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        // Clearing m_paid makes a second call, say the back key after the exit button, return
        // nothing more.
        if (m_toggled[i] && m_paid[i]) {
            data->addGold(m_price[i]);
            m_paid[i] = false;
        }
    }
    onIn();
}

bool LevelStartDialog::onBackKey() {
    // Before m_ready the key does nothing, yet it is still reported as taken.
    if (m_ready) leave();
    return true;
}

void LevelStartDialog::onTouchVideoBtn(ge::Widget* sender, ge::TouchPhase phase) {
    switch (phase) {
        case ge::TouchPhase::began:
            sender->setScale(0.98f);
            AudioManager::GetInstance()->playSoundByTag(kTapSound, false);
            break;
        case ge::TouchPhase::ended:
            sender->setScale(1.0f);
            // The tag test allows one video window at a time; a button that is not bright still
            // animates but opens nothing.
            if (m_ready && sender->isBright() && !childByTag(VideoUI::kTag)) {
                addChild(VideoUI::create(), VideoUI::kZOrder, VideoUI::kTag);
            }
            break;
        case ge::TouchPhase::cancelled:
            sender->setScale(1.0f);
            break;
        case ge::TouchPhase::moved:
            break;
    }
}

void LevelStartDialog::updateVideo() {
    if (auto* w = dynamic_cast<ge::Widget*>(m_videoBtn)) w->setBright(ui::canShowVideo());
}

// ---- closing --------------------------------------------------------------------------

void LevelStartDialog::onIn() {
    // Stays 0 unless start() got past the heart check, so closing by the exit button or back key
    // changes no scene.
    if (m_chosenLevel > 0) {
        const bool addTen = m_ticked[0], lava = m_ticked[1], butterfly = m_ticked[2];
        // The map is found through the parents, so this must run while the dialog is still
        // attached. Without a map the curtain on the parent is used; with neither, the dialog just
        // closes.
        if (MapUI* map = mapAbove(this)) {
            map->loadScene(kLevelScene, m_chosenLevel, m_chosenMagic, addTen, lava, butterfly);
        } else if (CloudLoadUI* curtain = CloudLoadUI::onScreen(parent())) {
            curtain->loadScene(kLevelScene, m_chosenLevel, m_chosenMagic, addTen, lava, butterfly);
        }
    }
    PopupWindow::onIn();
}

void LevelStartDialog::onInCallback() {
    // A video still playing has nobody to answer to once the dialog is gone.
    PlatformManager::GetInstance()->releaseVideoCallback();
    // Done before the base callback, while the map can still be reached through the parents.
    if (ui::getIsPropGift()) {
        if (MapUI* map = mapAbove(this)) map->showPropGift();
    }
    PopupWindow::onInCallback();
}

// ---- the hint -------------------------------------------------------------------------

void LevelStartDialog::tipItem(int type) {
    const int k = type - kFirstItem;
    if (!slotOk(k)) return;
    // The rig is loaded and created for the first hint only, then kept and replayed.
    if (!m_hint) {
        ge::RigLibrary::get().load("Anis/UI_XSYD_Am/UI_XSYD_Am.ExportJson", "Anis/UI_XSYD_Am/UI_XSYD_Am0.plist",
                                   "Anis/UI_XSYD_Am/UI_XSYD_Am0.png");
        m_hint = ge::Rig::create("UI_XSYD_Am");
        m_hint->setScale(0.6f);
        addChild(m_hint, 10);
    }
    m_hint->playIndex(0);
    ge::Element* b = m_slotBtn[static_cast<std::size_t>(k)];
    if (ge::Element* num = b ? b->childByName("NumPanel") : nullptr) {
        // The count panel lies deeper in the tree than the hint, which is a child of the dialog,
        // so the panel's centre is converted through world coordinates. For a panel of 80 by 40
        // the starting point is (40, 20).
        const ge::Pt2 at = num->toWorld({num->size().w / 2, num->size().h / 2});
        const ge::Pt2 local = toLocal(at);
        m_hint->setPosition(local.x + 20, local.y + 30);
    }
    m_hint->setVisible(true);
    scheduleOnce("LevelStart.tipEnd", [this](float dt) { tipEnd(dt); }, kTipSeconds);
    PlatformManager::GetInstance()->setPreGameItemTipNum(0);
}

// Called by the timer and by slot taps, in either order. It only hides the rig, so a second call
// changes nothing.
void LevelStartDialog::tipEnd(float) {
    if (m_hint) m_hint->setVisible(false);
}
