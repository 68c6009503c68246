// Named layout animations on the fixed 1/60 s clock: exact end ticks, loops, stop,
// restart, missing timelines, pause and clean-up.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/gfx/image_info.h"
#include "engine/motion/action.h"
#include "engine/testkit/harness.h"
#include "engine/time/scheduler.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_animations.h"

namespace ge {
namespace {

class LayoutAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ImageInfo::clearCache();
        root = Layout::load("popup.json");
        ASSERT_TRUE(root->isLoaded());
        h.stage()->addChild(root);
        panel = root->childByName("Panel");
        exitBtn = root->findPath("Panel/ExitBtn");
    }

    /// Plays `name` on `on` and counts the ticks until its end callback; -1 if it never ends.
    int ticksToEnd(LayoutRoot* on, const std::string& name, int limit = 600) {
        int ended = 0;
        on->playAnimation(name, [&] { ++ended; });
        for (int i = 1; i <= limit; ++i) {
            h.tick();
            if (ended) {
                h.tick(5);
                EXPECT_EQ(ended, 1) << "the end callback ran more than once";
                return i;
            }
        }
        return -1;
    }

    Harness h{{HEXBREW_TEST_FIXTURES "/ui"}};
    Shared<LayoutRoot> root;
    Element* panel = nullptr;
    Element* exitBtn = nullptr;
};

TEST_F(LayoutAnimationTest, EndsAfterExactlyItsDuration) {
    auto* pot = root->findLayout("pot.json");
    ASSERT_NE(pot, nullptr);
    struct Case {
        LayoutRoot* on;
        const char* name;
        int ticks;
    } cases[] = {{root, "outAni", 30}, {root, "inAni", 15}, {pot, "Animation0", 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ticksToEnd(c.on, c.name), c.ticks);
    }
}

TEST_F(LayoutAnimationTest, OutAniMovesItsWidgetsAndEndsInItsFinalState) {
    int ended = 0;
    root->playAnimation("outAni", [&] { ++ended; });
    // The start state shows at once, before the first step.
    EXPECT_EQ(panel->scaleX(), 0.0f);
    EXPECT_EQ(panel->opacity(), 0);
    EXPECT_FALSE(exitBtn->isVisible());

    h.tick(14);
    EXPECT_FALSE(exitBtn->isVisible());  // a step key holds until its time (0.25 s = 15 ticks)
    h.tick();
    EXPECT_TRUE(exitBtn->isVisible());
    EXPECT_NEAR(panel->scaleX(), 0.5f, 1e-4);
    EXPECT_NEAR(panel->scaleY(), 0.5f, 1e-4);
    EXPECT_NEAR(panel->opacity(), 128, 1);

    h.tick(14);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(root->isAnimationPlaying("outAni"));
    h.tick();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(root->isAnimationPlaying("outAni"));
    EXPECT_EQ(panel->scaleX(), 1.0f);
    EXPECT_EQ(panel->opacity(), 255);
}

TEST_F(LayoutAnimationTest, StartedMidTickTakesItsFirstStepInTheNextTick) {
    // Another timeline keeps the layout's stepper running, and the play happens in the
    // action phase of a tick, before that tick's animation phase.
    root->playAnimation("VideoTipAni");
    h.tick(3);
    int ended = 0;
    std::uint64_t startTick = 0, endTick = 0;
    root->runAction(call([&] {
        startTick = Scheduler::get().tickIndex();
        root->playAnimation("outAni", [&] {
            ++ended;
            endTick = Scheduler::get().tickIndex();
        });
    }));
    h.tick(40);
    ASSERT_EQ(ended, 1);
    EXPECT_EQ(endTick - startTick, 30u);
}

TEST_F(LayoutAnimationTest, LoopingTimelineNeverEnds) {
    Element* check = root->findPath("Panel/check");
    int ended = 0;
    root->playAnimation("VideoTipAni", [&] { ++ended; });
    h.tick(90);  // 1.5 turns of a 1 s loop
    EXPECT_NEAR(check->rotation(), 180.0f, 0.01f);
    h.seconds(20);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(root->isAnimationPlaying("VideoTipAni"));
    EXPECT_GE(check->rotation(), 0.0f);
    EXPECT_LT(check->rotation(), 360.0f);
}

TEST_F(LayoutAnimationTest, StopGivesNoCallbackAndLeavesTheWidgetsWhereTheyWere) {
    int ended = 0;
    root->playAnimation("outAni", [&] { ++ended; });
    h.tick(10);
    root->stopAnimation("outAni");
    float scale = panel->scaleX();
    h.tick(60);
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(root->isAnimationPlaying("outAni"));
    EXPECT_EQ(panel->scaleX(), scale);
    EXPECT_NEAR(scale, 1.0f / 3.0f, 1e-4);

    // Stopping what is idle or unknown does nothing.
    root->stopAnimation("outAni");
    root->stopAnimation("inAni");
    root->stopAnimation("noSuchAni");
    h.tick();
    EXPECT_TRUE(h.warnings().empty());
}

TEST_F(LayoutAnimationTest, PlayingAgainRestartsAndDropsTheEarlierCallback) {
    int first = 0, second = 0;
    root->playAnimation("outAni", [&] { ++first; });
    h.tick(20);
    EXPECT_NEAR(panel->scaleX(), 20.0f / 30.0f, 1e-4);
    root->playAnimation("outAni", [&] { ++second; });
    EXPECT_EQ(panel->scaleX(), 0.0f);
    h.tick(29);
    EXPECT_EQ(second, 0);
    h.tick();
    EXPECT_EQ(second, 1);
    h.tick(60);
    EXPECT_EQ(first, 0);
}

TEST_F(LayoutAnimationTest, MissingTimelineEndsOnTheNextTickWithALogLine) {
    EXPECT_EQ(ticksToEnd(root, "loadAni"), 1);
    ASSERT_FALSE(h.warnings().empty());
    EXPECT_NE(h.warnings().back().find("layout \"popup.json\" has no animation \"loadAni\""), std::string::npos);

    // The empty root of a refused file behaves the same.
    Shared<LayoutRoot> empty = Layout::fromText("{", "broken.json");
    h.stage()->addChild(empty);
    EXPECT_EQ(ticksToEnd(empty, "outAni"), 1);
}

TEST_F(LayoutAnimationTest, FollowsThePauseOfTheLayoutRoot) {
    int ended = 0;
    root->playAnimation("outAni", [&] { ++ended; });
    h.tick(10);
    root->pause();
    h.tick(60);
    EXPECT_EQ(ended, 0);
    EXPECT_NEAR(panel->scaleX(), 1.0f / 3.0f, 1e-4);
    root->resume();
    h.tick(19);
    EXPECT_EQ(ended, 0);
    h.tick();
    EXPECT_EQ(ended, 1);
}

TEST_F(LayoutAnimationTest, CleanupStopsWithoutCallbackAndTheRootCanPlayAgain) {
    int ended = 0;
    root->playAnimation("outAni", [&] { ++ended; });
    h.tick(10);
    root->removeFromParent();  // with clean-up
    h.stage()->addChild(root);
    h.tick(60);
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(root->isAnimationPlaying("outAni"));
    EXPECT_EQ(ticksToEnd(root, "outAni"), 30);
}

TEST_F(LayoutAnimationTest, EndCallbackMayPlayAgainOrTakeTheLayoutDown) {
    int ends = 0;
    std::function<void()> again = [&] {
        if (++ends < 3)
            root->playAnimation("inAni", again);
        else
            root->removeFromParent();
    };
    root->playAnimation("inAni", again);
    h.tick(15);
    EXPECT_EQ(ends, 1);
    h.tick(15);
    EXPECT_EQ(ends, 2);
    h.tick(15);
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(root->parent(), nullptr);
    h.tick(30);
    EXPECT_EQ(ends, 3);
}

TEST_F(LayoutAnimationTest, StepTrackOfANestedLayoutHoldsEachKey) {
    auto* pot = root->findLayout("pot.json");
    ASSERT_NE(pot, nullptr);
    Element* img = pot->childByName("potImg");
    pot->playAnimation("Animation0");
    h.tick(5);
    EXPECT_EQ(img->position(), Pt2(50, 50));
    h.tick(1);  // 0.1 s
    EXPECT_EQ(img->position(), Pt2(50, 60));
    h.tick(5);
    EXPECT_EQ(img->position(), Pt2(50, 60));
    h.tick(1);
    EXPECT_EQ(img->position(), Pt2(50, 50));
    // The outer file knows nothing of the nested one's animations.
    EXPECT_FALSE(root->isAnimationPlaying("Animation0"));
}

}  // namespace
}  // namespace ge

namespace ge {
namespace {

// The state at a time does not depend on the times asked before: forward, backward (a
// loop wraps), before the first key, after the last, on keys and on equal key times.
TEST(LayoutTimelineApply, StateAtATimeIsTheSameWhateverWasAskedBefore) {
    Harness h;
    Shared<Element> owner(Element::create());
    Shared<Element> node(Element::create());
    LayoutAnimations anims(owner, "inline.json");
    Timeline tl;
    tl.name = "t";
    tl.duration = 4;
    TimelineTrack track;
    track.property = TrackProperty::position;
    // Two keys at 2 s: the later one is in force from 2 s on.
    track.keys = {{1, 10, 0}, {2, 20, 0}, {2, 40, 0}, {3, 50, 0}};
    track.node = node.get();
    tl.tracks.push_back(track);
    anims.add(tl);
    const Timeline* added = anims.find("t");
    ASSERT_NE(added, nullptr);
    struct Case {
        double t;
        float x;
    };
    const std::vector<Case> cases = {{0, 10},   {1, 10},  {1.5, 15}, {2, 40},   {2.5, 45}, {3, 50},
                                     {9, 50},   {2.5, 45}, {0.5, 10}, {1.25, 12.5f}, {2, 40}, {1.999, 19.99f},
                                     {3.5, 50}, {1, 10},  {2.75, 47.5f}};
    for (const std::vector<std::size_t>& order :
         {std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6}, std::vector<std::size_t>{6, 5, 4, 3, 2, 1, 0},
          std::vector<std::size_t>{7, 8, 9, 10, 11, 12, 13, 14, 0, 14, 8}}) {
        for (std::size_t i : order) {
            anims.apply(*added, cases[i].t);
            EXPECT_NEAR(node->position().x, cases[i].x, 1e-3) << "at " << cases[i].t;
        }
    }
}

}  // namespace
}  // namespace ge
