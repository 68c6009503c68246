// Every screen and window of the game, at every screen shape the game supports, lies
// whole inside the visible rectangle.
//
// Each case is one screen or window built headless in a fresh game process on a screen of
// one shape (width ÷ height 0.45, 0.486 = the desktop's 622 x 1280, 0.5625, 0.625 and 0.75) and
// brought to where a player sees it at rest (appeared, ready, the curtain gone). Then every
// element that draws something is checked:
//   - its box lies inside the visible rectangle, give or take kTolerance;
//   - a dimming layer (a colour layer with any opacity, or a widget named "dim") covers the
//     whole visible rectangle instead;
//   - widgets marked "bleed" in their layout and the elements the case names as bleeding
//     (backdrops larger than the screen) are let through, with what they hold;
//   - what a clipping widget (a scroll view, a clipping panel) holds is cut to it, so only
//     the clipping widget itself is checked.
// Hidden and fully transparent elements draw nothing and are skipped.
//
// Adding a screen or window: append a Screen to kScreens below, with
//   - its name (the test's name, letters and digits only);
//   - `show`, which builds it on the running stage of the fixture's process the way the
//     game opens it (a map, a level, or a plain stage under it, as the game would have)
//     and ticks until it stands still; the fixture offers openMap(), openLevel(),
//     plainStage() and the harness;
//   - `bleeding`, the names of code-made elements allowed past the edges (layout widgets
//     say so themselves with "bleed": true).
// A window whose layout has a "_Min" variant is checked with that variant at the shapes of
// phone mode 2 (0.45 and 0.486) automatically, since the window picks its file itself.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "layout/game_process.h"
#include "app/app_manager.h"
#include "app/cloud_load_ui.h"
#include "app/load_pipeline.h"
#include "app/load_ui.h"
#include "audio/audio_manager.h"
#include "data/level_headers.h"
#include "engine/core/wall_clock.h"
#include "engine/gfx/fonts.h"
#include "engine/gfx/image_info.h"
#include "engine/graph/emitter.h"
#include "engine/graph/labels.h"
#include "engine/graph/picture.h"
#include "engine/rig/rig.h"
#include "engine/rig/rig_library.h"
#include "engine/sound/recording_sound.h"
#include "engine/store/key_store.h"
#include "engine/testkit/harness.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "game/game_ui.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"
#include "progress/ud_manager.h"
#include "ui/dialogs/laud_ui.h"
#include "ui/dialogs/pause_ui.h"
#include "ui/dialogs/set_ui.h"
#include "ui/game_over_ui.h"
#include "ui/game_revive_ui.h"
#include "ui/buy_prop_ui.h"
#include "ui/game_win_ui.h"
#include "ui/level_start_dialog.h"
#include "ui/lock_magic_level_ui.h"
#include "ui/map_ui.h"
#include "ui/rewards/double_video_ui.h"
#include "ui/rewards/get_props_ui.h"
#include "ui/rewards/online_ui.h"
#include "ui/rewards/sign_ui.h"
#include "ui/rewards/video_ui.h"
#include "ui/school/magic_explain.h"
#include "ui/school/magic_lock.h"
#include "ui/school/magic_school.h"
#include "ui/shop/gift_ui.h"
#include "ui/shop/heart_ui.h"
#include "ui/shop/shop_ui.h"
#include "ui/unlock_magic_level_ui.h"

namespace {

/// Design units a box may pass the edge by (rounding, soft picture edges).
constexpr float kTolerance = 1.5f;

struct Shape {
    const char* name;
    float width, height;  // pixels of the device screen
};
const Shape kShapes[] = {
    {"045", 576, 1280},     // 0.45: the narrowest phone mode 2 screen we support
    {"0486", 622, 1280},    // the desktop frame
    {"05625", 1080, 1920},  // 9:16, phone mode 0, the design itself
    {"0625", 800, 1280},    // the widest of phone mode 0: the design's layouts 80 wider
    {"075", 1536, 2048},    // 3:4, phone mode 1, stretched
};

class ScreenFit;

struct Screen {
    const char* name;
    std::function<void(ScreenFit&)> show;
    std::vector<std::string> bleeding;
};

/// One case: a fresh game process on a screen of the case's shape.
class ScreenFit : public ::testing::TestWithParam<std::tuple<Shape, std::size_t>> {
  public:
    void SetUp() override {
        const Shape& shape = std::get<0>(GetParam());
        process = std::make_unique<GameProcess>(ge::Extent{shape.width, shape.height});
        harness = process->harness.get();
    }
    void TearDown() override { process.reset(); }

    void loadEverything() { process->loadEverything(); }
    void run(ge::Stage* stage) { process->run(stage); }
    ge::Stage* plainStage() { return process->plainStage(); }
    MapUI* openMap() { return process->openMap(); }
    GameUI* openLevel(int level) { return process->openLevel(level); }
    static BubbleNum someCounts() { return GameProcess::someCounts(); }
    /// The map with the window `make` builds opened over it, appeared and at rest (built
    /// once the map is there: a window no one holds goes with the frame it was made in).
    void onMap(const std::function<ge::Element*()>& make, int z = 0) {
        MapUI* map = openMap();
        ASSERT_NE(map, nullptr);
        map->addChild(make(), z);
        harness->seconds(1.0);
    }
    /// The magic school open, with a red brew under way.
    void schoolOpen() {
        DataManager* data = DataManager::getInstance();
        data->setLockMagic(false);
        data->setLevelLock(36);
        data->setShowMapLevel(36);
        data->setItemMagic(0);
        data->setMagicState(1);
        data->setStartMagic(GameProcess::kNow - 600);
        data->setMagic1(0);
    }

    std::unique_ptr<GameProcess> process;
    ge::Harness* harness = nullptr;
};

const std::vector<Screen>& screens() {
    static const std::vector<Screen> kScreens = {
        {"TitleLoading",
         [](ScreenFit& f) {
             f.run(LoadUI::scene());
             f.harness->seconds(0.2);
         },
         {}},
        {"TitleReady",
         [](ScreenFit& f) {
             f.loadEverything();
             f.run(LoadUI::scene());
             f.harness->seconds(1.0);
         },
         {}},
        {"CurtainClosed",
         [](ScreenFit& f) {
             ge::Stage* s = f.plainStage();
             CloudLoadUI::onScreen(s)->loadScene(99);  // no such scene: it stays closed
             f.harness->seconds(1.0);
         },
         {}},
        {"Map", [](ScreenFit& f) { f.openMap(); }, {}},
        {"MapFarUp",
         [](ScreenFit& f) {
             DataManager::getInstance()->setLevelLock(150);
             DataManager::getInstance()->setShowMapLevel(150);
             f.openMap();
         },
         {}},
        {"LevelStartLocked",
         [](ScreenFit& f) {
             MapUI* map = f.openMap();
             ASSERT_NE(map, nullptr);
             map->addChild(LockMagicLevelUI::createLevel(1), 10, LevelStartDialog::kTag);
             f.harness->seconds(1.0);
         },
         {}},
        {"LevelStartMagic",
         [](ScreenFit& f) {
             MapUI* map = f.openMap();
             ASSERT_NE(map, nullptr);
             map->addChild(UnlockMagicLevelUI::createLevel(1), 10, LevelStartDialog::kTag);
             f.harness->seconds(1.0);
         },
         {}},
        // The background is larger than narrow screens; the witch stands at the left edge
        // with her broom past it, as on the design. The board follows its grid, eleven
        // cells across the visible width: special bubbles larger than a cell (black holes,
        // clouds) reach past the edge columns.
        {"Level", [](ScreenFit& f) { f.openLevel(1); }, {"gameBg", "girl", "m_bubble_parent"}},
        {"LevelThirty",
         [](ScreenFit& f) { f.openLevel(30); },
         {"gameBg", "girl", "m_bubble_parent"}},
        {"ReviveOffer",
         [](ScreenFit& f) {
             f.plainStage()->addChild(GameReviveUI::createBuy(0, 5, 11, ScreenFit::someCounts()),
                                      120);
             f.harness->seconds(1.0);
         },
         {}},
        {"Win",
         [](ScreenFit& f) {
             DataManager::getInstance()->setCurrLevel(1);
             f.plainStage()->addChild(GameWinUI::createWin(2945, 3, ScreenFit::someCounts()), 130);
             f.harness->seconds(4.0);
         },
         {}},
        {"Lose",
         [](ScreenFit& f) {
             f.plainStage()->addChild(GameOverUI::createOver(ScreenFit::someCounts()), 130);
             f.harness->seconds(1.0);
         },
         {}},
        {"BoosterPurchase",
         [](ScreenFit& f) {
             f.plainStage()->addChild(BuyPropUI::createBuy(1), 152);
             f.harness->seconds(1.0);
         },
         {}},
        // Level 2 on a fresh save: the rainbow's unlock show, then its tutorial over the
        // level, with the rainbow loaded. The pointer's box stands on its target cell, in
        // the last column, as the board does.
        {"LevelTwoTutorial",
         [](ScreenFit& f) { f.openLevel(2); },
         {"gameBg", "girl", "m_bubble_parent", "UI_XSYD_Am"}},
        // The windows around the game, each over the map (or the level) it opens on.
        {"ExitDialog",
         [](ScreenFit& f) {
             f.openMap();
             PlatformManager::GetInstance()->ExitGame();
             f.harness->seconds(1.0);
         },
         {}},
        {"RatingPrompt",
         [](ScreenFit& f) {
             f.onMap([] { return static_cast<ge::Element*>(LaudUI::create()); }, LaudUI::kTag);
         },
         {}},
        {"SettingsOpen",
         [](ScreenFit& f) {
             MapUI* map = f.openMap();
             ASSERT_NE(map, nullptr);
             for (const auto& c : map->children())
                 if (auto* panel = dynamic_cast<SetUI*>(c.get())) panel->open();
             f.harness->seconds(1.0);
         },
         {}},
        {"SettingsInLevel",
         [](ScreenFit& f) {
             GameUI* ui = f.openLevel(1);
             ASSERT_NE(ui, nullptr);
             if (auto* panel = dynamic_cast<SetUI*>(ui->childByName("SetUI"))) panel->open();
             f.harness->seconds(1.0);
         },
         {"gameBg", "girl", "m_bubble_parent"}},
        {"Pause",
         [](ScreenFit& f) {
             GameUI* ui = f.openLevel(1);
             ASSERT_NE(ui, nullptr);
             ui->pause_game();
             f.harness->seconds(1.0);
         },
         {"gameBg", "girl", "m_bubble_parent"}},
        {"OnlineInLevel",
         [](ScreenFit& f) {
             GameUI* ui = f.openLevel(1);
             ASSERT_NE(ui, nullptr);
             OnLineUI* window = OnLineUI::create();
             window->setGame();
             ui->addChild(window, OnLineUI::kZOrder);
             f.harness->seconds(1.0);
         },
         {"gameBg", "girl", "m_bubble_parent"}},
        {"RewardNotice",
         [](ScreenFit& f) {
             f.openMap();
             PlatformManager::GetInstance()->showPropInfoUI(
                 {{0, 2}, {1, 2}, {2, 2}, {3, 1}, {6, 5000}});
             f.harness->seconds(0.5);
         },
         {}},
        {"PayMessage",
         [](ScreenFit& f) {
             f.openMap();
             PlatformManager::GetInstance()->ShowMsgUI(0, false, 0);
             PlatformManager::GetInstance()->ShowMsgUI(3, true, 5.0f);
             f.harness->seconds(1.0);
         },
         {}},
        {"VideoOffer",
         [](ScreenFit& f) {
             f.onMap([] { return static_cast<ge::Element*>(VideoUI::create()); }, VideoUI::kZOrder);
         },
         {}},
        {"DoubleReward",
         [](ScreenFit& f) {
             f.onMap(
                 [] {
                     DoubleVideoUI* dialog = DoubleVideoUI::create();
                     dialog->initDailyReward(6, false, false);
                     return static_cast<ge::Element*>(dialog);
                 },
                 DoubleVideoUI::kZOrder);
         },
         {}},
        {"Shop",
         [](ScreenFit& f) {
             f.onMap([] { return static_cast<ge::Element*>(ShopUI::createBuy(false)); });
         },
         {}},
        {"Hearts",
         [](ScreenFit& f) {
             f.onMap([] { return static_cast<ge::Element*>(HeartUI::CreateLife(true)); });
         },
         {}},
        {"GoldGift",
         [](ScreenFit& f) {
             f.onMap(
                 [] { return static_cast<ge::Element*>(GiftUI::createGift(GiftUI::kGoldGift)); },
                 GiftUI::kZOrder);
         },
         {}},
        {"BoosterGift",
         [](ScreenFit& f) {
             f.onMap(
                 [] { return static_cast<ge::Element*>(GiftUI::createGift(GiftUI::kPropGift)); },
                 GiftUI::kZOrder);
         },
         {}},
        {"SignIn",
         [](ScreenFit& f) {
             f.onMap([] { return static_cast<ge::Element*>(SignUI::createReward(7)); });
         },
         {}},
        {"OnlineRewards",
         [](ScreenFit& f) {
             f.onMap([] { return static_cast<ge::Element*>(OnLineUI::create()); },
                     OnLineUI::kZOrder);
         },
         {}},
        {"OnlineRewardPopup",
         [](ScreenFit& f) {
             f.onMap([] { return static_cast<ge::Element*>(GetPropsUI::CreateProps(3, 1)); },
                     GetPropsUI::kZOrder);
         },
         {}},
        {"MagicSchool",
         [](ScreenFit& f) {
             f.schoolOpen();
             f.onMap([] { return static_cast<ge::Element*>(MagicSchool::create()); });
         },
         {}},
        {"PotionPanel",
         [](ScreenFit& f) {
             f.schoolOpen();
             f.onMap([] { return static_cast<ge::Element*>(MagicExplain::CreateExplain(0)); });
         },
         {}},
        {"SchoolLocked",
         [](ScreenFit& f) {
             f.onMap([] { return static_cast<ge::Element*>(MagicLock::create()); });
         },
         {}},
    };
    return kScreens;
}

// ---- the check ------------------------------------------------------------------------

bool drawsNothing(const ge::Element* e) {
    if (!e->isVisible() || e->displayedOpacity() == 0) return true;
    if (dynamic_cast<const ge::Emitter*>(e)) return true;  // particles come and go
    if (auto* p = dynamic_cast<const ge::Panel*>(e)) return !p->hasFill() || p->fill().a == 0;
    if (dynamic_cast<const ge::Widget*>(e)) return false;
    return !(dynamic_cast<const ge::Picture*>(e) || dynamic_cast<const ge::TextLabel*>(e) ||
             dynamic_cast<const ge::FontLabel*>(e) || dynamic_cast<const ge::DigitLabel*>(e) ||
             dynamic_cast<const ge::Rig*>(e) || dynamic_cast<const ge::ColourLayer*>(e));
}

bool isDim(const ge::Element* e) {
    return dynamic_cast<const ge::ColourLayer*>(e) != nullptr || e->name() == "dim";
}

std::string pathOf(const ge::Element* e) {
    std::string path;
    for (; e; e = e->parent()) {
        std::string n = e->name().empty() ? "?" : e->name();
        path = path.empty() ? n : n + "/" + path;
    }
    return path;
}

std::string boxText(ge::Rect r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f) to (%.1f, %.1f)", r.x, r.y, r.x + r.w, r.y + r.h);
    return buf;
}

void check(const ge::Element* e, ge::Rect visible, const std::set<std::string>& bleeding,
           std::vector<std::string>& faults) {
    if (!e->isVisible()) return;
    if (bleeding.count(e->name())) return;
    auto* w = dynamic_cast<const ge::Widget*>(e);
    if (w && w->bleeds()) return;
    const ge::Rect box = e->worldBoundingBox();
    if (!drawsNothing(e) && box.w > 0 && box.h > 0) {
        const float t = kTolerance;
        if (isDim(e)) {
            if (box.x > visible.x + t || box.y > visible.y + t ||
                box.x + box.w < visible.x + visible.w - t ||
                box.y + box.h < visible.y + visible.h - t)
                faults.push_back(pathOf(e) + " dims " + boxText(box) + ", not the whole screen");
        } else if (box.x < visible.x - t || box.y < visible.y - t ||
                   box.x + box.w > visible.x + visible.w + t ||
                   box.y + box.h > visible.y + visible.h + t) {
            faults.push_back(pathOf(e) + " at " + boxText(box));
        }
    }
    if (w && w->clipsChildren()) return;
    for (const auto& c : e->children()) check(c.get(), visible, bleeding, faults);
}

TEST_P(ScreenFit, LiesInsideTheVisibleRectangle) {
    const Screen& screen = screens()[std::get<1>(GetParam())];
    screen.show(*this);
    if (HasFatalFailure()) return;
    ge::Stage* stage = ge::App::get().runningStage();
    ASSERT_NE(stage, nullptr);
    const ge::Extent size = ge::App::get().visibleSize();
    const ge::Pt2 origin = ge::App::get().visibleOrigin();
    std::set<std::string> bleeding(screen.bleeding.begin(), screen.bleeding.end());
    std::vector<std::string> faults;
    check(stage, {origin.x, origin.y, size.w, size.h}, bleeding, faults);
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " element(s) outside the " << size.w << " x "
                                << size.h << " screen:" << all;
}

std::vector<std::size_t> allScreens() {
    std::vector<std::size_t> v;
    for (std::size_t i = 0; i < screens().size(); ++i) v.push_back(i);
    return v;
}

INSTANTIATE_TEST_SUITE_P(EveryShape, ScreenFit,
                         ::testing::Combine(::testing::ValuesIn(kShapes),
                                            ::testing::ValuesIn(allScreens())),
                         [](const ::testing::TestParamInfo<ScreenFit::ParamType>& p) {
                             return std::string(screens()[std::get<1>(p.param)].name) + "_" +
                                    std::get<0>(p.param).name;
                         });

}  // namespace
