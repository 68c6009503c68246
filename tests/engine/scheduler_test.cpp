// Per-frame updates and timers on the fixed clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graph/element.h"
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

}  // namespace
