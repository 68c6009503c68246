/*
 * Shows one potion: its recipe, the bubbles collected for it and the progress of its brew.
 * DataManager owns the brew, and updateMagic polls it every 0.1 s to switch between the brewing
 * view and the idle one. The produce button picks its action from stock, bubbles and the running
 * brew, while the speed-up button pays to finish this potion's brew. A paid finish sets m_bought,
 * which the next updateMagic turns into a refresh of the unlock dialog and the closing of the
 * panel.
 */
#include "ui/school/magic_explain.h"

#include "engine/app/app.h"
#include "engine/ui/progress_bar.h"
#include "progress/data_manager.h"
#include "ui/map_ui.h"
#include "ui/school/magic_school.h"
#include "ui/shop/shop_ui.h"
#include "ui/ui_support.h"
#include "ui/unlock_magic_level_ui.h"

namespace {
// Names the repeating refresh, so that onIn can cancel what onEnter scheduled.
constexpr const char* kRefreshKey = "MagicExplain.updateMagic";

// The pictures and the printed bubble need of one potion. The need is display text; produce checks
// against DataManager::potionNeed, so the two have to be changed together.
struct Look {
    const char* icon;
    const char* text;
    const char* info;
    const char* bubble;
    const char* need;
};
// Indexed by potion number, so the order matters and each potion below DataManager::kPotions needs
// an entry.
constexpr Look kLooks[] = {
    {"UI/MagicUI/magicUI(17).png", "UI/MagicUI/magicUI(28).png", "UI/MagicUI/red_formula.png",
     "UI/Bubbles/win_red.png", "80"},
    {"UI/MagicUI/magicUI(18).png", "UI/MagicUI/magicUI(29).png", "UI/MagicUI/yellow_formula.png",
     "UI/Bubbles/win_yellow.png", "160"},
    {"UI/MagicUI/magicUI(16).png", "UI/MagicUI/magicUI(30).png", "UI/MagicUI/blue_formula.png",
     "UI/Bubbles/win_blue.png", "200"},
};
}  // namespace

MagicExplain* MagicExplain::CreateExplain(int potion) {
    auto* panel = ge::make<MagicExplain>();
    // A number outside the potion range falls back to potion 0, which keeps the kLooks index in
    // build valid.
    panel->build(potion >= 0 && potion < DataManager::kPotions ? potion : 0);
    return panel;
}

void MagicExplain::build(int potion) {
    m_potion = potion;
    setName(kName);
    DataManager::getInstance()->checkBrew();
    // Scales by screen height against 1280: a visible height of 1920 gives 1.5.
    setScale(ge::App::get().visibleSize().h / 1280.0f);
    loadLayout(layoutFor(kLayout, kLayoutMin), FixUp::panelAware, false);
    ui::dimBelow(this, m_forbid);

    const Look& look = kLooks[potion];
    ge::Element* info = find("InfoPanel");
    ge::Element* dec = info ? info->findDeep("DecPanel") : nullptr;
    if (dec) {
        ui::setPicture(dec->findDeep("Icon"), look.icon);
        ui::setPicture(dec->findDeep("Text"), look.text);
        ui::setPicture(dec->findDeep("Info"), look.info);
    }
    ge::Element* time = info ? info->findDeep("TimePanel") : nullptr;
    if (time) {
        ui::setPicture(time->findDeep("nedBuble"), look.bubble);
        ui::setLabel(time->findDeep("needNum"), look.need);
        ui::setLabel(time->findDeep("num"),
                     ui::format("%d", DataManager::getInstance()->getPotionBubbles(potion)));
    }
    bindButton("produceBtn",
               [this](ge::Widget* w) { onTouchProduceBtn(w, ge::TouchPhase::ended); });
    bindButton("SpeedUpBtn",
               [this](ge::Widget* w) { onTouchSpeedUpBtn(w, ge::TouchPhase::ended); });
    ge::Element* centre = find("CenterPanel");
    ui::bindTap(centre ? centre->findDeep("ExitBtn") : nullptr,
                [this](ge::Widget* w, ge::TouchPhase p) {
                    handleButton(this, w, p, [this](ge::Widget*) { onIn(); });
                });
    // Sets the right view at once; the repeating refresh does not start until onEnter.
    updateMagic(0);
}

ge::Widget* MagicExplain::produceButton() const {
    return dynamic_cast<ge::Widget*>(find("produceBtn"));
}

ge::Widget* MagicExplain::speedUpButton() const {
    return dynamic_cast<ge::Widget*>(find("SpeedUpBtn"));
}

void MagicExplain::onEnter() {
    PopupWindow::onEnter();
    if (m_closing) return;
    schedule(
        kRefreshKey, [this](float dt) { updateMagic(dt); }, 0.1f);
    onOut();
}

void MagicExplain::onIn() {
    // Set before the close begins, so a late refresh or tap during the closing does nothing.
    m_closing = true;
    unschedule(kRefreshKey);
    PopupWindow::onIn();
}

void MagicExplain::updateMagic(float) {
    if (m_closing) return;
    DataManager* data = DataManager::getInstance();
    // Settles a brew that has run out since the last tick, so the panel changes to the idle view
    // by itself.
    data->checkBrew();
    ge::Element* making = find("MakingPanel");
    ge::Element* time = find("TimePanel");
    ge::Widget* produce = produceButton();
    ge::Widget* speed = speedUpButton();
    // A brew of another potion counts as idle here: this panel then shows its bubble count and
    // keeps the produce button enabled, which leads on to the other potion.
    if (data->isBrewing() && data->getItemMagic() == m_potion) {
        ui::setVisible(making, true);
        if (making)
            ui::setLabel(making->findDeep("price"),
                         ui::format("%d", DataManager::potionPrice(m_potion)));
        if (produce) produce->setEnabled(false);
        if (speed) speed->setEnabled(true);
        ui::setVisible(time, false);
        const long left = data->brewSecondsLeft();
        if (making) {
            ui::setLabel(making->findDeep("magicTimeFnt"),
                         ui::hoursClock(static_cast<float>(left)));
            if (auto* bar = dynamic_cast<ge::ProgressBar*>(making->findDeep("ProgressBar"))) {
                const float total = static_cast<float>(DataManager::potionBrewSeconds(m_potion));
                // Percent of the time already passed: with a total of 600 s and 150 s left, (600 -
                // 150) / 600 * 100 = 75.
                bar->setPercent((total - static_cast<float>(left)) / total * 100);
            }
        }
    } else {
        ui::setVisible(making, false);
        if (produce) {
            produce->setEnabled(true);
            ui::setPicture(produce,
                           data->getPotionStock(m_potion) >= 1 ? kInStockPicture : kBrewPicture);
        }
        if (speed) speed->setEnabled(false);
        ui::setVisible(time, true);
    }
    // Follows a brew finished for gold in addSpeed. The unlock dialog, if it is open on the same
    // parent, is refreshed before the panel goes; onIn then sets m_closing, so this runs once.
    if (m_bought) {
        if (ge::Element* host = parent()) {
            if (auto* dialog = dynamic_cast<UnlockMagicLevelUI*>(
                    host->childByName(UnlockMagicLevelUI::kNodeName))) {
                dialog->updateMagicInfo(m_potion, true);
            }
        }
        onIn();
    }
}

void MagicExplain::onTouchProduceBtn(ge::Widget*, ge::TouchPhase phase) {
    if (phase != ge::TouchPhase::ended || !m_ready || m_closing) return;
    produce();
    if (ge::Element* time = find("TimePanel")) {
        // The refresh never writes the bubble count, so it is written again here in case producing
        // changed it.
        ui::setLabel(time->findDeep("num"),
                     ui::format("%d", DataManager::getInstance()->getPotionBubbles(m_potion)));
    }
}

void MagicExplain::onTouchSpeedUpBtn(ge::Widget*, ge::TouchPhase phase) {
    if (phase != ge::TouchPhase::ended || !m_ready || m_closing) return;
    addSpeed();
}

// Chooses what the produce button does. With enough bubbles, a potion in stock leads to the level,
// a brew of this potion is hurried, a brew of another opens that potion's panel, and otherwise a
// new brew starts. With too few bubbles, this potion's brew is hurried first, then stock leads to
// the level, and with neither the tap has no effect.
void MagicExplain::produce() {
    DataManager* data = DataManager::getInstance();
    data->checkBrew();
    const bool brewing = data->isBrewing();
    const bool inStock = data->getPotionStock(m_potion) >= 1;
    if (data->getPotionBubbles(m_potion) >= DataManager::potionNeed(m_potion)) {
        if (inStock) {
            goLevel();
        } else if (brewing) {
            if (data->getItemMagic() == m_potion) {
                addSpeed();
            } else {
                // The panel of the brewing potion takes this one's place, on the same parent and
                // at the same depth.
                if (ge::Element* host = parent())
                    host->addChild(CreateExplain(data->getItemMagic()), localZ());
                onIn();
            }
        } else {
            startBrew();
        }
    } else if (brewing && data->getItemMagic() == m_potion) {
        addSpeed();
    } else if (inStock) {
        goLevel();
    }
}

void MagicExplain::startBrew() {
    DataManager* data = DataManager::getInstance();
    // Any other answer leaves the school window as it was, since no new brew has begun.
    if (data->startBrew(m_potion) != DataManager::BrewStart::started) return;
    if (ge::Element* host = parent()) {
        // The school window, if open beside this panel, is given the end time and full length of
        // the new brew.
        if (auto* school = dynamic_cast<MagicSchool*>(host->childByName(MagicSchool::kName))) {
            school->updateMagicShen(static_cast<float>(data->brewEndTime()),
                                    static_cast<float>(DataManager::potionBrewSeconds(m_potion)));
        }
    }
}

void MagicExplain::goLevel() {
    ge::Element* host = parent();
    if (auto* map = dynamic_cast<MapUI*>(host)) {
        // The school window is taken off the map before the start dialog for the level is shown.
        // On a parent other than the map, the panel just closes.
        if (ge::Element* school = map->childByName(MagicSchool::kName)) school->removeFromParent();
        map->Show_StartLevelByLevel(DataManager::getInstance()->getShowMapLevel());
    }
    onIn();
}

// Too little gold opens the gold shop and the brew goes on.
void MagicExplain::addSpeed() {
    DataManager* data = DataManager::getInstance();
    data->checkBrew();  // a brew already over is credited, not paid for
    // checkBrew may just have ended the brew, so the state is read after it; nothing is charged
    // when this potion is no longer brewing.
    if (!data->isBrewing() || data->getItemMagic() != m_potion) return;
    if (!data->enoughGold(DataManager::potionPrice(m_potion))) {
        if (ge::Element* host = parent())
            host->addChild(ShopUI::createBuy(false), ui::zAbove(this, kShopZ));
        // The panel stays open under the shop, so the player can press speed-up again after buying
        // gold.
        return;
    }
    // Closing is left to the next updateMagic, at most about a tick later, and happens only if the
    // hurry succeeded.
    if (data->hurryBrew() == DataManager::Hurry::done) m_bought = true;
}
