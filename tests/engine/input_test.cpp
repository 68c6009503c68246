// Touch dispatch order, claiming and swallowing; keys.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graph/element.h"
#include "engine/input/input.h"
#include "engine/testkit/harness.h"

using namespace ge;

namespace {

// The hooks made here write to one log as "name phase", so a test can compare the order of
// delivery across elements.
struct InputTest : ::testing::Test {
    Harness h;
    std::vector<std::string> log;

    // Returns the hook after attaching it, so a test can replace a callback or change swallow
    // later. The claim answer is captured by value and stays fixed unless onBegan is replaced.
    TouchHook* hookOn(Element* e, const std::string& who, bool claim, bool swallow) {
        auto* hook = TouchHook::create();
        hook->swallow = swallow;
        hook->onBegan = [this, who, claim](const Touch&) {
            log.push_back(who + " began");
            return claim;
        };
        hook->onMoved = [this, who](const Touch&) { log.push_back(who + " moved"); };
        hook->onEnded = [this, who](const Touch&) { log.push_back(who + " ended"); };
        hook->onCancelled = [this, who](const Touch&) { log.push_back(who + " cancelled"); };
        e->addTouchHook(hook);
        return hook;
    }
    // Among siblings of equal z the one added later is in front, and the tests rely on that when
    // they leave z out.
    Element* child(Element* parent, const std::string& name, int z = 0) {
        auto* e = Element::create();
        e->setName(name);
        parent->addChild(e, z);
        return e;
    }
};

TEST_F(InputTest, FrontMostFirstAndSwallowingStopsTheRest) {
    Element* back = child(h.stage(), "back", 0);
    Element* front = child(h.stage(), "front", 5);
    Element* behindBack = child(back, "behind", -1);  // negative z draws before its parent
    Element* onBack = child(back, "onBack", 0);
    hookOn(back, "back", true, false);
    hookOn(front, "front", true, false);
    hookOn(behindBack, "behind", true, false);
    hookOn(onBack, "onBack", true, true);
    h.tap({10, 10});
    // front has the highest z and is asked first, but does not swallow. onBack is drawn over its
    // parent, claims and swallows, so back and behind never hear of the touch. The later phase
    // goes to the claimers in the order they began.
    EXPECT_EQ(log, (std::vector<std::string>{"front began", "onBack began", "front ended", "onBack ended"}));
}

TEST_F(InputTest, OnlyClaimersGetTheLaterPhases) {
    Element* a = child(h.stage(), "a");
    Element* b = child(h.stage(), "b");
    hookOn(a, "a", true, false);
    hookOn(b, "b", false, true);  // swallow without claiming changes nothing
    h.touchDown({1, 1});
    h.touchMove({2, 2});
    h.touchUp({3, 3});
    h.tick();
    // b was added last and is asked first, but refuses. Its swallow flag then has no effect, so a
    // still gets the touch.
    EXPECT_EQ(log, (std::vector<std::string>{"b began", "a began", "a moved", "a ended"}));
}

TEST_F(InputTest, SwallowFlagIsReadAfterBeganReturns) {
    Element* below = child(h.stage(), "below");
    Element* above = child(h.stage(), "above");
    hookOn(below, "below", true, false);
    TouchHook* top = hookOn(above, "above", true, true);
    top->onBegan = [this, top](const Touch&) {
        log.push_back("above began");
        top->swallow = false;  // let this touch through
        return true;
    };
    h.tap({0, 0});
    // The hook was attached with swallow on, so below is reached only because the flag is read
    // after the handler has cleared it.
    EXPECT_EQ(log, (std::vector<std::string>{"above began", "below began", "above ended", "below ended"}));
}

TEST_F(InputTest, HandlerRemovingItsOwnElementIsSafe) {
    Element* below = child(h.stage(), "below");
    Element* layer = child(h.stage(), "layer");
    Element* inner = child(layer, "inner");
    hookOn(below, "below", true, false);
    hookOn(inner, "inner", true, false);
    TouchHook* self = hookOn(layer, "layer", true, false);
    self->onBegan = [this, layer](const Touch&) {
        log.push_back("layer began");
        layer->removeFromParent();  // takes `inner` and both hooks with it
        // Claiming brings nothing once the element is gone. inner, asked earlier because it lies
        // in front, had claimed the touch too and loses its later phases in the same way.
        return true;
    };
    h.tap({0, 0});
    // The removed hooks get no later phase; the one below carries on.
    EXPECT_EQ(log, (std::vector<std::string>{"inner began", "layer began", "below began", "below ended"}));
}

TEST_F(InputTest, TwoFingersAreTrackedApart) {
    Element* e = child(h.stage(), "e");
    hookOn(e, "e", true, true);
    h.touchDown({1, 1}, 0);
    h.touchDown({2, 2}, 1);
    h.tick();
    EXPECT_EQ(Input::get().touchesDown(), 2);
    h.touchUp({2, 2}, 1);
    h.tick();
    EXPECT_EQ(Input::get().touchesDown(), 1);
    // One hook takes both fingers, each with a began of its own. Only finger 1 was lifted, so
    // there is a single ended.
    EXPECT_EQ(log, (std::vector<std::string>{"e began", "e began", "e ended"}));
}

TEST_F(InputTest, HooksOffStageOrCleanedUpTakeNothing) {
    // The handle keeps this element alive through the ticks, so its silence comes from being off
    // the stage and not from having been freed.
    Shared<Element> off(Element::create());
    hookOn(off, "off", true, true);
    Element* on = child(h.stage(), "on");
    hookOn(on, "on", true, false);
    h.tap({0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"on began", "on ended"}));
    log.clear();
    on->cleanup();  // clean-up removes input hooks
    h.tap({0, 0});
    // The element is still on the stage, so only the loss of its hooks can explain the empty log.
    EXPECT_TRUE(log.empty());
}

TEST_F(InputTest, InjectedInputWaitsForTheNextTick) {
    Element* e = child(h.stage(), "e");
    hookOn(e, "e", true, false);
    h.touchDown({0, 0});
    // touchDown only queues the touch, so handlers run inside a tick and not in the middle of the
    // caller's code.
    EXPECT_TRUE(log.empty());
    h.tick();
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(InputTest, KeysReachEveryHookOnStage) {
    Element* a = child(h.stage(), "a");
    std::vector<int> codes;
    auto* k = KeyHook::create();
    k->onReleased = [&](KeyCode c) { codes.push_back(static_cast<int>(c)); };
    a->addKeyHook(k);
    h.releaseKey(KeyCode::back);
    // Compares the number itself, so KeyCode::back has to keep the value 6.
    EXPECT_EQ(codes, std::vector<int>{6});
}

}  // namespace
