/*
 * Lets the player start, watch and hurry a brew. build wires the buttons and shows a brew already
 * running; onEnter then starts a refresh that asks DataManager whether the brew is over and
 * redraws stock, time and bar. DataManager holds the stock, bubbles, gold and the brew itself,
 * while m_endTime and m_brewTime are only copies. A tap passes through pressLook before its action
 * runs. updateSpeedUpMoney places and shows the making panel, and updateMagic hides it once no
 * brew runs.
 */
#include "ui/school/magic_school.h"

#include "engine/app/app.h"
#include "engine/ui/button.h"
#include "engine/ui/progress_bar.h"
#include "progress/data_manager.h"
#include "ui/map_ui.h"
#include "ui/school/magic_explain.h"
#include "ui/shop/shop_ui.h"
#include "ui/ui_support.h"

namespace {
constexpr const char* kRefreshKey = "MagicSchool.updateMagic";
constexpr float kRefreshSeconds = 0.1f;
constexpr float kWobbleDelay = 1.0f;
constexpr int kIntroLevel = 35;
const ge::Rgb8 kWhite{255, 255, 255};
const ge::Rgb8 kRed{255, 70, 70};
}  // namespace

MagicSchool* MagicSchool::create() {
    auto* school = ge::make<MagicSchool>();
    school->build();
    return school;
}

void MagicSchool::build() {
    setName(kName);
    DataManager* data = DataManager::getInstance();
    // Settles a brew that ended while the school was closed, before isBrewing is asked below.
    data->checkBrew();
    // The scale follows the visible height: 960 gives 0.75, 1280 gives 1.
    setScale(ge::App::get().visibleSize().h / 1280.0f);
    loadLayout(layoutFor(kLayout, kLayoutMin), FixUp::panelAware, true);
    ui::dimBelow(this, m_forbid);
    data->setShow_Win(true);
    m_showWinHeld = true;

    ge::Element* info = find("InfoPanel");
    ui::bindTap(info ? info->findDeep("ExitBtn") : nullptr,
                [this](ge::Widget* w, ge::TouchPhase p) { onTouchExitBtn(w, p); });
    for (int k = 0; k < kPotions; ++k) {
        ge::Element* row = item(k);
        if (!row) continue;
        if (auto* make = dynamic_cast<ge::Button*>(row->findDeep("makeBtn"))) {
            // Saved before redrawStock first replaces the picture, so a potion out of stock with
            // enough bubbles can get the layout's own look back.
            m_makePicture[static_cast<std::size_t>(k)] = make->normalPicture();
            // The tag carries the potion number to the shared handler, which receives only the
            // sender.
            make->setTag(k);
            ui::bindTap(make, [this](ge::Widget* w, ge::TouchPhase p) { onTouchMakeBtn(w, p); });
        }
        if (ge::Element* more = row->findDeep("Info")) {
            more->setTag(k);
            ui::bindTap(more, [this](ge::Widget* w, ge::TouchPhase p) { onTouchInfoBtn(w, p); });
        }
    }
    m_making = info ? info->findDeep("MakingPanel") : nullptr;
    m_fastBtn = ui::bindTap(m_making ? m_making->findDeep("Fast_win") : nullptr,
                            [this](ge::Widget* w, ge::TouchPhase p) { onTouchFastBtn(w, p); });
    ui::setVisible(m_making, false);

    readBrew();
    // updateMagic fills in the time and hides the panel but does not show it, so a brew that is
    // already running has to be shown here.
    if (data->isBrewing()) updateSpeedUpMoney();
    redrawCounters();
    updateMagic(0);
}

// Gives null when the layout lacks the panel or the row; callers skip such a row.
ge::Element* MagicSchool::item(int potion) const {
    ge::Element* info = find("InfoPanel");
    return info ? info->findDeep(ui::format("Item_%d", potion)) : nullptr;
}

ge::Widget* MagicSchool::makeButton(int potion) const {
    ge::Element* row = item(potion);
    return row ? dynamic_cast<ge::Widget*>(row->findDeep("makeBtn")) : nullptr;
}

ge::Widget* MagicSchool::infoButton(int potion) const {
    ge::Element* row = item(potion);
    return row ? dynamic_cast<ge::Widget*>(row->findDeep("Info")) : nullptr;
}

MapUI* MagicSchool::map() const {
    return dynamic_cast<MapUI*>(parent());
}

// Without a brew the old copies stay as they are. The length belongs to the potion being brewed,
// and updateMagic uses it as the full length of the bar.
void MagicSchool::readBrew() {
    DataManager* data = DataManager::getInstance();
    if (!data->isBrewing()) return;
    m_endTime = static_cast<float>(data->brewEndTime());
    m_brewTime = static_cast<float>(DataManager::potionBrewSeconds(data->getItemMagic()));
}

void MagicSchool::onEnter() {
    PopupWindow::onEnter();
    // build has already raised Show_Win, so this acts only when the school is entered again after
    // an exit.
    if (!m_showWinHeld) {
        DataManager::getInstance()->setShow_Win(true);
        m_showWinHeld = true;
    }
    schedule(
        kRefreshKey, [this](float dt) { updateMagic(dt); }, kRefreshSeconds);
    scheduleOnce(
        "MagicSchool.wobble",
        [this](float) {
            for (int k = 0; k < kPotions; ++k)
                DataManager::customAnimationPlay4(this, makeButton(k));
            DataManager::customAnimationPlay4(this, m_fastBtn);
        },
        kWobbleDelay);
    onOut();
}

// Leaving right after level 35 was unlocked introduces the school once; the map then
// offers the level.
void MagicSchool::onExit() {
    DataManager* data = DataManager::getInstance();
    if (m_showWinHeld) {
        m_showWinHeld = false;
        data->setShow_Win(false);
    }
    unschedule(kRefreshKey);
    // The map is found through the parent, so it is fetched before the base class's exit and used
    // after it.
    MapUI* m = map();
    PopupWindow::onExit();
    if (data->getLevelLock() == kIntroLevel && !data->isShowMagic()) {
        // Set before the map is called and also when there is no map, so a later exit does not
        // offer the level again.
        data->setShowMagic(true);
        if (m) m->showBaoLevel();
    }
}

// ---- drawing --------------------------------------------------------------------------

void MagicSchool::redrawStock() {
    DataManager* data = DataManager::getInstance();
    for (int k = 0; k < kPotions; ++k) {
        ge::Element* row = item(k);
        if (!row) continue;
        const int stock = data->getPotionStock(k);
        if (ge::Element* num = row->findDeep("Num")) {
            // A stock of 1 reads "1/1" in white, a stock of 0 reads "0/1" in red.
            ui::setLabel(num, ui::format("%d/%d", stock, 1));
            num->setColour(stock < 1 ? kRed : kWhite);
        }
        ge::Element* make = row->findDeep("makeBtn");
        // Stock is tested first: a potion in hand shows the in-stock picture even when the bubbles
        // would not pay for another.
        if (stock >= 1) {
            ui::setPicture(make, kInStockPicture);
        } else if (data->getPotionBubbles(k) < DataManager::potionNeed(k)) {
            ui::setPicture(make, kTooFewPicture);
        } else {
            ui::setPicture(make, m_makePicture[static_cast<std::size_t>(k)]);
        }
    }
}

void MagicSchool::redrawCounters() {
    DataManager* data = DataManager::getInstance();
    ge::Element* info = find("InfoPanel");
    ge::Element* bubbles = info ? info->findDeep("CoolectedBubbles") : nullptr;
    for (int k = 0; bubbles && k < kPotions; ++k) {
        ge::Element* ball = bubbles->findDeep(ui::format("ball_%d", k));
        if (ball) ui::setLabel(ball->findDeep("num"), ui::format("%d", data->getPotionBubbles(k)));
    }
}

// The time step is not used, so build and fastAction can pass 0 to refresh at once.
void MagicSchool::updateMagic(float) {
    DataManager* data = DataManager::getInstance();
    redrawStock();
    data->checkBrew();
    if (data->isBrewing()) {
        readBrew();
        const long left = data->brewSecondsLeft();
        ui::setLabel(m_making ? m_making->findDeep("magicTimeFnt") : nullptr,
                     ui::hoursClock(static_cast<float>(left)));
        if (auto* bar = dynamic_cast<ge::ProgressBar*>(m_making ? m_making->findDeep("ProgressBar")
                                                                : nullptr)) {
            // A length of 0 is replaced by 1 to avoid dividing by zero. The bar shows the time
            // gone: with 600 s in total and 150 s left it stands at (600 - 150) / 600 * 100 = 75.
            const float total = m_brewTime > 0 ? m_brewTime : 1;
            bar->setPercent((total - static_cast<float>(left)) / total * 100);
        }
    } else {
        ui::setVisible(m_making, false);
        // updateSpeedUpMoney hid the MakePanel of one row, and which one is not remembered, so
        // every row gets its panel back.
        for (int k = 0; k < kPotions; ++k) {
            if (ge::Element* row = item(k)) ui::setVisible(row->findDeep("MakePanel"), true);
        }
    }
    // Drawn a second time because checkBrew may have just ended the brew; the buttons then match
    // in the same tick.
    redrawStock();
}

void MagicSchool::updateSpeedUpMoney() {
    DataManager* data = DataManager::getInstance();
    if (!data->isBrewing() || !m_making) return;
    const int potion = data->getItemMagic();
    m_making->setVisible(true);
    ge::Element* row = item(potion);
    if (row) {
        // The row's own panel gives way to the making panel, which is moved over it.
        ui::setVisible(row->findDeep("MakePanel"), false);
        // Over the brewing potion's picture, in the making panel's own parent space.
        const ge::Pt2 at = m_making->parent()->toLocal(row->parent()->toWorld(row->position()));
        m_making->setPosition(at.x + 5, at.y - 27);
    }
    ui::setPicture(m_fastBtn, kFastPicture);
    const int price = DataManager::potionPrice(potion);
    if (ge::Element* label = m_making->findDeep("price")) {
        ui::setLabel(label, ui::format("%d", price));
        // For whole gold this means at least the price: at a price of 100, 100 gold is white and
        // 99 is red.
        label->setColour(data->getGold() > price - 1 ? kWhite : kRed);
    }
}

void MagicSchool::updateMagicShen(float endTime, float brewTime) {
    // These values last until the next updateMagic, which copies them afresh from DataManager
    // while the brew runs.
    m_endTime = endTime;
    m_brewTime = brewTime;
    updateSpeedUpMoney();
    redrawCounters();
}

// ---- buttons --------------------------------------------------------------------------

bool MagicSchool::pressLook(ge::Widget* sender, ge::TouchPhase phase) {
    switch (phase) {
        case ge::TouchPhase::began:
            sender->setScale(0.85f);
            ui::tapSound(phase);
            return false;
        case ge::TouchPhase::ended:
            // The size is restored even when the window is not ready, so a button cannot stay
            // shrunk; only the action depends on m_ready.
            sender->setScale(1.0f);
            return m_ready;
        case ge::TouchPhase::cancelled:
            sender->setScale(1.0f);
            return false;
        case ge::TouchPhase::moved:
            return false;
    }
    return false;
}

void MagicSchool::onTouchMakeBtn(ge::Widget* sender, ge::TouchPhase phase) {
    if (pressLook(sender, phase)) makeAction(sender->tag());
}

void MagicSchool::onTouchInfoBtn(ge::Widget* sender, ge::TouchPhase phase) {
    if (pressLook(sender, phase)) openExplain(sender->tag());
}

void MagicSchool::onTouchFastBtn(ge::Widget* sender, ge::TouchPhase phase) {
    if (pressLook(sender, phase)) fastAction();
}

void MagicSchool::onTouchExitBtn(ge::Widget* sender, ge::TouchPhase phase) {
    if (pressLook(sender, phase)) onIn();
}

void MagicSchool::makeAction(int potion) {
    DataManager* data = DataManager::getInstance();
    // startBrew both decides and, on started, has already begun the brew; the cases only bring the
    // screen into line.
    switch (data->startBrew(potion)) {
        case DataManager::BrewStart::inStock:
            goLevel();
            break;
        case DataManager::BrewStart::started:
            readBrew();
            updateSpeedUpMoney();
            // The brew has used up bubbles, so the counters are drawn again.
            redrawCounters();
            break;
        case DataManager::BrewStart::busy: {
            // Another brew runs: its potion panel opens (the yellow button also closes
            // the school).
            ge::Shared<MagicSchool> hold(this);
            // The panel is for the potion that is brewing, not the one tapped: with red (0)
            // brewing, a tap on yellow (1) opens panel 0 and removes the school. It must open
            // before the removal, since openExplain needs the parent.
            openExplain(data->getItemMagic());
            if (potion == 1) removeFromParent();
            break;
        }
        case DataManager::BrewStart::tooFewBubbles:
        case DataManager::BrewStart::badPotion:
            break;
    }
}

void MagicSchool::fastAction() {
    DataManager* data = DataManager::getInstance();
    data->checkBrew();  // a brew already over is not paid for
    if (!data->isBrewing()) {
        // Clears the making panel now instead of at the next tick.
        updateMagic(0);
        return;
    }
    // Too little gold opens the shop above the school on the same parent; nothing is spent and the
    // brew goes on.
    if (!data->enoughGold(DataManager::potionPrice(data->getItemMagic()))) {
        if (ge::Element* host = parent())
            host->addChild(ShopUI::createBuy(false), ui::zAbove(this, kShopZ));
        return;
    }
    data->hurryBrew();
    updateMagic(0);
}

void MagicSchool::openExplain(int potion) {
    if (potion < 0 || potion >= kPotions) return;
    // Added beside the school rather than inside it, so the panel stays when makeAction removes
    // the school.
    if (ge::Element* host = parent()) host->addChild(MagicExplain::CreateExplain(potion), localZ());
}

void MagicSchool::goLevel() {
    // Removal may drop the last reference to the school, so hold keeps it alive until this method
    // returns. The map is asked first, because it is reached through the parent.
    ge::Shared<MagicSchool> hold(this);
    DataManager* data = DataManager::getInstance();
    if (MapUI* m = map()) m->Show_StartLevelByLevel(data->getShowMapLevel());
    removeFromParent();
}
