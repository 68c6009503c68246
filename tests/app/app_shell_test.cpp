// Start-up, the loading pipeline, the cloud curtain and the popup pattern.

#include <gtest/gtest.h>

#include "app/app_manager.h"
#include "app/cloud_load_ui.h"
#include "app/load_pipeline.h"
#include "app/load_ui.h"
#include "app/popup_window.h"
#include "app/scene_manager.h"
#include "app_fixture.h"
#include "engine/graph/stage.h"
#include "engine/ui/layout.h"
#include "progress/data_manager.h"

namespace {

using AppShell = AppFixture;

// The mode follows height divided by width. 2160/1080 = 2.0 and 1280/622 = 2.06 are tall screens,
// mode 2; 1920/1080 = 1.78 and 1280/800 = 1.6 are mode 0; 2048/1536 = 1.33 is mode 1, the one case
// that stretches to an exact fit.
TEST_F(AppShell, PhoneModeFollowsTheAspect) {
    struct Case {
        ge::Extent frame;
        int mode;
        ge::FitPolicy policy;
    };
    for (Case c : {Case{{1080, 2160}, 2, ge::FitPolicy::fixedHeight}, Case{{1080, 1920}, 0, ge::FitPolicy::fixedHeight},
                   Case{{800, 1280}, 0, ge::FitPolicy::fixedHeight}, Case{{1536, 2048}, 1, ge::FitPolicy::exactFit},
                   Case{{622, 1280}, 2, ge::FitPolicy::fixedHeight}}) {
        // Each case is a start of its own, so the app, the pipeline and the data-loaded flag are
        // put back around it; otherwise a later launch would find the state of the one before.
        ge::App::get().reset();
        launch(c.frame);
        EXPECT_EQ(AppManager::getInstance()->getPhoneMode(), c.mode) << c.frame.w << "x" << c.frame.h;
        EXPECT_EQ(ge::App::get().fitPolicy(), c.policy);
        ge::App::get().reset();
        LoadPipeline::get().reset();
        DataManager::getInstance()->setDataLoaded(false);
    }
}

TEST_F(AppShell, LayoutFixUpsHonourPanelNames) {
    struct Case {
        const char* name;
        bool panel;
    };
    // A panel is told by the start of its name, with the first letter in either case. "Pane" is
    // too short, and "MyPanel" has the word in the wrong place.
    for (Case c : {Case{"Panel", true}, Case{"panel_top", true}, Case{"PanelX", true}, Case{"Pane", false},
                   Case{"Panl", false}, Case{"MyPanel", false}, Case{"", false}}) {
        auto* e = ge::Element::create();
        e->setName(c.name);
        EXPECT_EQ(SceneManager::isPanel(e), c.panel) << c.name;
    }
    // Builds the same tree twice, as the fix-ups change positions in place. A parent shifts its
    // children by size times anchor: the root by (50, 100), the panel by (40, 40) and inPanel by
    // (2, 2).
    auto build = [] {
        auto* root = ge::Element::create();
        root->setSize({100, 200});
        root->setAnchor({0.5f, 0.5f});
        auto* panel = ge::Element::create();
        panel->setName("PanelTop");
        panel->setSize({40, 40});
        panel->setAnchor({1, 1});
        panel->setPosition(10, 10);
        root->addChild(panel);
        auto* inPanel = ge::Element::create();
        inPanel->setPosition(1, 1);
        inPanel->setSize({4, 4});
        inPanel->setAnchor({0.5f, 0.5f});
        panel->addChild(inPanel);
        auto* leaf = ge::Element::create();
        leaf->setPosition(0, 0);
        inPanel->addChild(leaf);
        auto* btn = ge::Element::create();
        btn->setName("Btn");
        btn->setPosition(5, 5);
        root->addChild(btn);
        return root;
    };
    ge::Element* plain = build();
    SceneManager::adjustLayoutPostion(plain);
    // The plain fix-up shifts panels too: 10 + 50 and 10 + 100 for PanelTop, 1 + 40 for its child,
    // 5 + 50 and 5 + 100 for Btn.
    EXPECT_EQ(plain->childByName("PanelTop")->position(), ge::Pt2(60, 110));
    EXPECT_EQ(plain->childByName("PanelTop")->children()[0]->position(), ge::Pt2(41, 41));
    EXPECT_EQ(plain->childByName("Btn")->position(), ge::Pt2(55, 105));

    ge::Element* aware = build();
    SceneManager::adjustLayoutPostion1(aware);
    ge::Element* panel = aware->childByName("PanelTop");
    EXPECT_EQ(panel->position(), ge::Pt2(10, 10));              // a panel keeps its place
    EXPECT_EQ(panel->children()[0]->position(), ge::Pt2(1, 1));  // children of a panel: no shift
    // ...but their own children take their own parents' anchors.
    EXPECT_EQ(panel->children()[0]->children()[0]->position(), ge::Pt2(2, 2));
    // A child of the root that is not a panel still takes the root's shift, as in the plain
    // fix-up.
    EXPECT_EQ(aware->childByName("Btn")->position(), ge::Pt2(55, 105));
    harness->tick();
}

TEST_F(AppShell, ButtonAnimationsEndAtTheirScales) {
    auto* b = ge::Element::create();
    harness->stage()->addChild(b);
    DataManager* data = DataManager::getInstance();
    data->BtnOn_Ani0(b, 1);
    harness->seconds(1);
    EXPECT_FLOAT_EQ(b->scale(), 0.95f);
    data->BtnOff_Ani0(b, 1);
    harness->seconds(2);
    EXPECT_FLOAT_EQ(b->scale(), 1.0f);
    // The end scale alone would not show an action that is still running, so the count is checked
    // as well.
    EXPECT_EQ(b->runningActionCount(), 0);
    data->BtnOn_Ani1(b, 1);
    harness->seconds(1);
    EXPECT_FLOAT_EQ(b->scale(), 1.1f);
    data->customAnimationLayer(b);
    // Checked without a tick in between: the call itself squashes the element, and the animation
    // then brings both axes back to 1, although the scale was 1.1 before.
    EXPECT_FLOAT_EQ(b->scaleY(), 0.6f);
    harness->seconds(1);
    EXPECT_FLOAT_EQ(b->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(b->scaleY(), 1.0f);
}

// A window with one button that counts its presses.
class CountingWindow : public PopupWindow {
public:
    // The layout is loaded first because the button is looked up in it, so the test must write
    // UI/Test.json before it makes the window. onOut then starts the opening animation.
    CountingWindow() {
        loadLayout("UI/Test.json", FixUp::panelAware);
        bindButton("OkBtn", [this](ge::Widget*) { ++presses; });
        onOut();
    }
    int presses = 0;
};

TEST_F(AppShell, ButtonTappedDuringOutAniActsOnlyOnceReady) {
    write("UI/Test.json", layout(R"({"kind":"button","name":"OkBtn","position":[360,640],"size":[200,100]})", 0.5, 0.3));
    auto* w = ge::make<CountingWindow>();
    harness->stage()->addChild(w);
    harness->tick();
    // Both taps hit the middle of the button while the 0.5 s opening runs. They must be dropped,
    // not kept for later: the count is 1 after the third tap, not 3.
    harness->tap({360, 640});
    harness->tap({360, 640});
    EXPECT_EQ(w->presses, 0);
    EXPECT_FALSE(w->isReady());
    EXPECT_EQ(sound->count("playEffect", "sound/fx_33.ogg"), 0);  // no table in this test
    harness->seconds(0.5);
    EXPECT_TRUE(w->isReady());
    harness->tap({360, 640});
    EXPECT_EQ(w->presses, 1);
    // Closing: not ready during "inAni", then gone.
    ge::Weak<CountingWindow> watch(w);
    // onIn starts the 0.3 s closing, and the window removes itself when that ends, so w must not
    // be used after the 0.4 s wait. The weak reference sees the removal without keeping the window
    // alive.
    w->onIn();
    harness->tap({360, 640});
    EXPECT_EQ(w->presses, 1);
    harness->seconds(0.4);
    EXPECT_TRUE(watch.expired());
}

TEST_F(AppShell, WindowBlocksTouchesBelowIt) {
    write("UI/Test.json", layout("", 0.1, 0.1));
    int below = 0;
    auto* under = ge::Element::create();
    auto* hook = ge::TouchHook::create();
    hook->onBegan = [&](const ge::Touch&) {
        // Returning true claims the touch. The first tap proves that the hook works without a
        // window, so the unchanged count later is the window's doing.
        ++below;
        return true;
    };
    under->addTouchHook(hook);
    harness->stage()->addChild(under);
    harness->tap({10, 10});
    EXPECT_EQ(below, 1);
    // No time passes between adding the window and the tap, so it has to block even while it is
    // still opening. The layout has no OkBtn, and the window must cope with that.
    harness->stage()->addChild(ge::make<CountingWindow>());
    harness->tap({10, 10});
    EXPECT_EQ(below, 1);
}

TEST_F(AppShell, LoadingRunsOverSeveralFramesAndWarmsTheMapAtTheTwentyFifthLoad) {
    // 26 loads take the count past the 25th with one to spare, so a warm-up that came at the very
    // end would be noticed.
    writeLoadingScreen(26);
    int warmUps = 0;
    int warmUpAt = -1;
    launch();  // the map installs its own warm-up at start: watch it from here on
    LoadPipeline::setMapWarmUp([&](LoadUI*) {
        ++warmUps;
        // Notes how many loads were finished at the moment of the call, not just that it came.
        warmUpAt = LoadPipeline::get().finishedLoads();
    });
    LoadPipeline& p = LoadPipeline::get();
    EXPECT_TRUE(p.isRunning());
    EXPECT_EQ(p.armatureTotal(), 0);  // the tables are read on the next frame
    harness->tick();
    EXPECT_EQ(p.armatureTotal(), 26);
    // The 600 bounds the wait, so a stuck pipeline fails with its counters printed instead of
    // hanging.
    ASSERT_TRUE(ge::App::get().runUntil([&] { return p.isFinished(); }, 600))
        << "finished " << p.finishedLoads() << " cursor " << p.cursor();
    EXPECT_EQ(warmUps, 1);
    EXPECT_EQ(warmUpAt, LoadPipeline::kMapWarmUpAt);
    EXPECT_EQ(p.finishedLoads(), 26);
    EXPECT_EQ(sound->musicPath(), "music/Game_scene.mp3");
    EXPECT_EQ(sound->count("preloadEffect"), 26);  // one sound per finished load
    // The callback refers to locals of this test and is held beyond it, so it is taken out before
    // they go.
    LoadPipeline::setMapWarmUp(nullptr);
}

TEST_F(AppShell, NoWarmUpWithTwentyFourLoadsAndNoLoadsKeepsLoadAni) {
    // 24 is one load short of the warm-up. With 0 nothing ever finishes, so isFinished stays false
    // and loadAni keeps looping.
    for (int n : {24, 0}) {
        writeLoadingScreen(n);
        int warmUps = 0;
        launch();
        LoadPipeline::setMapWarmUp([&](LoadUI*) { ++warmUps; });
        harness->seconds(10);
        EXPECT_EQ(warmUps, 0);
        auto* ui = dynamic_cast<LoadUI*>(ge::App::get().runningStage()->childByName("LoadUI"));
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(LoadPipeline::get().isFinished(), n > 0);
        EXPECT_EQ(ui->layoutRoot()->isAnimationPlaying("loadAni"), n == 0);
        LoadPipeline::setMapWarmUp(nullptr);
        // Clears the first round away, so that the second launch loads again with its own table.
        ge::App::get().reset();
        LoadPipeline::get().reset();
        DataManager::getInstance()->setDataLoaded(false);
    }
}

TEST_F(AppShell, ReturningToTheLoadingScreenSkipsThePipeline) {
    writeLoadingScreen(2);
    launch();
    ASSERT_TRUE(ge::App::get().runUntil([] { return LoadPipeline::get().isFinished(); }, 600));
    // The finished pipeline is left as it is, unlike in the test above. The new screen must go
    // straight to its opening animation, and the same count a second later shows that no load was
    // started again.
    int loadsBefore = LoadPipeline::get().finishedLoads();
    ge::App::get().replaceStage(LoadUI::scene());
    harness->tick();
    auto* ui = dynamic_cast<LoadUI*>(ge::App::get().runningStage()->childByName("LoadUI"));
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(ui->layoutRoot()->isAnimationPlaying("loadAni"));
    EXPECT_TRUE(ui->layoutRoot()->isAnimationPlaying("outAni"));
    harness->seconds(1);
    EXPECT_EQ(LoadPipeline::get().finishedLoads(), loadsBefore);
}

TEST_F(AppShell, CurtainSwitchesAfterPointEightSecondsAndIsReused) {
    writeLoadingScreen(1);
    launch();
    harness->tick();
    auto* screen = ge::App::get().runningStage()->childByName("LoadUI");
    ASSERT_NE(screen, nullptr);
    CloudLoadUI* first = CloudLoadUI::onScreen(screen);
    EXPECT_EQ(CloudLoadUI::onScreen(screen), first);  // reused, not a second one
    EXPECT_EQ(first->localZ(), CloudLoadUI::kZOrder);
    int built = 0;
    // Scene 99 belongs to this test. Its builder counts the calls and checks that the level passes
    // through the curtain.
    CloudLoadUI::registerScene(99, [&](const SceneArgs& args) {
        ++built;
        EXPECT_EQ(args.level, 12);
        auto* s = ge::Stage::create();
        s->setName("target");
        return s;
    });
    first->loadScene(99, 12, 0, false, false, false);
    // 47 ticks of 1/60 s are 0.783 s, just short of the switch.
    harness->tick(47);
    EXPECT_EQ(built, 0);
    harness->tick(1);  // 0.8 s = 48 ticks
    EXPECT_EQ(built, 1);
    // The builder has run, but the new stage becomes the running one a frame later.
    harness->tick();
    EXPECT_EQ(ge::App::get().runningStage()->name(), "target");
    // The builder refers to the local counter, so it is unregistered before the test returns.
    CloudLoadUI::registerScene(99, nullptr);
}

TEST_F(AppShell, UnknownSceneBuildsNothingAndKeepsTheScreen) {
    writeLoadingScreen(1);
    launch();
    harness->tick();
    ge::Stage* before = ge::App::get().runningStage();
    auto* screen = before->childByName("LoadUI");
    CloudLoadUI* curtain = CloudLoadUI::onScreen(screen);
    ge::Weak<CloudLoadUI> watch(curtain);
    // No builder is registered here for scene 5. The curtain must still go away, or it would cover
    // a screen that has not changed.
    curtain->loadScene(5);
    harness->seconds(1);
    EXPECT_EQ(ge::App::get().runningStage(), before);
    EXPECT_TRUE(watch.expired());  // the curtain removed itself
}

TEST_F(AppShell, CurtainOpensOnTheNewScreenAndRemovesItself) {
    write("UI/CloudLoadUI_Min.json", layout("", 0.5, 0.5));
    auto* curtain = CloudLoadUI::create();
    harness->stage()->addChild(curtain, CloudLoadUI::kZOrder, CloudLoadUI::kTag);
    ge::Weak<CloudLoadUI> watch(curtain);
    // 0.2 s of waiting plus a 0.5 s animation end at 0.7 s: not done after the first step, gone
    // after the second.
    curtain->delayOnIn(0.2f);
    harness->seconds(0.2);
    EXPECT_FALSE(curtain->isDone());
    harness->seconds(0.5);
    EXPECT_TRUE(watch.expired());
}

TEST_F(AppShell, BackgroundPausesMusicAndForegroundResumesOnlyWhenOn) {
    writeLoadingScreen(1);
    launch();
    harness->seconds(0.5);
    ASSERT_TRUE(sound->isMusicPlaying());
    ge::App::get().enterBackground();
    EXPECT_FALSE(sound->isMusicPlaying());
    ge::App::get().enterForeground();
    EXPECT_TRUE(sound->isMusicPlaying());
    // With the switch off, the same round trip must leave the music silent; the first round trip
    // showed that it resumes when on.
    AudioManager::GetInstance()->setMusicSwitch(false);
    ge::App::get().enterBackground();
    ge::App::get().enterForeground();
    EXPECT_FALSE(sound->isMusicPlaying());
}

}  // namespace
