// Per-frame updates and timers on the fixed clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graph/element.h"
#include "engine/time/scheduler.h"
#include "engine/testkit/harness.h"

using namespace ge;

namespace {

class Counter : public Element {
public:
    Counter(std::string tag, std::vector<std::string>* log) : tag_(std::move(tag)), log_(log) {}
    void update(float) override { log_->push_back(tag_); }

private:
    std::string tag_;
    std::vector<std::string>* log_;
};

struct SchedulerTest : ::testing::Test {
    Harness h;
    std::vector<std::string> log;
};

TEST_F(SchedulerTest, IntervalTimersKeepTheirRemainder) {
    struct Case {
        float interval;
        int ticks;
        int fires;
    };
    // A 0.02 s timer fires 50 times a second at 60 ticks a second; 1.0 s once a second.
    for (Case c : {Case{0.02f, 60, 50}, Case{1.0f, 60, 1}, Case{1.0f, 59, 0}, Case{0.3f, 18, 1},
                   Case{0.1f, 600, 100}, Case{0.0f, 10, 10}}) {
        auto* e = Element::create();
        h.stage()->addChild(e);
        int fires = 0;
        float lastDt = -1;
        e->schedule("t", [&](float dt) { ++fires; lastDt = dt; }, c.interval);
        h.tick(c.ticks);
        EXPECT_EQ(fires, c.fires) << "interval " << c.interval << " over " << c.ticks << " ticks";
        if (c.interval > 0 && fires > 0) {
            EXPECT_FLOAT_EQ(lastDt, c.interval);
        }
        e->removeFromParent();
    }
}

TEST_F(SchedulerTest, OneShotFiresOnceAtItsDelay) {
    auto* e = Element::create();
    h.stage()->addChild(e);
    std::uint64_t t0 = App::get().ticks();
    std::vector<std::uint64_t> at;
    e->scheduleOnce("zero", [&](float) { at.push_back(App::get().ticks()); }, 0);
    e->scheduleOnce("half", [&](float) { at.push_back(App::get().ticks()); }, 0.5f);
    h.tick(100);
    EXPECT_EQ(at, (std::vector<std::uint64_t>{t0 + 1, t0 + 30}));
    EXPECT_FALSE(e->isScheduled("half"));
}

TEST_F(SchedulerTest, UpdatesRunInSwitchOnOrderAndStartNextTick) {
    auto* b = make<Counter>("b", &log);
    auto* a = make<Counter>("a", &log);
    h.stage()->addChild(a);
    h.stage()->addChild(b);
    b->scheduleUpdate();
    a->scheduleUpdate();
    h.tick();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
    log.clear();
    // Switched on during a tick: first called in the next one.
    auto* c = make<Counter>("c", &log);
    h.stage()->addChild(c);
    a->scheduleOnce("on", [c](float) { c->scheduleUpdate(); }, 0);
    h.tick();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
    h.tick();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "b", "a", "c"}));
}

TEST_F(SchedulerTest, ReschedulingReplacesAndUnscheduleInsideTheCallbackIsSafe) {
    auto* e = Element::create();
    h.stage()->addChild(e);
    int fires = 0;
    e->schedule("t", [&](float) { ++fires; }, 0.1f);
    e->schedule("t", [&](float) { ++fires; }, 0.1f);
    h.tick(6);
    EXPECT_EQ(fires, 1);
    e->schedule("t", [&, e](float) {
        ++fires;
        e->unschedule("t");
    }, 0.0f);
    h.tick(5);
    EXPECT_EQ(fires, 2);
}

TEST_F(SchedulerTest, TimersFollowPauseAndStage) {
    Shared<Element> e(Element::create());
    int fires = 0;
    e->schedule("t", [&](float) { ++fires; }, 0.0f);
    h.tick(3);
    EXPECT_EQ(fires, 0);  // not on stage yet
    h.stage()->addChild(e);
    h.tick(3);
    EXPECT_EQ(fires, 3);
    e->pause();
    h.tick(3);
    EXPECT_EQ(fires, 3);
    e->resume();
    h.tick(1);
    EXPECT_EQ(fires, 4);
    e->removeFromParent(false);  // kept, not cleaned: the timer survives re-parenting
    h.tick(2);
    h.stage()->addChild(e);
    h.tick(1);
    EXPECT_EQ(fires, 5);
}

// Callbacks are called in place: one that piles on more entries (so the lists grow and
// move) and replaces itself must still read its own captures afterwards. The callbacks
// capture one pointer, so they sit inside their std::function, where a moved list would
// move them too (ASan reports the read).
TEST_F(SchedulerTest, CallbacksThatAddManyEntriesAndReplaceThemselvesRunSafely) {
    struct Context {
        Element* e = nullptr;
        std::vector<std::string> keys;
        std::vector<std::string> seen;
    } ctx;
    ctx.e = Element::create();
    h.stage()->addChild(ctx.e);
    for (int i = 0; i < 200; ++i) ctx.keys.push_back(std::to_string(i));
    Scheduler::get().addAnimator(ctx.e, "self", [c = &ctx](float) {
        for (const std::string& k : c->keys) {
            Scheduler::get().addAnimator(c->e, k, [](float) {});
            c->e->schedule(
                k, [](float) {}, 1.0f);
        }
        Scheduler::get().addAnimator(c->e, "self",
                                     [c](float) { c->seen.push_back("replacement"); });
        c->seen.push_back("animator");  // `c` is read after the lists grew
    });
    ctx.e->schedule(
        "timer",
        [c = &ctx](float) {
            for (const std::string& k : c->keys)
                c->e->schedule(
                    k + "/timer", [](float) {}, 1.0f);
            c->e->schedule(
                "timer", [c](float) { c->seen.push_back("timer replacement"); }, 0.0f);
            c->seen.push_back("timer");
        },
        0.0f);
    h.tick();
    EXPECT_EQ(ctx.seen, (std::vector<std::string>{"animator", "timer"}));
    h.tick();
    EXPECT_EQ(ctx.seen,
              (std::vector<std::string>{"animator", "timer", "replacement", "timer replacement"}));
    EXPECT_EQ(Scheduler::get().timerCount(), 401u);
}

// An engine reset from inside a callback drops everything at once (nothing else of that
// list runs, nothing runs next tick) without pulling the running callback from under it.
TEST_F(SchedulerTest, ClearInsideACallbackStopsEverything) {
    auto* e = Element::create();
    h.stage()->addChild(e);
    std::vector<std::string> log;
    auto& s = Scheduler::get();
    s.addAnimator(e, "first", [l = &log](float) {
        Scheduler::get().clear();
        l->push_back("first");  // read after the reset
    });
    s.addAnimator(e, "second", [&](float) { log.push_back("second"); });
    e->schedule(
        "timer", [&](float) { log.push_back("timer"); }, 0.0f);
    e->scheduleUpdate();
    h.tick(3);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_EQ(s.timerCount(), 0u);
    EXPECT_EQ(s.updateCount(), 0u);
    EXPECT_FALSE(e->isUpdateScheduled());
}

// Entries go as soon as their element dies or they are switched off, whichever list they
// are in and whatever the order: what their callbacks hold is let go by the next run.
TEST_F(SchedulerTest, EntriesOfDeadOrCleanedElementsAreDroppedByTheNextRun) {
    auto& s = Scheduler::get();
    struct Case {
        const char* what;
        bool cleanup;  // taken down with clean-up (switched off) or just released (dies)
    };
    for (Case c : {Case{"released", false}, Case{"cleaned up", true}}) {
        Weak<Element> held;
        {
            Shared<Element> owner(Element::create());
            Shared<Element> payload(Element::create());
            held = payload.get();
            h.stage()->addChild(owner);
            owner->schedule(
                "t", [payload](float) {}, 10.0f);
            s.addAnimator(owner, "a", [payload](float) {});
            h.tick();
            owner->removeFromParent(c.cleanup);
        }
        h.tick();  // the release pool lets go of what make() handed it
        h.tick();
        EXPECT_FALSE(held) << c.what;
        EXPECT_EQ(s.timerCount(), 0u) << c.what;
    }
    // Clean-up forgets an element's entries; scheduling it again afterwards works, and a
    // second clean-up switches those off too.
    auto* e = Element::create();
    h.stage()->addChild(e);
    int fires = 0;
    e->schedule(
        "t", [&](float) { ++fires; }, 0.0f);
    e->cleanup();
    e->schedule(
        "t", [&](float) { ++fires; }, 0.0f);
    h.tick(2);
    EXPECT_EQ(fires, 2);
    e->cleanup();
    h.tick(2);
    EXPECT_EQ(fires, 2);
    EXPECT_FALSE(e->isScheduled("t"));
}

}  // namespace
