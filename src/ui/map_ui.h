#pragma once
// MapUI: the level map, the screen every level starts from and returns to.
//
// A tall vertical scroll view of 18 map pages with one button per level (300), the stars
// of passed levels, a bobbing marker over the current level, the hearts panel with its
// refill countdown, the gold counter and the side buttons. While it is shown it runs the
// heart refill, the online reward timer and the offer count-down every 0.02 s, and counts
// the gold label up every 0.2 s.
//
// Opening order: music 3, layout and fix-up, hearts and gold, the map pages, the level
// buttons, the two schedules, the back key, the new-day rule; 0.1 s later the map is
// ready, scrolls to the current level and moves the marker; a fresh curtain opens over
// it after 0.2 s.
//
// The definitions are split:
//   map_ui_init.cpp     creation, the pages, the level buttons, the side buttons, scenes
//   map_ui_update.cpp   the schedules, scrolling, the marker, the gold fly, level starts

#include <string>
#include <vector>

#include "engine/graph/stage.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_root.h"
#include "engine/ui/scroll_view.h"

class MapUI : public ge::Layer {
public:
    static constexpr int kTag = 1010;
    static constexpr int kSceneId = 4;
    static constexpr int kLevelCount = 300;
    static constexpr int kPageCount = 18;
    static constexpr int kMarkerTag = 10090;
    static constexpr int kStartDialogTag = 1005;
    static constexpr int kMusic = 3;
    /// z-orders of the settings panel and the magic school windows on the map; the
    /// level-start dialog stands at kStartDialogZ.
    static constexpr int kSetZ = 0;
    static constexpr int kSchoolZ = 0;
    static constexpr int kStartDialogZ = 100;
    /// A level button's tag is its level + this.
    static constexpr int kLevelTagBase = 10;
    /// Seconds between two runs of the per-tick update and of the gold update.
    static constexpr float kTickInterval = 0.02f;
    static constexpr float kGoldInterval = 0.2f;
    static constexpr const char* kTickKey = "MapUI.updateLife";
    static constexpr const char* kGoldKey = "MapUI.updateGold";

    MapUI();
    static MapUI* create();
    /// A new scene holding one map; hides the banner.
    static ge::Stage* scene();
    /// Registers scene 4 with the curtain, the map warm-up of the loading pipeline and
    /// the gold fly of SceneManager.
    static void registerScene();

    void MapUIInit();

    /// Starts a switch through the curtain (the existing one, tag 20000, or a new one).
    void loadScene(int id, int level, int value, bool flag1, bool flag2, bool flag3);
    /// Opens the level-start dialog for `level` (tag 1005); nothing for a level above the
    /// startable one or while such a dialog is open.
    void Show_StartLevelByLevel(int level);
    /// The level-start dialog for the current level.
    void showBaoLevel();
    /// The booster gift window.
    void showPropGift();
    /// `n` coins fly from the screen centre into the gold panel.
    void Show_GoldFly(int n);
    /// The heart fly at the hearts panel (after buying hearts).
    void Show_heart_fly();
    void setCurrLife(int hearts);

    /// Jumps the scroll view so that the level's button is about the screen centre.
    void scrollToLevel(int level);

    // ---- state, for the windows above the map and for tests ------------------------
    bool isReady() const { return m_ready; }
    int unlockedLevel() const { return m_unlocked; }
    int startableLevel() const { return m_startable; }
    int hearts() const { return m_hearts; }
    int maxHearts() const { return m_maxHearts; }
    int shownGold() const { return m_shownGold; }
    int goldStep() const { return m_goldStep; }
    int starsShown() const { return m_starsShown; }
    long runningAnchor() const { return m_runningAnchor; }
    ge::LayoutRoot* layoutRoot() const { return m_layout; }
    ge::ScrollView* scrollView() const { return m_scroll; }
    /// The button of `level` (1..300), or null when its row is missing.
    ge::Button* levelButton(int level) const;
    /// Position of the button of `level` in the scroll content (from "LevelMapData.csv").
    ge::Pt2 levelPosition(int level) const;
    /// Height of the map pages stacked in the scroll content.
    float pagesHeight() const { return m_pagesHeight; }

    void onEnter() override;
    void onExit() override;

private:
    // map_ui_init.cpp
    void findWidgets();
    void buildMapPages();
    void initLevelBt(int unlocked);
    void makeFullButton(int index);
    void makeLockedButton(int index);
    void addModeIcon(ge::Button* button, int level);
    void addLevelNumber(ge::Button* button, int level);
    void addGuanKa(ge::Button* button);
    void addStar(int n, ge::Pt2 pos);
    void placeMarker();
    void bindSideButtons();
    void bindSideButton(const std::string& name, int style, void (MapUI::*action)());
    void onLevelButton(ge::Widget* sender, ge::TouchPhase phase);

    // the side buttons' actions
    void onGoldGift();
    void onPropGift();
    void onShop();
    void onVideo();
    void onMagic();
    void onLogin();
    void onOnline();
    void onRate();
    void onLifeAdd();

    // map_ui_update.cpp
    void updateLife(float dt);
    void updateGold(float dt);
    void updateMoveNv();
    void showButton();
    void afterOpening();
    void flyOneCoin();

    ge::Shared<ge::LayoutRoot> m_layout;
    ge::ScrollView* m_scroll = nullptr;
    std::vector<ge::Shared<ge::Button>> m_levelBtns;
    std::vector<ge::Pt2> m_levelPos;
    std::vector<bool> m_hasRow;

    int m_unlocked = 1;
    int m_startable = 1;
    int m_hearts = 0;
    int m_maxHearts = 0;
    long m_runningAnchor = 0;
    int m_shownGold = 0;
    int m_goldStep = -1;
    int m_onlineTicks = 0;
    bool m_ready = false;
    int m_goldFlyCount = 0;
    ge::Pt2 m_goldFlyOrigin;
    int m_starsShown = 0;
    float m_pagesHeight = 0;
    float m_bottomMargin = 0;  // the content below the pages, as high as the bottom buttons
    float m_pageScaleX = 1;    // the pages stretched sideways to a screen wider than them

    ge::Element* m_topPanel = nullptr;
    ge::Element* m_leftPanel = nullptr;
    ge::Element* m_bottomPanel = nullptr;
    ge::Element* m_rightPanel = nullptr;
    ge::Element* m_full = nullptr;
    ge::Element* m_lifeMin = nullptr;
    ge::Element* m_lifeSec = nullptr;
    ge::Element* m_colon = nullptr;
    ge::Element* m_lifeAddBtn = nullptr;
    ge::Element* m_lifeNum = nullptr;
    ge::Element* m_lifePanel = nullptr;
    ge::Element* m_goldPanel = nullptr;
    ge::Element* m_goldNum = nullptr;
    ge::Element* m_addGoldBtn = nullptr;
    ge::Element* m_onlineTime = nullptr;
    ge::Element* m_videoBtn = nullptr;
    ge::Element* m_onlineBtn = nullptr;
    ge::Element* m_loginTip = nullptr;
    ge::Element* m_onlineTip = nullptr;
    ge::Element* m_marker = nullptr;
};
