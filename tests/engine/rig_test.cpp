#include <gtest/gtest.h>

#include <thread>

#include "engine/gfx/frames.h"
#include "engine/gfx/image_info.h"
#include "engine/render/draw_list.h"
#include "engine/rig/rig.h"
#include "engine/rig/rig_library.h"
#include "engine/testkit/harness.h"
#include "fixtures/rig/asset_dir.h"

namespace {

using ge::MovementEvent;
using ge::Rig;
using ge::RigLibrary;
using ge::RigLoop;

// "idle" loops over 20 frames with an event at frame 5; "shoot" runs 30 frames once and
// moves the body; "swap" keys Layer4's display.
const char* const kHero = R"({
  "format": "ge-rig/1",
  "sheets": ["hero.plist"],
  "armatures": [{
    "name": "Hero", "size": [100, 200], "anchor": [0.5, 0],
    "bones": [
      {"name": "body", "displays": ["body.png"], "pos": [0, 50]},
      {"name": "Layer4", "parent": "body", "displays": ["tip0", "tip1", "tip2", "tip3"], "z": 1}
    ],
    "movements": [
      {"name": "idle", "duration": 20, "loop": true, "events": [{"frame": 5, "name": "blink"}]},
      {"name": "shoot", "duration": 30,
       "bones": {"body": [{"frame": 0, "pos": [0, 0]}, {"frame": 30, "pos": [30, 60], "rotation": 90}]},
       "events": [{"frame": 30, "name": "fire"}]},
      {"name": "swap", "duration": 10,
       "bones": {"Layer4": [{"frame": 0, "display": 1}, {"frame": 5, "display": 2}]}}
    ]
  }]
})";

const char* const kSheet = R"({
  "format": "ge-atlas/1", "image": "hero.png",
  "frames": {"tip0": {"rect": [0, 0, 8, 8]}, "tip1": {"rect": [8, 0, 8, 8]},
             "tip2": {"rect": [16, 0, 8, 8]}, "tip3": {"rect": [24, 0, 8, 8]}}
})";

struct Seen {
    std::uint64_t tick;
    MovementEvent kind;
    std::string name;
    bool operator==(const Seen&) const = default;
};

class RigTest : public ::testing::Test {
protected:
    void SetUp() override {
        forget();
        dir.write("hero.ExportJson", kHero);
        dir.write("hero.plist", kSheet);
        dir.write("body.png", fixtures::AssetDir::pngHeader(20, 10));
    }
    void TearDown() override { forget(); }
    static void forget() {
        RigLibrary::get().clear();
        ge::FrameRegistry::get().clear();
        ge::ImageInfo::clearCache();
    }

    static std::uint64_t now() { return ge::App::get().ticks(); }

    Rig* hero() {
        EXPECT_TRUE(RigLibrary::get().load("hero.ExportJson"));
        Rig* r = Rig::create("Hero");
        h.stage()->addChild(r);
        r->setMovementHandler([this](Rig*, MovementEvent kind, const std::string& name) {
            seen.push_back({now(), kind, name});
        });
        return r;
    }

    fixtures::AssetDir dir;
    ge::Harness h{{dir.root()}};
    std::vector<Seen> seen;
};

TEST_F(RigTest, PlaysByNameAndByIndexWithTheLoopOverride) {
    Rig* r = hero();
    EXPECT_EQ(r->size(), ge::Extent(100, 200));
    EXPECT_EQ(r->anchor(), ge::Pt2(0.5f, 0));
    EXPECT_EQ(r->movementCount(), 3u);

    r->play("shoot");
    EXPECT_EQ(r->movement(), "shoot");
    EXPECT_EQ(r->movementIndex(), 1);
    EXPECT_FALSE(r->isLooping());

    r->playIndex(0);
    EXPECT_EQ(r->movement(), "idle");
    EXPECT_TRUE(r->isLooping());
    r->playIndex(0, RigLoop::once);
    EXPECT_FALSE(r->isLooping());
    r->play("shoot", RigLoop::loop);
    EXPECT_TRUE(r->isLooping());
}

TEST_F(RigTest, NonLoopingMovementCompletesOnceInItsLastTick) {
    Rig* r = hero();
    r->play("shoot");
    std::uint64_t start = now();
    h.tick(15);
    // Halfway: the body is halfway between its keys.
    EXPECT_NEAR(r->bone("body")->pose().pos.x, 15, 1e-3);
    EXPECT_NEAR(r->bone("body")->pose().rotation, 45, 1e-3);
    h.tick(14);
    EXPECT_TRUE(seen.empty());
    h.tick(1);
    ASSERT_EQ(seen, (std::vector<Seen>{{start + 30, MovementEvent::complete, "shoot"}}));
    h.tick(60);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_FALSE(r->isPlaying());
    EXPECT_NEAR(r->bone("body")->pose().pos.y, 60, 1e-4);  // holds the last pose
}

TEST_F(RigTest, ReplayRestartsFromTheBeginning) {
    Rig* r = hero();
    r->play("shoot");
    std::uint64_t start = now();
    h.tick(20);
    r->play("shoot");
    h.tick(29);
    EXPECT_TRUE(seen.empty());
    h.tick(1);
    ASSERT_EQ(seen, (std::vector<Seen>{{start + 50, MovementEvent::complete, "shoot"}}));
}

TEST_F(RigTest, LoopingMovementReportsEachLoopAndItsFrameEvents) {
    Rig* r = hero();
    std::vector<std::pair<std::uint64_t, std::string>> frames;
    r->setFrameHandler([&](Rig* rig, const std::string& name, int frame) {
        EXPECT_EQ(rig, r);
        EXPECT_EQ(frame, 5);
        frames.emplace_back(now(), name);
    });
    r->play("idle");
    std::uint64_t t0 = now();
    h.tick(60);
    EXPECT_EQ(seen, (std::vector<Seen>{{t0 + 20, MovementEvent::loopComplete, "idle"},
                                       {t0 + 40, MovementEvent::loopComplete, "idle"},
                                       {t0 + 60, MovementEvent::loopComplete, "idle"}}));
    using F = std::pair<std::uint64_t, std::string>;
    EXPECT_EQ(frames, (std::vector<F>{{t0 + 5, "blink"}, {t0 + 25, "blink"}, {t0 + 45, "blink"}}));
}

TEST_F(RigTest, FastLoopReportsAtMostOneLoopPerTick) {
    Rig* r = hero();
    r->play("idle");
    r->setSpeed(50);  // 50 frames per tick: more than two loops each tick
    h.tick(3);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].tick + 1, seen[1].tick);
    EXPECT_EQ(seen[1].tick + 1, seen[2].tick);
}

TEST_F(RigTest, SpeedScalesTheDuration) {
    Rig* r = hero();
    r->play("shoot");
    r->setSpeed(2);
    std::uint64_t start = now();
    h.tick(15);
    ASSERT_EQ(seen, (std::vector<Seen>{{start + 15, MovementEvent::complete, "shoot"}}));
}

TEST_F(RigTest, BoneDisplaysSwitchByCodeAndByKeys) {
    Rig* r = hero();
    ge::RigBone* tip = r->bone("Layer4");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(r->bone("missing"), nullptr);
    EXPECT_EQ(tip->displayName(), "tip0");

    tip->setDisplayIndex(3);
    EXPECT_EQ(tip->displayName(), "tip3");
    r->play("shoot");  // no display keys for Layer4: the game's choice stays
    h.tick(5);
    EXPECT_EQ(tip->displayIndex(), 3);

    r->play("swap");  // its first key applies at once, the next when reached
    EXPECT_EQ(tip->displayIndex(), 1);
    h.tick(4);
    EXPECT_EQ(tip->displayIndex(), 1);
    h.tick(1);
    EXPECT_EQ(tip->displayIndex(), 2);

    tip->setDisplayIndex(4);
    EXPECT_EQ(tip->displayIndex(), -1);
    EXPECT_EQ(tip->displayName(), "");
    EXPECT_FALSE(h.warnings().empty());
}

TEST_F(RigTest, DrawsEachBoneAtItsTransformWithTheRigsTint) {
    Rig* r = hero();
    r->setPosition(200, 300);
    r->setOpacity(128);
    r->setColour({255, 0, 0});
    r->bone("Layer4")->setDisplayIndex(2);
    ge::DrawList list;
    ge::collectDrawing(h.stage(), list);
    ASSERT_EQ(list.size(), 2u);
    const ge::DrawCommand& body = list.commands()[0];
    EXPECT_EQ(body.texture, "body.png");
    EXPECT_EQ(body.rect, ge::Rect(-10, -5, 20, 10));
    // The anchor point (50, 0) of the content sits at the position; the body is 50 above.
    ge::Pt2 centre = body.transform.apply({0, 0});
    EXPECT_FLOAT_EQ(centre.x, 200);
    EXPECT_FLOAT_EQ(centre.y, 350);
    EXPECT_EQ(body.colour, (ge::Rgba8{255, 0, 0, 128}));
    const ge::DrawCommand& tip = list.commands()[1];  // z 1: after the body
    EXPECT_EQ(tip.texture, "hero.png");
    EXPECT_EQ(tip.src, ge::Rect(16, 0, 8, 8));
}

// Poses are worked out when they are read or drawn: whatever the rig stepped through
// unseen, they are those of where playback stands, and a movement that keys a bone with
// no keys at all keeps the pose the bone had when it started.
TEST_F(RigTest, PosesReadOrDrawnAreThoseOfWherePlaybackStands) {
    dir.write("still.ExportJson", R"({
      "format": "ge-rig/1",
      "armatures": [{
        "name": "Still", "size": [100, 200], "anchor": [0.5, 0],
        "bones": [{"name": "body", "displays": ["body.png"], "pos": [0, 50]},
                  {"name": "arm", "parent": "body", "displays": ["body.png"], "pos": [10, 0]}],
        "movements": [
          {"name": "shoot", "duration": 30,
           "bones": {"body": [{"frame": 0, "pos": [0, 0]}, {"frame": 30, "pos": [30, 60], "rotation": 90}]}},
          {"name": "hold", "duration": 10, "bones": {"body": []}},
          {"name": "rest", "duration": 10}
        ]
      }]
    })");
    ASSERT_TRUE(RigLibrary::get().load("still.ExportJson"));
    Rig* r = Rig::create("Still");
    h.stage()->addChild(r);
    ge::RigBone* body = r->bone("body");
    ge::RigBone* arm = r->bone("arm");
    auto near = [](ge::Pt2 a, ge::Pt2 b) { return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f; };

    r->play("shoot");
    h.tick(15);  // half way
    EXPECT_TRUE(near(body->pose().pos, {15, 30})) << body->pose().pos.x << ", " << body->pose().pos.y;
    EXPECT_NEAR(body->pose().rotation, 45, 1e-3);
    // The child follows its parent: the body's turn and place, then its own offset.
    const ge::Pt2 armAt = arm->transform().apply({0, 0});
    const ge::Pt2 bodyAt = body->transform().apply({10, 0});
    EXPECT_TRUE(near(armAt, bodyAt));

    h.tick(10);  // unseen steps; drawing sees the pose they reached (frame 25)
    ge::DrawList list;
    ge::collectDrawing(h.stage(), list);
    ASSERT_EQ(list.size(), 2u);
    const ge::Pt2 drawn = list.commands()[0].transform.apply({0, 0});
    const ge::Pt2 body25 = body->pose().pos;
    EXPECT_TRUE(near(body25, {25, 50})) << body25.x << ", " << body25.y;
    EXPECT_TRUE(near(drawn, body25)) << drawn.x << ", " << drawn.y;  // the rig stands at the origin

    h.tick(3);     // frame 28, never read
    r->play("hold");  // keys the body with nothing: it stays where "shoot" had it
    h.tick(5);
    EXPECT_TRUE(near(body->pose().pos, {28, 56})) << body->pose().pos.x << ", " << body->pose().pos.y;
    EXPECT_NEAR(body->pose().rotation, 84, 1e-3);

    r->play("rest");  // no track for the body: its setup pose
    h.tick(2);
    EXPECT_TRUE(near(body->pose().pos, {0, 50}));
    EXPECT_EQ(body->pose().rotation, 0);
}

TEST_F(RigTest, HandlersMayRemoveTheRigOrChainMovements) {
    Rig* r = hero();
    // The frame event at the last frame comes before the end; removing the rig there
    // drops the end event of the same tick.
    r->setFrameHandler([](Rig* rig, const std::string&, int) { rig->removeFromParent(); });
    r->play("shoot");
    h.tick(30);
    EXPECT_EQ(h.stage()->childCount(), 0u);
    EXPECT_TRUE(seen.empty());
    h.tick(5);  // the released rig is gone; nothing steps it any more

    Rig* chain = hero();
    chain->setMovementHandler([this](Rig* rig, MovementEvent kind, const std::string& name) {
        seen.push_back({now(), kind, name});
        if (name == "shoot") rig->play("swap");
        else rig->removeFromParent();
    });
    chain->play("shoot");
    std::uint64_t start = now();
    h.tick(45);
    EXPECT_EQ(seen, (std::vector<Seen>{{start + 30, MovementEvent::complete, "shoot"},
                                       {start + 40, MovementEvent::complete, "swap"}}));
    EXPECT_EQ(h.stage()->childCount(), 0u);
}

TEST_F(RigTest, HandlerMayReleaseTheLastReference) {
    ge::Shared<Rig> held = hero();
    held->setFrameHandler([&](Rig*, const std::string&, int) {
        held->removeFromParent();
        held.reset();
    });
    held->play("shoot");
    h.tick(31);
    EXPECT_FALSE(held);
    EXPECT_TRUE(seen.empty());
}

TEST_F(RigTest, MissingMovementsAndArmaturesEndOnTheNextTick) {
    Rig* r = hero();
    Rig* empty = Rig::create("Ghost");
    EXPECT_FALSE(empty->hasArmature());
    EXPECT_EQ(empty->size(), ge::Extent(0, 0));
    h.stage()->addChild(empty);
    empty->setMovementHandler([this](Rig*, MovementEvent kind, const std::string& name) {
        seen.push_back({now(), kind, name});
    });
    std::size_t warningsBefore = h.warnings().size();
    r->play("nope");
    empty->playIndex(2);  // the empty rig's missing armature was reported when it was made
    EXPECT_EQ(h.warnings().size(), warningsBefore + 1);
    std::uint64_t start = now();
    h.tick(3);
    EXPECT_EQ(seen, (std::vector<Seen>{{start + 1, MovementEvent::complete, "nope"},
                                       {start + 1, MovementEvent::complete, ""}}));
}

TEST_F(RigTest, PlayDuringATickTakesItsFirstStepInTheNext) {
    Rig* r = hero();
    std::uint64_t playedIn = 0;
    h.stage()->scheduleOnce("go", [&](float) {
        playedIn = now();
        r->play("nope");
    }, 0);
    // The timer runs after the animation phase, so the end comes one tick later.
    h.tick(3);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].tick, playedIn + 1);

    // Touch input runs before the animation phase: still the next tick.
    seen.clear();
    auto* hook = ge::TouchHook::create();
    hook->onBegan = [&](const ge::Touch&) {
        playedIn = now();
        r->play("nope");
        return true;
    };
    h.stage()->addTouchHook(hook);
    h.tap({10, 10});
    h.tick(2);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].tick, playedIn + 1);
}

TEST_F(RigTest, PlaybackStopsWhilePausedOrOffStageAndSurvivesCleanUp) {
    Rig* r = hero();
    ge::Shared<Rig> keep = r;
    r->play("shoot");
    h.tick(10);
    r->pause();
    h.tick(50);
    EXPECT_NEAR(r->currentFrame(), 10, 1e-3);
    r->resume();

    ge::PauseToken token = ge::App::get().pauseAll();
    h.tick(50);
    EXPECT_NEAR(r->currentFrame(), 10, 1e-3);
    ge::App::get().resumeAll(token);

    // Pooled: removed with clean-up, added again later, it goes on.
    r->removeFromParent(true);
    h.tick(50);
    EXPECT_NEAR(r->currentFrame(), 10, 1e-3);
    h.stage()->addChild(r);
    h.tick(19);
    EXPECT_TRUE(seen.empty());
    h.tick(1);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(RigTest, LoadingAgainIsANoOpAndSheetsComeWithTheFile) {
    ASSERT_TRUE(RigLibrary::get().load("hero.ExportJson"));
    EXPECT_TRUE(ge::FrameRegistry::get().hasSheet("hero.plist"));
    dir.remove("hero.ExportJson");
    EXPECT_TRUE(RigLibrary::get().load("hero.ExportJson"));  // not read again
    EXPECT_TRUE(h.warnings().empty());

    // An explicit sheet and image win over the sheet's own picture.
    dir.write("other.plist", R"({"format": "ge-atlas/1", "frames": {"x": {"rect": [1, 2, 3, 4]}}})");
    EXPECT_TRUE(RigLibrary::get().load("hero.ExportJson", "other.plist", "other.png"));
    const ge::Frame* x = ge::FrameRegistry::get().find("x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->texture, "other.png");
}

TEST_F(RigTest, AsyncLoadCompletesOnTheMainThreadInALaterTick) {
    std::thread::id mainThread = std::this_thread::get_id();
    struct Answer {
        bool called = false;
        bool ok = false;
        std::uint64_t tick = 0;
        std::thread::id thread;
    };
    Answer hit, miss;
    auto record = [](Answer& a) {
        return [&a](bool ok) { a = {true, ok, ge::App::get().ticks(), std::this_thread::get_id()}; };
    };
    std::uint64_t asked = now();
    RigLibrary::get().loadAsync("hero.ExportJson", record(hit));
    RigLibrary::get().loadAsync("absent.ExportJson", record(miss));
    EXPECT_FALSE(hit.called);
    EXPECT_FALSE(RigLibrary::get().isLoaded("hero.ExportJson"));
    ASSERT_TRUE(ge::App::get().runUntil([&] { return hit.called && miss.called; }, 600));
    EXPECT_TRUE(hit.ok);
    EXPECT_GT(hit.tick, asked);
    EXPECT_EQ(hit.thread, mainThread);
    EXPECT_FALSE(miss.ok);
    EXPECT_EQ(miss.thread, mainThread);
    EXPECT_NE(RigLibrary::get().armature("Hero"), nullptr);

    // Already loaded: still answered through the task queue, in the next tick.
    Answer again;
    asked = now();
    RigLibrary::get().loadAsync("hero.ExportJson", record(again));
    EXPECT_FALSE(again.called);
    h.tick();
    EXPECT_TRUE(again.called && again.ok);
    EXPECT_EQ(again.tick, asked + 1);
}

}  // namespace
