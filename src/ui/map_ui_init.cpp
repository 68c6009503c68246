// MapUI: creation, the map pages, the level buttons, the side buttons and the scenes.

#include <cstdio>

#include "app/app_manager.h"
#include "app/back_key.h"
#include "app/cloud_load_ui.h"
#include "app/load_pipeline.h"
#include "app/load_ui.h"
#include "app/scene_manager.h"
#include "audio/audio_manager.h"
#include "data/level_headers.h"
#include "data/number_text.h"
#include "engine/core/wall_clock.h"
#include "engine/graph/picture.h"
#include "engine/input/input.h"
#include "engine/motion/action.h"
#include "engine/rig/rig.h"
#include "engine/rig/rig_library.h"
#include "engine/ui/layout.h"
#include "engine/ui/text_widgets.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"
#include "ui/dialogs/laud_ui.h"
#include "ui/dialogs/set_ui.h"
#include "ui/map_ui.h"
#include "ui/rewards/online_ui.h"
#include "ui/rewards/sign_ui.h"
#include "ui/rewards/video_ui.h"
#include "ui/school/magic_lock.h"
#include "ui/school/magic_school.h"
#include "ui/shop/gift_ui.h"
#include "ui/shop/heart_ui.h"
#include "ui/shop/shop_ui.h"
#include "ui/ui_support.h"

namespace {

constexpr int kTapSound = 33;

// The map's pictures, by the index the rules below use.
constexpr const char* kMapPictures[] = {
    "UI/MapUI/curLevelBtn.png",    // 0 the current level
    "Map/magicschool.png",         // 1 level 35, the magic school
    "UI/MapUI/levelIcon(4).png",   // 2 rainbow (level 2)
    "UI/MapUI/levelIcon(0).png",   // 3 five extra bubbles (level 10)
    "UI/MapUI/levelIcon(1).png",   // 4 fire ball (level 5)
    "UI/MapUI/levelIcon(2).png",   // 5 lava (level 15)
    "UI/MapUI/levelIcon(5).png",   // 6 butterfly elf (level 25)
    "UI/MapUI/levelIcon(3).png",   // 7 magic ball (level 8)
    "Map/classic.png",             // 8 mode 0
    "Map/hit.png",                 // 9 mode 3
    "Map/save.png",                // 10 mode 1
    "Map/wheel.png",               // 11 mode 2
    "UI/MapUI/levelLockBtn.png",   // 12 locked
    "UI/MapUI/levelUnlockBtn.png", // 13 passed
};
// Indices into kMapPictures; reordering that table means changing these, and the numbers in
// addModeIcon(), with it.
constexpr int kPicCurrent = 0, kPicLocked = 12, kPicPassed = 13;

constexpr const char* kMarkerPicture = "UI/MapUI/MapUI(10).png";
constexpr const char* kStarPicture = "UI/MapUI/star.png";
constexpr const char* kNumberStrip = "UI/Num/num(3).png";
/// The level number on its button: this much smaller, this far below the centre.
constexpr float kNumberScale = 0.7f;
constexpr float kNumberDrop = 25.0f;
/// The map pages stand on the ground picture this far above the content's bottom edge
/// (and the bottom buttons' height higher again).
constexpr float kPagesBottom = 140.0f;
/// The width the map pictures are drawn for; the table's x offsets are counted from the
/// left edge of a page.
constexpr float kPageWidth = 720.0f;

// Button press styles.
constexpr int kPressPlain = 0;   // BtnOn_Ani0 / BtnOff_Ani0
constexpr int kPressLarge = 1;   // BtnOn_Ani1 / BtnOff_Ani0, then the wobble
constexpr int kPressBottom = 2;  // the map's own press, then the wobble

/// The bottom buttons' looping armatures, loaded from "Anis/btn/<name>.ExportJson".
struct ButtonRig {
    const char* button;
    const char* armature;
};
// The armature name serves as file stem and as rig name: "SchoolBtnAni" is loaded from
// "Anis/btn/SchoolBtnAni.ExportJson" and then created under that same name.
constexpr ButtonRig kButtonRigs[] = {{"MagicBtn", "SchoolBtnAni"},
                                     {"LoginBtn", "DailyBtnAni"},
                                     {"OnlineBtn", "rewardBtnAni"},
                                     {"RateBtn", "RateBtnAni"}};

// Takes the zero-based index, so the button of level 1 is named "LEVEL_0", while its tag and
// printed number count from 1.
std::string levelName(int index) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "LEVEL_%d", index);
    return buf;
}

// A plain function, so that its address can be handed to SceneManager. A null element or one that
// is not a map is ignored.
void goldFlyHandler(ge::Element* map, int gold) {
    if (auto* m = dynamic_cast<MapUI*>(map)) m->Show_GoldFly(gold);
}

// Its constructor runs during static initialisation, so the map registers itself without being
// called. Whatever registerScene() uses must therefore work before main() starts, whichever file's
// globals were constructed first.
struct RegisterMapScene {
    RegisterMapScene() { MapUI::registerScene(); }
} g_register;

}  // namespace

// ---- creation ---------------------------------------------------------------------

MapUI::MapUI() = default;

// The constructor alone leaves the map empty, with no layout; MapUIInit() does the building. Get a
// map from here rather than constructing one directly.
MapUI* MapUI::create() {
    MapUI* map = ge::make<MapUI>();
    map->MapUIInit();
    return map;
}

ge::Stage* MapUI::scene() {
    ge::Stage* stage = ge::Stage::create();
    stage->addChild(create());
    PlatformManager::GetInstance()->closeBanner();
    return stage;
}

void MapUI::registerScene() {
    // The switch arguments are ignored: a new map reads its level, hearts and gold from
    // DataManager.
    CloudLoadUI::registerScene(kSceneId, [](const SceneArgs&) { return MapUI::scene(); });
    // The 25th finished armature load builds a map once on the loading screen, so that
    // its pictures are cached before the player starts; the map goes again at once.
    LoadPipeline::setMapWarmUp([](LoadUI* screen) {
        if (!screen) return;
        screen->addChild(MapUI::create());
        // Finds the map by the tag MapUIInit() gave it, so the two must keep using the same kTag.
        screen->removeChildByTag(kTag);
    });
    SceneManager::getInstance()->setGoldFlyHandler(&goldFlyHandler);
}

// The steps build on each other. findWidgets() fills the pointers the later steps use,
// buildMapPages() sets the margin and stretch by which initLevelBt() places the buttons, and
// placeMarker() needs those buttons.
void MapUI::MapUIInit() {
    DataManager* data = DataManager::getInstance();

    // 1. Music, randomness, tag.
    AudioManager::GetInstance()->playMusicByID(kMusic);
    ge::seedRandom(ge::timeSeed());
    setTag(kTag);
    setName("MapUI");

    // 2. The layout and its widgets.
    const std::string file =
        AppManager::getInstance()->getPhoneMode() == 2 ? "UI/MapUI_Min.json" : "UI/MapUI.json";
    m_layout = ge::Layout::load(file);
    addChild(m_layout);
    // The layout is adjusted and fitted before buildMapPages() reads the sizes of the scroll view
    // and the bottom panel.
    SceneManager::adjustLayoutPostion(m_layout);
    SceneManager::fitToScreen(m_layout);
    findWidgets();
    // The tips start hidden but with their animation already set up, so showing one later takes
    // only setVisible().
    for (ge::Element* tip : {m_loginTip, m_onlineTip}) {
        if (!tip) continue;
        tip->setVisible(false);
        DataManager::customAnimationPlay4(this, tip);
    }

    // 3. Hearts.
    m_hearts = data->getLife();
    m_unlocked = data->getLevelLock();
    // Kept within 1..300, because unlocked - 1 is used as an index into the level arrays: a stored
    // 301 becomes 300.
    if (m_unlocked < 1) m_unlocked = 1;
    if (m_unlocked > kLevelCount) m_unlocked = kLevelCount;
    // Compared with m_unlocked in several places. While the two differ, the newest level is still
    // drawn as locked and the marker waits one level back.
    m_startable = data->getShowMapLevel();
    m_maxHearts = data->getMaxLife();
    // With 3 of 5 hearts the count and the countdown are shown; with 5 of 5, or more, "Full" takes
    // their place.
    const bool refilling = m_hearts < m_maxHearts;
    for (ge::Element* e : {m_lifeNum, m_colon, m_lifeMin, m_lifeSec}) ui::setVisible(e, refilling);
    ui::setVisible(m_full, !refilling);
    if (refilling) {
        ui::setLabel(m_lifeMin, ui::format("%.2d", 0));
        ui::setLabel(m_lifeSec, ui::format("%.2d", 0));
    }

    // 4. Gold and the online timer label.
    m_shownGold = data->getGold();
    ui::setLabel(m_goldNum, ui::format("%d", m_shownGold));
    ui::setVisible(m_onlineTime, false);

    // 5. The map pages.
    buildMapPages();

    // 6. Buttons, schedules, back key, the new day.
    initLevelBt(m_unlocked);
    m_runningAnchor = data->getLastLifeTime();
    schedule(kTickKey, [this](float dt) { updateLife(dt); }, kTickInterval);
    schedule(kGoldKey, [this](float dt) { updateGold(dt); }, kGoldInterval);
    auto* keys = ge::KeyHook::create();
    keys->onReleased = [this](ge::KeyCode code) {
        if (code != ge::KeyCode::back || !m_ready) return;
        // Open windows are offered the key first; the game is left only when none of them took it.
        if (!back_key::toWindows()) PlatformManager::GetInstance()->ExitGame();
    };
    addKeyHook(keys);
    ui::setLabel(m_lifeNum, ui::format("%d", m_hearts));
    bindSideButtons();
    addChild(SetUI::create(), kSetZ);  // on the map its exit button returns to the title
    data->checkNewDay();
    data->GetTaksState();
    data->GetLimitState();
    // 5 is the state in which onOnline() opens nothing, so the button is hidden as well.
    if (data->GetRewardItem() == 5) ui::setVisible(m_onlineBtn, false);
    // The back key handler tests this, so a key released before the opening step has run cannot
    // leave the game.
    m_ready = false;

    // 7. The marker; 0.1 s later the map is ready and scrolls to the current level.
    placeMarker();
    scheduleOnce("MapUI.opened", [this](float) { afterOpening(); }, 0.1f);

    // 8. A fresh curtain opens over the map; then the daily popups.
    auto* curtain = CloudLoadUI::create();
    addChild(curtain, CloudLoadUI::kZOrder, CloudLoadUI::kTag);
    curtain->delayOnIn(0.2f);
    // One popup at most: a waiting daily reward wins, and the rating window is considered only
    // without one. The curtain, told to open at 0.2 s, has begun to move by then.
    scheduleOnce(
        "MapUI.popups",
        [this](float) {
            if (DataManager::getInstance()->isCanDailyReward()) {
                onLogin();
            } else if (ui::canShowLaud()) {
                onRate();
            }
        },
        0.5f);
}

// Needs m_layout to be loaded. A widget the layout lacks stays null, so code using these pointers
// has to allow for that.
void MapUI::findWidgets() {
    auto find = [this](const char* name) { return m_layout->findDeep(name); };
    m_scroll = dynamic_cast<ge::ScrollView*>(find("MapScrollView"));
    m_topPanel = find("TopPanel");
    m_leftPanel = find("LeftPanel");
    m_bottomPanel = find("BottomPanel");
    m_rightPanel = find("RightPanel");
    m_full = find("Full");
    m_lifeMin = find("Life_Min");
    m_lifeSec = find("Life_Sec");
    m_colon = find("Colon");
    m_lifeAddBtn = find("LifeAddBtn");
    m_lifeNum = find("LifeNum");
    m_lifePanel = find("LifePanel");
    m_goldPanel = find("GoldPanel");
    m_goldNum = find("GoldNum");
    m_addGoldBtn = find("AddGoldBtn");
    m_onlineTime = find("OnlineTime");
    m_videoBtn = find("VideoBtn");
    m_onlineBtn = find("OnlineBtn");
    // Both tips are named "tip", so each is looked up inside its own button; a search from the
    // root could not tell them apart.
    if (ge::Element* login = find("LoginBtn")) m_loginTip = login->childByName("tip");
    if (m_onlineBtn) m_onlineTip = m_onlineBtn->childByName("tip");
}

// ---- the map pages ------------------------------------------------------------------

void MapUI::buildMapPages() {
    // Without a scroll view there are no pages, and the margin and stretch keep their defaults of
    // 0 and 1.
    if (!m_scroll) return;
    const float w = m_scroll->size().w;
    // The map starts above the bottom buttons, so that the first levels can be scrolled
    // clear of them; the ground picture below the pages stretches down to the content's
    // bottom edge.
    m_bottomMargin = m_bottomPanel ? m_bottomPanel->size().h : 0;
    // On a screen wider than the pages they are stretched sideways to its edges (and the
    // buttons spread with them); on a narrower one they are centred and cut.
    m_pageScaleX = w > kPageWidth ? w / kPageWidth : 1.0f;
    // The y at which the first page begins: with a bottom panel 120 high, 140 + 120 = 260.
    const float base = kPagesBottom + m_bottomMargin;
    auto* bottom = ge::Picture::fromFile("Map/mapBottom.jpg");
    bottom->setAnchor({0.5f, 1.0f});
    bottom->setPosition(w / 2, base);
    // Only a picture too short to reach the bottom edge is stretched. It hangs from its top edge,
    // so it grows downwards: 200 high with a base of 260 gives 1.3. The first test avoids dividing
    // by a zero height.
    if (bottom->size().h > 0 && bottom->size().h < base) bottom->setScaleY(base / bottom->size().h);
    bottom->setScaleX(m_pageScaleX);
    m_scroll->addChild(bottom);

    float total = 0;
    for (int p = 0; p < kPageCount; ++p) {
        char name[24];
        // Three pictures take turns: pages 0, 3 and 6 use map(0), pages 1, 4 and 7 use map(1).
        std::snprintf(name, sizeof name, "Map/map(%d).jpg", p % 3);
        auto* page = ge::Picture::fromFile(name);
        // Added before the page is placed, because a page is positioned by its top edge. With
        // pages 1280 high the first top lies at base + 1280 and the second at base + 2560.
        total += page->size().h;
        page->setAnchor({0.5f, 1.0f});
        page->setPosition(w / 2, base + total);
        page->setScaleX(m_pageScaleX);
        m_scroll->addChild(page);
    }
    m_pagesHeight = total;

    auto* top = ge::Picture::fromFile("Map/mapTop.jpg");
    // Anchored by its lower edge, so it begins exactly where the last page ends.
    top->setAnchor({0.5f, 0.0f});
    top->setPosition(w / 2, base + total);
    top->setScaleX(m_pageScaleX);
    m_scroll->addChild(top);

    auto* cloud = ge::Picture::fromFile("Map/cloud.png");
    cloud->setAnchor({0.5f, 0.0f});
    // The lower edge lies 140 above the content height set below (kPagesBottom is not part of that
    // height), so the cloud is outside the normal scroll range.
    cloud->setPosition(w / 2, base + total + 350);
    cloud->setScaleX(m_pageScaleX);
    m_scroll->addChild(cloud);

    // As wide as the view: the pages are centred in it and cut at narrower screens.
    m_scroll->setInnerSize({w, m_bottomMargin + total + 350});
}

// ---- the level buttons ----------------------------------------------------------------

void MapUI::initLevelBt(int unlocked) {
    const CsvTable& rows = DataManager::getInstance()->getButtonList();
    const float w = m_scroll ? m_scroll->size().w : 720;
    // Sized for every level first, so that a lookup by level stays in range even if the table is
    // short. m_hasRow tells a missing row from a real position at the origin.
    m_levelBtns.assign(kLevelCount, nullptr);
    m_levelPos.assign(kLevelCount, {});
    m_hasRow.assign(kLevelCount, false);
    for (int b = 0; b < kLevelCount && b < static_cast<int>(rows.size()); ++b) {
        const CsvRow& row = rows[static_cast<std::size_t>(b)];
        // Cells 1 to 3 are read below; a shorter row is skipped and its level gets no button.
        if (row.size() < 4) continue;
        const int x = parseLeadingInt(row[1].second);
        const int y = parseLeadingInt(row[2].second);
        const int page = parseLeadingInt(row[3].second);
        // x counts from the page's left edge and y down from its top, with the first page numbered
        // 1. For x 300, y 400, page 1, a width of 720 and a margin of 120, the button stands at
        // 360 - 20 = 340 and 120 + 1280 - 400 + 140 - 40 = 1100. At a width of 1080 the distance
        // from the middle is stretched by 1.5, giving 540 - 30 = 510.
        m_levelPos[static_cast<std::size_t>(b)] = {
            w / 2 + (static_cast<float>(x) + 40 - kPageWidth / 2) * m_pageScaleX,
            m_bottomMargin + static_cast<float>(page) * 1280 - static_cast<float>(y) +
                kPagesBottom - 40};
        m_hasRow[static_cast<std::size_t>(b)] = true;
    }
    // The positions are already filled in, so levelPosition() works without a scroll view; only
    // the buttons need one.
    if (!m_scroll) return;
    // With 5 levels unlocked this makes indices 0 to 3, then 5 to 299 as locked, and last index 4,
    // the newest level. Each index is visited once.
    for (int b = 0; b < unlocked - 1; ++b) makeFullButton(b);
    for (int b = unlocked; b < kLevelCount; ++b) makeLockedButton(b);
    makeFullButton(unlocked - 1);
}

// Used for the passed levels and the newest one. `b` counts from 0, and an index without a table
// row is skipped, leaving its entry in m_levelBtns null.
void MapUI::makeFullButton(int b) {
    if (b < 0 || b >= kLevelCount || !m_hasRow[static_cast<std::size_t>(b)]) return;
    DataManager* data = DataManager::getInstance();
    const int level = b + 1;
    const ge::Pt2 pos = m_levelPos[static_cast<std::size_t>(b)];
    int pic = kPicLocked;
    if (level < m_unlocked) {
        pic = kPicPassed;
    } else if (level == m_unlocked) {
        // The newest level looks locked until it can be started. It keeps its touch handler all
        // the same, and Show_StartLevelByLevel() turns the tap down.
        pic = m_startable == m_unlocked ? kPicCurrent : kPicLocked;
    }
    auto* button = ge::Button::create(kMapPictures[pic]);
    button->setPosition(pos);
    // onLevelButton() gets the level back from the tag: level 12 is stored as 22, and the 10 is
    // taken off there.
    button->setTag(level + kLevelTagBase);
    button->setName(levelName(b));
    button->setTouchCallback([this](ge::Widget* sender, ge::TouchPhase phase) { onLevelButton(sender, phase); });
    m_scroll->addChild(button, 1);
    addModeIcon(button, level);
    // The stars go into the scroll content, not into the button, so they are given the button's
    // position.
    if (level < m_unlocked) addStar(data->getLevelStar(level), pos);

    addLevelNumber(button, level);

    if (level == m_unlocked && m_startable == m_unlocked) addGuanKa(button);
    m_levelBtns[static_cast<std::size_t>(b)] = button;
}

// A locked button gets a number but no tag, callback, icon or stars, so unlocking one takes more
// than a change of picture.
void MapUI::makeLockedButton(int b) {
    if (b < 0 || b >= kLevelCount || !m_hasRow[static_cast<std::size_t>(b)]) return;
    auto* button = ge::Button::create(kMapPictures[kPicLocked]);
    button->setPosition(m_levelPos[static_cast<std::size_t>(b)]);
    button->setName(levelName(b));
    button->setTouchEnabled(false);
    m_scroll->addChild(button, 1);
    addLevelNumber(button, b + 1);
    m_levelBtns[static_cast<std::size_t>(b)] = button;
}

void MapUI::addLevelNumber(ge::Button* button, int level) {
    // On the button's lower half, under the mode icon: the buttons stand too close along
    // the road for a number between them to be read.
    auto* number = ge::DigitText::create(std::to_string(level), kNumberStrip, 25, 31, '0');
    number->setName("levelNumber");
    number->setScale(kNumberScale);
    // Counted from the button's lower left corner: on a button of 100 by 100 the number stands at
    // (50, 25).
    number->setPosition(button->size().w / 2, button->size().h / 2 - kNumberDrop);
    button->addChild(number, 3);
}

// Level 35 keeps its school picture for good. Six other levels show what they introduce only until
// they are passed: level 5 has picture 4 while u is 5, and its mode's icon once u is 6. The
// remaining levels show their mode from the start.
void MapUI::addModeIcon(ge::Button* button, int level) {
    const int u = m_unlocked;
    int pic = -1;
    if (level == 35) {
        pic = 1;
    } else if (level == 2 && u <= 2) {
        pic = 2;
    } else if (level == 8 && u <= 8) {
        pic = 7;
    } else if (level == 10 && u <= 10) {
        pic = 3;
    } else if (level == 5 && u <= 5) {
        pic = 4;
    } else if (level == 15 && u <= 15) {
        pic = 5;
    } else if (level == 25 && u <= 25) {
        pic = 6;
    } else {
        // Indexed by mode, whose order differs from the picture table: mode 1 uses picture 10 and
        // mode 3 picture 9. A mode outside 0..3 falls back on mode 0.
        constexpr int kByMode[] = {8, 10, 11, 9};
        // getMode() is given the zero-based index, hence level - 1.
        const int mode = LevelHeaders::getMode(level - 1, 0);
        pic = kByMode[mode >= 0 && mode < 4 ? mode : 0];
    }
    auto* icon = ge::Picture::fromFile(kMapPictures[pic]);
    icon->setName("modeIcon");
    icon->setScale(1.2f);
    icon->setPosition(button->size().w / 2 - 2, button->size().h / 2 + 15);
    button->addChild(icon);
}

void MapUI::addGuanKa(ge::Button* button) {
    // The name lookup keeps the map to one glow. A later call for another button returns here and
    // does not move the existing one.
    if (!button || !m_scroll || m_scroll->childByName("armatureGuanKai")) return;
    ge::RigLibrary::get().load("Particle/guankai/guanka.ExportJson", "Particle/guankai/guanka0.plist",
                               "Particle/guankai/guanka0.png");
    auto* glow = ge::Rig::create("guanka");
    glow->setName("armatureGuanKai");
    // The glow is a sibling of the button, so the button must have its final position before this
    // runs.
    glow->setPosition(button->x(), button->y() + 10);
    glow->play("Animation1", ge::RigLoop::loop);
    // Order within the scroll content: buttons 1, glow 2, stars 3, marker 4.
    m_scroll->addChild(glow, 2);
}

void MapUI::addStar(int n, ge::Pt2 pos) {
    if (!m_scroll) return;
    constexpr ge::Pt2 kOffsets[] = {{-30, 45}, {0, 55}, {30, 45}};
    constexpr float kScales[] = {0.9f, 1.0f, 0.9f};
    // At most three stars are drawn whatever `n` is: 2 gives the left and the middle one, 0 or
    // less gives none.
    for (int i = 0; i < 3 && i < n; ++i) {
        auto* star = ge::Picture::fromFile(kStarPicture);
        star->setName("star");
        star->setPosition(pos.x + kOffsets[i].x, pos.y + kOffsets[i].y);
        star->setScale(kScales[i]);
        m_scroll->addChild(star, 3);
        ++m_starsShown;
    }
}

void MapUI::placeMarker() {
    if (!m_scroll) return;
    // Above the current level when it can be started, else still above the previous one
    // until the reveal moves it on.
    int target = m_startable == m_unlocked ? m_unlocked : m_unlocked - 1;
    // Level 1 has no level before it, so the marker stays there even when it cannot be started
    // yet.
    if (target < 1) target = 1;
    ge::Button* above = levelButton(target);
    ge::Button* current = levelButton(m_unlocked);
    // A level without a table row has no button to stand over, so no marker is made and m_marker
    // stays null.
    if (!above) return;
    auto* marker = ge::Picture::fromFile(kMarkerPicture);
    // 100 above the button's upper edge: a button 100 high at y 500 puts the marker at 650.
    marker->setPosition(above->x(), above->y() + above->size().h / 2 + 100);
    // The two moves cancel out, so the marker does not drift; one bob takes 1.1 s.
    marker->runAction(ge::repeatForever(
        ge::sequence({ge::moveBy(0.5, {0, 20}), ge::moveBy(0.6, {0, -20})})));
    m_scroll->addChild(marker, 4, kMarkerTag);
    m_marker = marker;
    // Mirrored when the current level lies to the left. That can happen only while the marker
    // waits over the previous level; over the current one the two x values are equal.
    if (current && current->x() < marker->x()) marker->setScaleX(-marker->scaleX());
}

// Level 1 is entry 0. Before initLevelBt() has run the list is empty, so any level gives null.
ge::Button* MapUI::levelButton(int level) const {
    if (level < 1 || level > static_cast<int>(m_levelBtns.size())) return nullptr;
    return m_levelBtns[static_cast<std::size_t>(level - 1)].get();
}

// A level out of range and one without a table row both give the default point.
ge::Pt2 MapUI::levelPosition(int level) const {
    if (level < 1 || level > static_cast<int>(m_levelPos.size())) return {};
    return m_levelPos[static_cast<std::size_t>(level - 1)];
}

void MapUI::onLevelButton(ge::Widget* sender, ge::TouchPhase phase) {
    switch (phase) {
        case ge::TouchPhase::began:
            AudioManager::GetInstance()->playSoundByTag(kTapSound, false);
            DataManager::BtnOn_Ani0(sender, 1);
            break;
        case ge::TouchPhase::ended:
            DataManager::BtnOff_Ani0(sender, 1);
            Show_StartLevelByLevel(sender->tag() - kLevelTagBase);
            break;
        case ge::TouchPhase::cancelled:
            DataManager::BtnOff_Ani0(sender, 1);
            break;
        case ge::TouchPhase::moved:
            break;
    }
}

// ---- the side buttons -----------------------------------------------------------------

void MapUI::bindSideButtons() {
    bindSideButton("GoldGiftBtn", kPressLarge, &MapUI::onGoldGift);
    bindSideButton("PropGiftBtn", kPressLarge, &MapUI::onPropGift);
    bindSideButton("ShopBtn", kPressLarge, &MapUI::onShop);
    // Opens the same shop as ShopBtn; only the press style differs.
    bindSideButton("AddGoldBtn", kPressPlain, &MapUI::onShop);
    bindSideButton("VideoBtn", kPressLarge, &MapUI::onVideo);
    bindSideButton("MagicBtn", kPressBottom, &MapUI::onMagic);
    bindSideButton("LoginBtn", kPressBottom, &MapUI::onLogin);
    bindSideButton("OnlineBtn", kPressBottom, &MapUI::onOnline);
    bindSideButton("RateBtn", kPressBottom, &MapUI::onRate);
    bindSideButton("LifeAddBtn", kPressPlain, &MapUI::onLifeAdd);
    ui::setVisible(m_videoBtn, ui::canShowVideo());

    for (const ButtonRig& r : kButtonRigs) {
        ge::Element* button = m_layout->findDeep(r.button);
        if (!button) continue;
        ge::RigLibrary::get().load(std::string("Anis/btn/") + r.armature + ".ExportJson");
        auto* rig = ge::Rig::create(r.armature);
        rig->setPosition(66, 66);
        rig->play("idleAni", ge::RigLoop::loop);
        button->addChild(rig);
    }
}

// The style and the method are captured when binding, so one handler body serves all the side
// buttons. A name that is missing from the layout, or is not a widget, is skipped.
void MapUI::bindSideButton(const std::string& name, int style, void (MapUI::*action)()) {
    auto* button = dynamic_cast<ge::Widget*>(m_layout->findDeep(name));
    if (!button) return;
    button->setTouchEnabled(true);
    button->setTouchCallback([this, style, action](ge::Widget* sender, ge::TouchPhase phase) {
        switch (phase) {
            case ge::TouchPhase::began:
                AudioManager::GetInstance()->playSoundByTag(kTapSound, false);
                if (style == kPressLarge) {
                    DataManager::BtnOn_Ani1(sender, 1);
                } else if (style == kPressBottom) {
                    // A quick second press would otherwise run two scale sequences on the button
                    // at once.
                    sender->stopAllActions();
                    // Shrinks, springs back and repeats over 14 * 0.033 = 0.46 s, ending at 0.95,
                    // where the button rests while held.
                    sender->runAction(ge::sequence({ge::scaleTo(2 * 0.033, 0.89f), ge::scaleTo(4 * 0.033, 0.95f),
                                                    ge::scaleTo(4 * 0.033, 0.89f), ge::scaleTo(4 * 0.033, 0.95f)}));
                } else {
                    DataManager::BtnOn_Ani0(sender, 1);
                }
                break;
            case ge::TouchPhase::ended:
            case ge::TouchPhase::cancelled:
                if (style == kPressBottom) {
                    sender->stopAllActions();
                    // The final call comes about 1.3 s after the release (14 * 0.022 s plus the 1
                    // s delay), when the button may be gone, so it is held weakly.
                    ge::Weak<ge::Widget> w(sender);
                    sender->runAction(ge::sequence({ge::scaleTo(2 * 0.022, 0.94f), ge::scaleTo(4 * 0.022, 1.0f),
                                                    ge::scaleTo(4 * 0.022, 0.94f), ge::scaleTo(4 * 0.022, 1.0f),
                                                    ge::delay(1.0), ge::call([this, w] {
                                                        if (ge::Widget* b = w.get()) DataManager::customAnimationPlay4(this, b);
                                                    })}));
                } else {
                    DataManager::BtnOff_Ani0(sender, 1);
                    if (style == kPressLarge) DataManager::customAnimationPlay4(this, sender);
                }
                // A cancelled touch gets the release animation but not the action.
                if (phase == ge::TouchPhase::ended) (this->*action)();
                break;
            case ge::TouchPhase::moved:
                break;
        }
    });
}

// The windows these buttons open, added to the map.

void MapUI::onGoldGift() {
    addChild(GiftUI::createGift(GiftUI::kGoldGift), GiftUI::kZOrder);
}

void MapUI::onPropGift() { showPropGift(); }

// A shop opened from the map stays open after a purchase attempt.
void MapUI::onShop() {
    ShopUI* shop = ShopUI::createBuy(false);
    shop->setCloseAfterPurchase(false);
    addChild(shop);
}

void MapUI::onVideo() {
    // Opens nothing while the button is hidden or not bright; the tag test below then keeps a
    // second video window from being added.
    if (!m_videoBtn || !m_videoBtn->isVisible()) return;
    auto* w = dynamic_cast<ge::Widget*>(m_videoBtn);
    if (w && !w->isBright()) return;
    if (childByTag(VideoUI::kTag)) return;
    addChild(VideoUI::create(), VideoUI::kZOrder, VideoUI::kTag);
}

void MapUI::onMagic() {
    // Asked at each tap, so the school opens as soon as it is unlocked, without rebuilding the
    // map.
    if (DataManager::getInstance()->isLockMagic()) {
        addChild(MagicLock::create(), kSchoolZ);
    } else {
        addChild(MagicSchool::create(), kSchoolZ);
    }
}

void MapUI::onLogin() {
    // Reached from the button and from the popup timer in MapUIInit(), so a window already open
    // has to be ruled out. This relies on the window being named "SignUI".
    if (childByName("SignUI")) return;
    addChild(SignUI::createReward(DataManager::getInstance()->getDailyDay()), SignUI::kZOrder);
}

void MapUI::onOnline() {
    if (DataManager::getInstance()->GetRewardItem() == 5) return;  // all four taken
    if (childByName("OnLineUI")) return;
    addChild(OnLineUI::create(), OnLineUI::kZOrder);
}

void MapUI::onRate() {
    // Also called by the popup timer, so the tag test is what keeps the rating window single.
    if (childByTag(LaudUI::kTag)) return;
    addChild(LaudUI::create(), LaudUI::kTag, LaudUI::kTag);
}

void MapUI::onLifeAdd() {
    addChild(HeartUI::CreateLife(true));
}

// Shared by the map's own gift button and the closing callback of the level-start dialog.
void MapUI::showPropGift() {
    addChild(GiftUI::createGift(GiftUI::kPropGift), GiftUI::kZOrder);
}
