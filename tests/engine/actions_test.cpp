// Action timing on the fixed 1/60 s clock.

#include <gtest/gtest.h>

#include <vector>

#include "engine/graph/element.h"
#include "engine/motion/action.h"
#include "engine/testkit/harness.h"

using namespace ge;

namespace {

// Fixture for the timing tests. The stage holds the owning reference to the node while `node` is a
// bare pointer, so tests that remove it either take a Shared first or drop the pointer.
struct ActionsTest : ::testing::Test {
    Harness h;
    Element* node = nullptr;
    std::vector<std::pair<std::string, std::uint64_t>> log;  // (event, tick)

    void SetUp() override {
        node = Element::create();
        h.stage()->addChild(node);
    }
    // Stamps the event with the tick on which the callback fires, not the one on which it was
    // built. `what` is captured by value because the closure outlives this call.
    std::function<void()> note(const std::string& what) {
        return [this, what] { log.emplace_back(what, App::get().ticks()); };
    }
};

TEST_F(ActionsTest, FirstStepIsNextTickAndEndIsExactTick) {
    std::uint64_t startTick = App::get().ticks();
    node->runAction(sequence({moveTo(0.5, {100, 0}), call(note("end"))}));
    // 0.5 s at 1/60 s is exactly 30 ticks: not 29, not 31.
    h.tick(29);
    EXPECT_TRUE(log.empty());
    // After 29 of 30 ticks the linear move stands at 100 * 29 / 30, about 96.7, so it is close to
    // the end but not there.
    EXPECT_LT(node->x(), 100.0f);
    EXPECT_GT(node->x(), 90.0f);
    h.tick(1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].second, startTick + 30);
    EXPECT_FLOAT_EQ(node->x(), 100.0f);
}

TEST_F(ActionsTest, SequenceHandsLeftoverTimeToTheNextAction) {
    std::uint64_t t0 = App::get().ticks();
    // 0.1 s is 6 ticks and 0.2 s is 12, so "b" is due at 6 + 12 = 18. Losing a tick at each
    // hand-over would push it later.
    node->runAction(sequence({delay(0.1), call(note("a")), delay(0.2), call(note("b")), call(note("c"))}));
    h.tick(40);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], std::make_pair(std::string("a"), t0 + 6));
    EXPECT_EQ(log[1], std::make_pair(std::string("b"), t0 + 18));
    // Instants that follow each other fire in the same tick, in order.
    EXPECT_EQ(log[2], std::make_pair(std::string("c"), t0 + 18));
}

TEST_F(ActionsTest, RepeatCountsAreExact) {
    struct Case {
        int times;
        int expected;
    };
    // One round lasts 3 ticks, so even 7 rounds end at tick 21, well within the 60 run here. Zero
    // times must fire nothing and still count as finished.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{3, 3}, Case{7, 7}}) {
        log.clear();
        node->runAction(repeat(sequence({delay(0.05), call(note("x"))}), c.times));
        h.tick(60);
        EXPECT_EQ(static_cast<int>(log.size()), c.expected) << "times " << c.times;
        EXPECT_EQ(node->runningActionCount(), 0);
    }
}

TEST_F(ActionsTest, RepeatOfInstantsAndZeroDelaysFitInOneTick) {
    std::uint64_t t0 = App::get().ticks();
    node->runAction(repeat(call(note("i")), 5));
    h.tick();
    ASSERT_EQ(log.size(), 5u);
    for (auto& e : log) EXPECT_EQ(e.second, t0 + 1);
    log.clear();
    // An endless repeat of something that takes no time runs once per tick, never hangs.
    node->runAction(repeatForever(call(note("f"))));
    h.tick(3);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(ActionsTest, NodeRemovedByItsOwnCallStopsTheRest) {
    Shared<Element> keep(node);  // watch it after its parent lets go
    // The callback detaches the node while its own sequence is being stepped. Neither the next
    // instant nor the move may run after that.
    node->runAction(sequence({call([this] { node->removeFromParent(); }), call(note("after")),
                              moveBy(1.0, {50, 0})}));
    h.tick(5);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(node->parent(), nullptr);
    EXPECT_EQ(node->x(), 0.0f);
}

TEST_F(ActionsTest, RemoveSelfFreesTheNodeAtTheEndOfTheTick) {
    Weak<Element> watch(node);
    node->runAction(sequence({delay(0.1), removeSelf()}));
    // The fixture's pointer would dangle once the node is freed, so only the Weak watches it from
    // here. The delay fills 6 ticks: alive after five, gone after the sixth.
    node = nullptr;
    h.tick(5);
    EXPECT_FALSE(watch.expired());
    h.tick(1);
    EXPECT_TRUE(watch.expired());
}

TEST_F(ActionsTest, SpawnLastsAsLongAsItsLongestMember) {
    std::uint64_t t0 = App::get().ticks();
    // The move ends at tick 6 but the scale needs 0.25 s, or 15 ticks, and only then may the
    // sequence go on to "done".
    node->runAction(sequence({spawn({moveBy(0.1, {10, 0}), scaleTo(0.25, 2.0f)}), call(note("done"))}));
    h.tick(15);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].second, t0 + 15);
    EXPECT_FLOAT_EQ(node->x(), 10.0f);
    EXPECT_FLOAT_EQ(node->scale(), 2.0f);
}

TEST_F(ActionsTest, ConcurrentMovesComposeAndShakesReturnExactly) {
    node->setPosition(5, 7);
    // 0.055 s is 3.3 ticks, so the legs end between ticks and their leftovers must carry over.
    // Each pair cancels out, leaving just the second move: x = 5 + 10, y = 7. This works only if
    // relative moves add their change instead of writing an absolute position.
    node->runAction(repeat(sequence({moveBy(0.055, {3, -2}), moveBy(0.055, {-3, 2})}), 4));
    node->runAction(moveBy(0.2, {10, 0}));
    h.tick(60);
    EXPECT_FLOAT_EQ(node->x(), 15.0f);
    EXPECT_FLOAT_EQ(node->y(), 7.0f);
}

TEST_F(ActionsTest, RotateToTakesTheShorterWay) {
    struct Case {
        float from, to, midway;
    };
    // Six ticks are half of 0.2 s. From 350 to 10 the way is +20, so midway is 360, not wrapped to
    // 0. A half turn is a tie and goes upwards: 90 to -90 passes 180.
    for (Case c : {Case{350, 10, 360}, Case{10, 350, 0}, Case{0, 180, 90}, Case{90, -90, 180}}) {
        node->setRotation(c.from);
        node->runAction(rotateTo(0.2, c.to));
        h.tick(6);
        EXPECT_NEAR(node->rotation(), c.midway, 0.01f) << c.from << " -> " << c.to;
        // Six ticks would finish the turn; the spare ones make sure it does not run on into the
        // next case.
        h.tick(10);
    }
}

TEST_F(ActionsTest, StoppedActionsFireNothing) {
    node->runAction(sequence({delay(0.1), call(note("x"))}));
    h.tick(3);
    node->stopAllActions();
    h.tick(20);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(node->runningActionCount(), 0);
}

TEST_F(ActionsTest, ActionOnANodeOffStageWaitsUntilItEnters) {
    Shared<Element> loose(Element::create());
    loose->runAction(moveTo(0.1, {20, 0}));
    // Far longer than the move's 6 ticks, yet none of that time may count: after entering the
    // stage it still takes its full 6.
    h.tick(20);
    EXPECT_EQ(loose->x(), 0.0f);
    h.stage()->addChild(loose);
    h.tick(6);
    EXPECT_FLOAT_EQ(loose->x(), 20.0f);
}

TEST_F(ActionsTest, PausedNodesAndPauseTokens) {
    node->runAction(moveBy(1.0, {60, 0}));
    h.tick(10);
    float x = node->x();
    // The token stands for what was paused at this moment, which is why a node added later keeps
    // moving while this one stands still.
    PauseToken token = App::get().pauseAll();
    h.tick(10);
    EXPECT_EQ(node->x(), x);
    // Something started after the pause runs normally.
    Element* fresh = Element::create();
    h.stage()->addChild(fresh);
    fresh->runAction(moveBy(0.1, {5, 0}));
    h.tick(6);
    EXPECT_FLOAT_EQ(fresh->x(), 5.0f);
    App::get().resumeAll(token);
    h.tick(1);
    EXPECT_GT(node->x(), x);
}

TEST_F(ActionsTest, EasesKeepTheirEnds) {
    // At a tenth of the time a linear move would be at 10, so anything above shows the ease at
    // work. Likewise the sine ease below would be at 90 if it were linear.
    node->runAction(easeExponentialOut(moveTo(0.5, {100, 0})));
    h.tick(3);
    EXPECT_GT(node->x(), 10.0f);  // fast start
    h.tick(27);
    EXPECT_FLOAT_EQ(node->x(), 100.0f);
    node->runAction(easeSineIn(moveTo(0.5, {0, 0})));
    h.tick(3);
    EXPECT_GT(node->x(), 98.0f);  // slow start
    h.tick(27);
    EXPECT_FLOAT_EQ(node->x(), 0.0f);
}

TEST_F(ActionsTest, BezierEndsOnItsEndPoint) {
    // The start (0, 0) is the first control point. At half time the cubic weights are 1/8, 3/8,
    // 3/8, 1/8, so x = 37.5 + 12.5 = 50 and y = 37.5 + 37.5 = 75.
    node->runAction(bezierTo(1.0, {0, 100}, {100, 100}, {100, 0}));
    h.tick(30);
    EXPECT_NEAR(node->x(), 50.0f, 0.01f);
    EXPECT_NEAR(node->y(), 75.0f, 0.01f);
    h.tick(30);
    EXPECT_EQ(node->position(), Pt2(100, 0));
}

}  // namespace
