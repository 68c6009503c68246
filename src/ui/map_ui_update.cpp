// MapUI: the schedules, scrolling, the marker, the gold fly and the level starts.

#include <cstdlib>

#include "app/cloud_load_ui.h"
#include "engine/app/app.h"
#include "engine/graph/picture.h"
#include "engine/motion/action.h"
#include "engine/rig/rig.h"
#include "progress/data_manager.h"
#include "progress/ud_manager.h"
#include "ui/lock_magic_level_ui.h"
#include "ui/map_ui.h"
#include "ui/rewards/online_ui.h"
#include "ui/ui_support.h"
#include "ui/unlock_magic_level_ui.h"

namespace {
constexpr float kFreeGiftAfter = 600.0f;
// This counts updateLife passes, not seconds; the test is "greater than", so the time is handed to
// setOnlineTime on the 61st pass, about every 1.22 s at 0.02 s a pass.
constexpr int kOnlineSaveEvery = 60;
constexpr int kCoinZ = 1900;
constexpr int kHeartFlyZ = 100;
constexpr const char* kCoinPicture = "UI/ShopUI/ShopUI(6).png";
}  // namespace

// ---- entering and leaving -------------------------------------------------------------

void MapUI::onEnter() {
    ge::Layer::onEnter();
    DataManager::getInstance()->setInGame(false);
}

// Both ticks stop before the values are stored, so neither can change them afterwards. The inner
// braces end the batch before the base class's onExit runs.
void MapUI::onExit() {
    unschedule(kTickKey);
    unschedule(kGoldKey);
    DataManager* data = DataManager::getInstance();
    {
        auto batch = UDManager::batch();  // what the map kept in memory: one write
        data->setFlag();
        data->setDailyReward();
        data->setOnlineTime(data->getItemTime());
    }
    ge::Layer::onExit();
}

// ---- every 0.02 s ---------------------------------------------------------------------

void MapUI::updateLife(float dt) {
    DataManager* data = DataManager::getInstance();

    // 1. The free gift after ten minutes of play.
    data->setFreeTime(data->getFreeTime() + dt);
    // Play time keeps adding up whatever the flags say. The gift flag is raised only while it is
    // still down and the win flag is not set, so a gift that falls due during a win waits for a
    // later pass.
    if (data->getFreeTime() >= kFreeGiftAfter && !data->getShowFree() && !data->getShow_Win()) {
        data->setShowFree(true);
    }

    // 2. The sign-in marker.
    ui::setVisible(m_loginTip, data->isCanDailyReward());

    // 3. The online reward countdown.
    const float timer = data->getItemTime();
    if (timer > 0) {
        // The running countdown lives in setItemTime and changes on every pass; setOnlineTime gets
        // a copy only now and then, and once more in onExit.
        if (++m_onlineTicks > kOnlineSaveEvery) {
            m_onlineTicks = 0;
            data->setOnlineTime(timer);
        }
        const float left = timer - dt;
        data->setItemTime(left);
        const int whole = static_cast<int>(left);
        const int hours = whole / 3600;
        // With 125 seconds left, whole / 60 is 2 and whole % 60 is 5, so the label reads "02:,05".
        ui::setLabel(m_onlineTime, ui::format("%02d:,%02d", whole / 60 - hours * 60, whole % 60));
        ui::setVisible(m_onlineTime, true);
        ui::setVisible(m_onlineTip, false);
    } else {
        ui::setVisible(m_onlineTime, false);
        ui::setVisible(m_onlineTip, true);
        // This branch is reached on every pass once the timer has run out, so the lookup by name
        // keeps a second popup from being stacked on an open one.
        if (data->checkOnlinePopup() && !childByName("OnLineUI"))
            addChild(OnLineUI::create(), OnLineUI::kZOrder);
    }

    // 4. The video offers.
    data->countDown(dt);

    // 5. Hearts and their refill.
    m_hearts = data->getLife();
    ui::setLabel(m_lifeNum, ui::format("%d", m_hearts));
    int left = 0;
    // updateLifeRefill may add hearts, so the count is read again and the test below uses the new
    // value. A refill that reaches the maximum therefore shows the full sign in the same pass. The
    // seconds it returns are split for the labels: 125 becomes "02" and "05".
    if (m_hearts < m_maxHearts) {
        left = data->updateLifeRefill(m_runningAnchor);
        m_hearts = data->getLife();
        ui::setLabel(m_lifeNum, ui::format("%d", m_hearts));
    }
    if (m_hearts < m_maxHearts) {
        ui::setLabel(m_lifeMin, ui::format("%02d", left / 60));
        ui::setLabel(m_lifeSec, ui::format("%02d", left % 60));
        for (ge::Element* e : {m_lifeMin, m_lifeSec, m_colon}) ui::setVisible(e, true);
        ui::setVisible(m_full, false);
    } else {
        ui::setVisible(m_full, true);
        for (ge::Element* e : {m_lifeMin, m_lifeSec, m_colon}) ui::setVisible(e, false);
        // While the hearts are full the anchor is moved to the present on each pass, so after a
        // heart is lost the refill is measured from the last full moment and not from some earlier
        // time.
        m_runningAnchor = data->getCurrentTime();
    }
}

// ---- every 0.2 s ----------------------------------------------------------------------

void MapUI::updateGold(float) {
    const int gold = DataManager::getInstance()->getGold();
    if (m_shownGold < gold) {
        if (m_goldStep == -1) {
            // At least 1, so that a rise of less than ten still arrives.
            m_goldStep = (gold - m_shownGold) / 10;
            if (m_goldStep < 1) m_goldStep = 1;
        } else {
            m_shownGold = gold - m_shownGold <= m_goldStep ? gold : m_shownGold + m_goldStep;
            if (m_shownGold >= gold) {
                m_shownGold = gold;
                m_goldStep = -1;
            }
            ui::setLabel(m_goldNum, ui::format("%d", m_shownGold));
        }
    } else if (m_shownGold > gold) {
        // Spent: the label follows at once.
        m_shownGold = gold;
        m_goldStep = -1;
        ui::setLabel(m_goldNum, ui::format("%d", m_shownGold));
    }
    ui::setVisible(m_videoBtn, ui::canShowVideo());
}

// ---- opening: scroll, marker, the reveal of a new level -------------------------------

void MapUI::afterOpening() {
    m_ready = true;
    scrollToLevel(m_unlocked);
    updateMoveNv();
}

// Brings the level's button to the middle of a 1280-high view, as near as the map's ends allow.
// With originY at -5000, y at 3000 and a content height of 6280, the button stands at -2000, and
// (640 + 2000) * 100 / 5000 gives 52.8 percent.
void MapUI::scrollToLevel(int level) {
    if (!m_scroll) return;
    const float y = levelPosition(level).y;
    // The percent is measured from the top of the map: read the content's origin there,
    // so that a second scroll lands where the first would have.
    m_scroll->jumpToPercentVertical(0);
    const float originY = m_scroll->innerContainer()->toWorld({0, 0}).y;
    const float contentH = m_scroll->innerSize().h;
    // Content no taller than the view has nothing to scroll, and leaving here also keeps the
    // division below from dividing by zero.
    if (contentH <= 1280) {
        m_scroll->jumpToPercentVertical(0);
        return;
    }
    float percent = (640 - (originY + y)) * 100 / (contentH - 1280);
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    m_scroll->jumpToPercentVertical(percent);
}

// Moves the marker above the newest unlocked level and calls showButton when it arrives. If the
// marker or the button is missing, showButton runs at once, so the level still becomes startable.
// The callback holds a weak reference because the map may be gone by the time the move ends.
void MapUI::updateMoveNv() {
    ge::Button* current = levelButton(m_unlocked);
    if (!m_marker || !current) {
        showButton();
        return;
    }
    const float half = current->size().h / 2;
    ge::Weak<MapUI> self(this);
    auto done = ge::call([self] {
        if (MapUI* m = self.get()) m->showButton();
    });
    // m_startable catches up with m_unlocked only in showButton, so a difference here means a
    // level whose reveal has not been played yet. That one gets the slow 1.5 s walk; otherwise the
    // marker settles in 0.1 s.
    if (m_startable == m_unlocked) {
        const bool wonder = DataManager::getInstance()->getWinWond() == 1;
        const ge::Pt2 to = wonder ? ge::Pt2{current->x() + 10, current->y() + half + 27}
                                  : ge::Pt2{current->x(), current->y() + half + 50};
        m_marker->runAction(ge::sequence({ge::moveTo(0.1, to), done}));
    } else {
        m_marker->runAction(ge::sequence({ge::moveTo(1.5, {current->x(), current->y() + half + 50}), done}));
    }
}

void MapUI::showButton() {
    DataManager* data = DataManager::getInstance();
    // This must come before any start dialog is offered: Show_StartLevelByLevel refuses levels
    // above m_startable, so showBaoLevel below would do nothing for a freshly unlocked level.
    m_startable = m_unlocked;
    data->setShowMapLevel(m_unlocked);
    if (ge::Button* current = levelButton(m_unlocked)) {
        current->setNormalPicture("UI/MapUI/curLevelBtn.png");
        addGuanKa(current);
    }
    if (data->getShowStart()) {
        // The level offer is held back only when getLimitPackge() is 1 and a child with this tag
        // is on the map.
        if (data->getLimitPackge() != 1 || !childByTag(107999)) {
            if (m_unlocked == 35 && !data->isShowMagic()) {
                onMagic();  // the school is introduced first; leaving it offers the level
            } else {
                showBaoLevel();
            }
        }
    } else if (ui::getIsPropGift()) {
        showPropGift();
    }
}

// ---- level starts ---------------------------------------------------------------------

void MapUI::loadScene(int id, int level, int value, bool flag1, bool flag2, bool flag3) {
    // Without a curtain on screen the request is dropped and no scene is loaded.
    if (CloudLoadUI* curtain = CloudLoadUI::onScreen(this)) curtain->loadScene(id, level, value, flag1, flag2, flag3);
}

void MapUI::Show_StartLevelByLevel(int level) {
    // Rejects levels below 1, beyond the last one, or unlocked but not yet revealed by the marker.
    if (level < 1 || level > m_startable || level > kLevelCount) return;
    // The tag given to the dialog below doubles as the guard, so repeated taps cannot open a
    // second one.
    if (childByTag(kStartDialogTag)) return;
    ge::Element* dialog = nullptr;
    if (DataManager::getInstance()->isLockMagic()) {
        dialog = LockMagicLevelUI::createLevel(level);
    } else {
        dialog = UnlockMagicLevelUI::createLevel(level);
    }
    if (dialog) addChild(dialog, kStartDialogZ, kStartDialogTag);
}

void MapUI::showBaoLevel() { Show_StartLevelByLevel(m_unlocked); }

// Sets the shown count at once; the next updateLife pass overwrites it with the value held by
// DataManager.
void MapUI::setCurrLife(int hearts) {
    m_hearts = hearts;
    ui::setLabel(m_lifeNum, ui::format("%d", hearts));
}

// ---- the gold and heart flies ---------------------------------------------------------

void MapUI::Show_GoldFly(int n) {
    if (n <= 0) return;
    const ge::Extent visible = ge::App::get().visibleSize();
    m_goldFlyOrigin = {visible.w / 2, visible.h / 2};
    m_goldFlyCount = n;
    std::vector<ge::Action*> steps;
    for (int i = 0; i < n; ++i) {
        steps.push_back(ge::call([this] { flyOneCoin(); }));
        if (i + 1 < n) steps.push_back(ge::delay(0.1));
    }
    steps.push_back(ge::delay(0.5));
    steps.push_back(ge::call([this] { m_goldFlyCount = 0; }));
    runAction(ge::sequence(std::move(steps)));
}

void MapUI::flyOneCoin() {
    auto* coin = ge::Picture::fromFile(kCoinPicture);
    // Each coin starts at a random offset of -50 to +49 on both axes, so the coins do not lie on
    // top of each other.
    const ge::Pt2 start{m_goldFlyOrigin.x - 50 + static_cast<float>(lrand48() % 100),
                        m_goldFlyOrigin.y - 50 + static_cast<float>(lrand48() % 100)};
    coin->setPosition(toLocal(start));
    coin->setOpacity(0);
    addChild(coin, kCoinZ);
    // Without a gold panel the end stays equal to the start, and the coin still plays its sequence
    // and removes itself.
    ge::Pt2 end = coin->position();
    if (m_goldPanel) {
        const ge::Extent s = m_goldPanel->size();
        end = toLocal(m_goldPanel->toWorld({s.w / 2, s.h / 2}));
    }
    const ge::Pt2 from = coin->position();
    // The control points bend the path to the left. From (360, 640) to (160, 1240) they are (170,
    // 820) and (60, 1120).
    const ge::Pt2 c1{from.x + (end.x - from.x) * 0.2f - 150, from.y + (end.y - from.y) * 0.3f};
    const ge::Pt2 c2{end.x - 100, end.y - (end.y - from.y) * 0.2f};
    ge::Weak<MapUI> self(this);
    // The steps run in order: flight with fade-in, a short pulse of the panel on arrival, then
    // removal of the coin.
    coin->runAction(ge::sequence({
        ge::spawn({ge::fadeIn(0.5), ge::bezierTo(1.5, c1, c2, end)}),
        ge::call([self] {
            MapUI* m = self.get();
            if (!m || !m->m_goldPanel) return;
            m->m_goldPanel->runAction(ge::sequence({ge::scaleTo(0.05, 1.1f), ge::scaleTo(0.05, 1.0f)}));
        }),
        ge::removeSelf(),
    }));
}

void MapUI::Show_heart_fly() {
    auto* fly = ge::Rig::create("UI_DB_XX");
    if (m_lifePanel) {
        const ge::Extent s = m_lifePanel->size();
        fly->setPosition(toLocal(m_lifePanel->toWorld({s.w / 2, s.h / 2})));
    }
    // The rig removes itself when its movement completes, so nothing has to keep a pointer to it.
    fly->setMovementHandler([](ge::Rig* rig, ge::MovementEvent event, const std::string&) {
        if (event == ge::MovementEvent::complete) rig->removeFromParent();
    });
    fly->playIndex(0);
    addChild(fly, kHeartFlyZ);
}
