// Ownership, lifecycle hooks, ordering and transforms of elements; stage switching.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/graph/element.h"
#include "engine/graph/stage.h"
#include "engine/motion/action.h"
#include "engine/testkit/harness.h"

using namespace ge;

namespace {

// Hooks and destructors of both probe classes append here, so the order across objects can be
// compared as one list. Being global, it outlives the fixture's harness, whose destruction may
// still free probes.
std::vector<std::string> g_events;

// Records its hooks and destruction.
class Probe : public Element {
public:
    explicit Probe(std::string n) { setName(std::move(n)); }
    ~Probe() override { g_events.push_back("~" + name()); }
    // Calls the base first, which brings the children in, so children are logged before their
    // parent.
    void onEnter() override {
        Element::onEnter();
        g_events.push_back("enter " + name());
    }
    // Logs before calling the base, so a parent is logged ahead of its children on the way out.
    void onExit() override {
        g_events.push_back("exit " + name());
        Element::onExit();
    }
    // The count comes first and nothing follows the callback, because the callback may remove this
    // very element.
    void update(float) override {
        ++updates;
        if (onUpdate) onUpdate();
    }
    std::function<void()> onUpdate;
    int updates = 0;
};

// Records the same events for a stage, so that a stage switch shows up in one list with the
// elements on it.
class ProbeStage : public Stage {
public:
    explicit ProbeStage(std::string n) { setName(std::move(n)); }
    ~ProbeStage() override { g_events.push_back("~" + name()); }
    void onEnter() override {
        Stage::onEnter();
        g_events.push_back("enter " + name());
    }
    void onExit() override {
        g_events.push_back("exit " + name());
        Stage::onExit();
    }
};

struct GraphTest : ::testing::Test {
    Harness h;
    // Runs after the harness has been built, so events from its start or from the previous test's
    // teardown are dropped.
    void SetUp() override { g_events.clear(); }
};

TEST_F(GraphTest, CreatedAndNeverAddedIsFreedAtTheEndOfTheTick) {
    // A weak handle watches the element without keeping it alive. What holds it until the tick
    // ends is the engine, not this test.
    Weak<Element> loose(make<Probe>("loose"));
    EXPECT_FALSE(loose.expired());
    h.tick();
    EXPECT_TRUE(loose.expired());
    EXPECT_EQ(g_events, std::vector<std::string>{"~loose"});
}

TEST_F(GraphTest, ParentReleasesItsSubtree) {
    auto* a = make<Probe>("a");
    auto* b = make<Probe>("b");
    auto* c = make<Probe>("c");
    a->addChild(b);
    b->addChild(c);
    h.stage()->addChild(a);
    // After this tick the tree is the only owner left, so the removal below destroys the elements
    // at once.
    h.tick();
    // An override that calls the base first sees its subtree already running.
    EXPECT_EQ(g_events, (std::vector<std::string>{"enter c", "enter b", "enter a"}));
    g_events.clear();
    a->removeFromParent();
    // The whole subtree leaves the stage before the first destructor runs, and both passes go from
    // parent to child.
    EXPECT_EQ(g_events, (std::vector<std::string>{"exit a", "exit b", "exit c", "~a", "~b", "~c"}));
}

TEST_F(GraphTest, HandlesKeepARemovedElementAlive) {
    Shared<Probe> kept(make<Probe>("kept"));
    h.stage()->addChild(kept);
    h.tick();
    kept->removeFromParent();
    // Gives any release put off to the end of a tick its chance, so only the handle can be what
    // keeps the element alive.
    h.tick();
    EXPECT_EQ(kept->parent(), nullptr);
    EXPECT_EQ(g_events, (std::vector<std::string>{"enter kept", "exit kept"}));
    kept.reset();
    EXPECT_EQ(g_events.back(), "~kept");
}

TEST_F(GraphTest, SubtreeRemovedMidFrameByAnotherUpdate) {
    auto* victim = make<Probe>("victim");
    victim->addChild(make<Probe>("child"));
    victim->scheduleUpdate();
    auto* killer = make<Probe>("killer");
    killer->scheduleUpdate();
    h.stage()->addChild(killer);
    h.stage()->addChild(victim);
    // The victim is gone after the first tick while this callback runs in all three, so it needs a
    // weak handle: get() then gives null and nothing is done.
    killer->onUpdate = [watch = Weak<Element>(victim)] {
        if (Element* v = watch.get()) v->removeFromParent();
    };
    victim->runAction(moveBy(1, {1, 1}));
    // Fails if the timer fires at all, even in the first tick, in which the removal happens.
    victim->schedule("t", [](float) { FAIL() << "timer of a removed element ran"; }, 0);
    h.tick(3);  // the victim's update, action and timer never run after its removal
    // Three updates in three ticks show that removing another element did not disturb the killer's
    // own schedule.
    EXPECT_EQ(killer->updates, 3);
    EXPECT_EQ(g_events.back(), "~child");
}

TEST_F(GraphTest, ElementRemovingItselfInItsOwnUpdateAndTimer) {
    auto* a = make<Probe>("a");
    a->scheduleUpdate();
    a->onUpdate = [a] { a->removeFromParent(); };
    auto* b = make<Probe>("b");
    b->schedule("t", [b](float) { b->removeFromParent(); }, 0.1f);
    h.stage()->addChild(a);
    h.stage()->addChild(b);
    // One element goes from inside its update, the other from inside its timer. At 60 ticks a
    // second, the rate of FixedStepper below, ten ticks last about 0.17 s, past the 0.1 s timer.
    h.tick(10);
    EXPECT_EQ(h.stage()->childCount(), 0u);
}

TEST_F(GraphTest, ChildrenKeepZOrderAndArrivalOrder) {
    Stage* s = h.stage();
    auto* a = make<Probe>("a");
    auto* b = make<Probe>("b");
    auto* c = make<Probe>("c");
    auto* d = make<Probe>("d");
    s->addChild(a, 1);
    s->addChild(b, 0);
    s->addChild(c, 1);
    s->addChild(d, -1);
    auto names = [s] {
        std::string out;
        for (auto& k : s->children()) out += k->name();
        return out;
    };
    // Lowest z first: d at -1, b at 0, then a and c, both at 1, in the order they were added.
    EXPECT_EQ(names(), "dbac");
    b->setLocalZ(1);  // a z change counts as a new arrival among equals
    EXPECT_EQ(names(), "dacb");
    EXPECT_EQ(s->childByName("c"), c);
    a->setTag(7);
    EXPECT_EQ(s->childByTag(7), a);
    EXPECT_EQ(s->childByTag(8), nullptr);
}

TEST_F(GraphTest, LookupsByPathAndDepth) {
    auto* root = make<Probe>("root");
    auto* panel = make<Probe>("Panel");
    auto* btn = make<Probe>("ExitBtn");
    auto* other = make<Probe>("Other");
    // Has the same name as the button in the panel, so only the path or the search order can tell
    // them apart.
    auto* deepBtn = make<Probe>("ExitBtn");
    root->addChild(panel);
    panel->addChild(btn);
    root->addChild(other);
    other->addChild(deepBtn);
    EXPECT_EQ(root->findPath("Panel/ExitBtn"), btn);
    EXPECT_EQ(root->findPath("Other/ExitBtn"), deepBtn);
    EXPECT_EQ(root->findPath("Panel/Missing"), nullptr);
    EXPECT_EQ(root->findDeep("ExitBtn"), btn);  // pre-order, first match
    EXPECT_EQ(other->findDeep("ExitBtn"), deepBtn);
    // The tree was never put on the stage, so this tick frees it.
    h.tick();
}

TEST_F(GraphTest, TransformsFollowAnchorScaleAndRotation) {
    auto* parent = Element::create();
    parent->setPosition(100, 200);
    parent->setSize({50, 40});
    parent->setAnchor({0.5f, 0.5f});
    parent->setScale(2);
    auto* child = Element::create();
    child->setPosition(25, 20);  // the parent's centre in its own space
    parent->addChild(child);
    // The anchor point, here (25, 20), is what lands on the position whatever the scale, so a
    // child placed there comes out at (100, 200).
    EXPECT_EQ(child->toWorld({0, 0}), Pt2(100, 200));
    // Scaled by 2 the box is 100 by 80. Half of that lies left of and below the position: 100 - 50
    // = 50 and 200 - 40 = 160.
    EXPECT_EQ(parent->boundingBox(), Rect(50, 160, 100, 80));

    parent->setScale(1);
    parent->setRotation(90);  // clockwise: local +x points down
    // The point lies 10 to the right of the anchor. Turned clockwise by 90 degrees that becomes 10
    // down, so y is 200 - 10 = 190.
    Pt2 p = parent->toWorld({35, 20});
    EXPECT_NEAR(p.x, 100, 1e-4);
    EXPECT_NEAR(p.y, 190, 1e-4);
    Pt2 back = parent->toLocal(p);
    EXPECT_NEAR(back.x, 35, 1e-4);
    EXPECT_NEAR(back.y, 20, 1e-4);

    parent->setRotation(0);
    parent->setScale(-1, 1);  // mirrored about the anchor
    // The offset of +10 from the anchor becomes -10, so x is 100 - 10 = 90.
    p = parent->toWorld({35, 20});
    EXPECT_NEAR(p.x, 90, 1e-4);

    // Layers place their corner at their position and scale about their centre.
    auto* layer = Layer::create();
    layer->setScale(0.5f);
    Extent v = App::get().visibleSize();
    Pt2 corner = layer->toWorld({0, 0});
    // Scaling by a half about the centre moves the corner to v/2 - v/4. For a width of 720 that is
    // 360 - 180 = 180.
    EXPECT_NEAR(corner.x, v.w / 4, 1e-3);
    EXPECT_NEAR(corner.y, v.h / 4, 1e-3);
    h.tick();
}

TEST_F(GraphTest, OpacityAndColourCascadeOnlyWhereAsked) {
    auto* parent = Element::create();
    auto* child = Element::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColour({255, 0, 128});
    // With cascading off, which is the default, the child shows its own full opacity.
    EXPECT_EQ(child->displayedOpacity(), 255);
    parent->setCascadeOpacity(true);
    parent->setCascadeColour(true);
    child->setOpacity(128);
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is 64.25, shown as 64.
    EXPECT_EQ(child->displayedOpacity(), 64);
    EXPECT_EQ(child->displayedColour(), (Rgb8{255, 0, 128}));
    h.tick();
}

TEST_F(GraphTest, StageIsReplacedAtTheEndOfTheTick) {
    App& app = App::get();
    auto* first = make<ProbeStage>("first");
    app.runStage(first);
    auto* worker = make<Probe>("worker");
    worker->scheduleUpdate();
    first->addChild(worker);
    h.tick();
    // Drops the events of the first stage's start, so the list below holds just the tick that
    // switches stages.
    g_events.clear();
    bool timerRan = false;
    worker->onUpdate = [&] {
        // A stage already waiting means the request was made, so it is made and logged once
        // however often the update runs.
        if (app.pendingStage()) return;
        app.replaceStage(make<ProbeStage>("second"));
        g_events.push_back("replace asked");
    };
    worker->scheduleOnce("late", [&](float) { timerRan = true; g_events.push_back("old timer"); }, 0);
    h.tick();
    EXPECT_TRUE(timerRan);  // the old stage finishes its tick
    // The old stage exits and is destroyed, with its elements, before the new one enters.
    EXPECT_EQ(g_events, (std::vector<std::string>{"replace asked", "old timer", "exit first", "exit worker",
                                                  "~first", "~worker", "enter second"}));
    EXPECT_EQ(app.runningStage()->name(), "second");
}

TEST_F(GraphTest, ScreenFitPolicies) {
    App& app = App::get();
    struct Case {
        Extent frame;
        FitPolicy policy;
        Extent visible;
    };
    // fixedHeight keeps the design height and derives the width from the frame's shape: 1280 *
    // 1080 / 2160 = 640. exactFit keeps 720 by 1280 and stretches, where fixedHeight would give a
    // 1536 by 2048 frame a width of 960.
    for (Case c : {Case{{1080, 2160}, FitPolicy::fixedHeight, {640, 1280}},
                   Case{{1080, 1920}, FitPolicy::fixedHeight, {720, 1280}},
                   Case{{622, 1280}, FitPolicy::fixedHeight, {622, 1280}},
                   Case{{1536, 2048}, FitPolicy::exactFit, {720, 1280}}}) {
        app.setFrameSize(c.frame);
        app.setDesignResolution({720, 1280}, c.policy);
        EXPECT_NEAR(app.visibleSize().w, c.visible.w, 1e-3);
        EXPECT_NEAR(app.visibleSize().h, c.visible.h, 1e-3);
        // Frame points count y downwards from the top, design points upwards from the bottom, so
        // the frame's lower left corner is the design origin.
        Pt2 d = app.frameToDesign({0, c.frame.h});
        EXPECT_NEAR(d.x, 0, 1e-3);
        EXPECT_NEAR(d.y, 0, 1e-3);
        d = app.frameToDesign({c.frame.w, 0});
        EXPECT_NEAR(d.x, c.visible.w, 1e-2);
        EXPECT_NEAR(d.y, 1280, 1e-2);
    }
}

TEST(FixedStepperTest, AccumulatesAndCapsTicks) {
    FixedStepper s;
    EXPECT_EQ(s.advance(1.0 / 120), 0);
    EXPECT_EQ(s.advance(1.0 / 120), 1);
    // Two ticks run and the half left over is carried, so the half tick added next completes one
    // more.
    EXPECT_EQ(s.advance(1.0 / 60 * 2.5), 2);
    EXPECT_EQ(s.advance(1.0 / 60 * 0.5), 1);
    EXPECT_EQ(s.advance(1.0), 3);  // a long stall runs at most three ticks
    // The rest of the long stall was dropped, not kept for later: with no new time, no tick is
    // due.
    EXPECT_EQ(s.advance(0), 0);
}

}  // namespace
