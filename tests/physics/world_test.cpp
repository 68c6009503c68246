// The physics world: filters, the order bubbles join it, what happens inside Step, and
// repeatability for a fixed seed.

#include <algorithm>
#include <tuple>

#include "physics_fixture.h"

namespace {

/// Forwards to GameBox2d's own listener and watches the world from inside Step.
class WatchingListener : public b2ContactListener {
  public:
    // Takes the place of the box's listener on the world, so each contact has to be passed on for
    // the game to go on behaving as usual. The test fills the snapshot fields just before a step,
    // and BeginContact compares the live state with them.
    WatchingListener(GameBox2d* box) : box_(box) {}
    void BeginContact(b2Contact* contact) override {
        const auto catA = contact->GetFixtureA()->GetFilterData().categoryBits;
        const auto catB = contact->GetFixtureB()->GetFilterData().categoryBits;
        if (catA == GameBox2d::kBubbleBits && catB == GameBox2d::kBubbleBits) ++bubblePairs;
        ++contacts;
        // Box2D locks the world during Step; an unlocked world here would mean the callback came
        // from somewhere else.
        if (!box_->world()->IsLocked()) ++unlocked;
        if (box_->world()->GetBodyCount() != bodiesAtStep) ++bodyCountChanged;
        if (box_->fallingCount() != fallingAtStep) ++fallingChanged;
        // Bounded by both sizes, so a list that changed its length can't be read past its end;
        // that change is counted separately above.
        for (std::size_t i = 0; i < countersAtStep.size() && i < box_->fallingCount(); ++i)
            if (box_->falling()[i]->contacts != countersAtStep[i]) ++countersMoved;
        // Passed on last, so the checks see the state before the game handles this contact. A
        // change made for an earlier contact of the same step shows up at the next one.
        box_->contactListener().BeginContact(contact);
    }
    GameBox2d* box_;
    int contacts = 0, bubblePairs = 0, unlocked = 0, bodyCountChanged = 0, fallingChanged = 0;
    int countersMoved = 0;
    std::vector<int> countersAtStep;
    int bodiesAtStep = 0;
    std::size_t fallingAtStep = 0;
};

}  // namespace

// Ten bubbles start only 8 pixels apart and at most one pixel sideways, so they overlap from the
// first step. The contact filter has to keep each such pair from ever starting a contact.
TEST_F(PhysicsTest, FallingBubblesNeverMeetEachOther) {
    WatchingListener watch(box);
    box->world()->SetContactListener(&watch);
    // A column of overlapping bubbles: with bubble-bubble contacts they would burst apart.
    for (int i = 0; i < 10; ++i) drop({360.0f + (i % 2), 700.0f + 8.0f * i});
    for (int n = 0; n < 120 && box->hasFallingBodies(); ++n) {
        watch.bodiesAtStep = box->world()->GetBodyCount();
        frame();
    }
    EXPECT_EQ(watch.bubblePairs, 0);
    // Without some contact the zero above would prove nothing, as the listener might never have
    // been called.
    EXPECT_GT(watch.contacts, 0) << "the bubbles met neither pegs nor dividers";
}

TEST_F(PhysicsTest, StepOnlyRecordsContactsAndBodiesChangeBetweenSteps) {
    WatchingListener watch(box);
    box->world()->SetContactListener(&watch);
    // Bubbles keep joining while others land and are destroyed, and some hit dividers.
    std::vector<GameBox2d::FallRequest> waiting;
    // Spreads 30 bubbles over x 100 to 651, so they meet different pegs and dividers and land at
    // different times.
    for (int i = 0; i < 30; ++i) {
        ge::Shared<ge::Element> node = ge::Element::create();
        node->setPosition(100.0f + 19.0f * i, 500.0f + 3.0f * i);
        host->layer->addChild(node);
        waiting.push_back({node, i % 5, i % 7});
    }
    int caught = 0;
    // Spells out the frame instead of calling frame(), because the snapshot must be taken after
    // the catch check and before the step. It also runs while requests wait, since nothing falls
    // before the first ones join.
    for (int n = 0; n < 600 && (box->hasFallingBodies() || !waiting.empty()); ++n) {
        const std::size_t before = box->fallingCount();
        box->check_drop_into();
        // Only the catch check can shrink the list between these two counts, so the difference is
        // the number caught in this frame.
        caught += static_cast<int>(before - box->fallingCount());
        watch.bodiesAtStep = box->world()->GetBodyCount();
        watch.fallingAtStep = box->fallingCount();
        watch.countersAtStep.clear();
        for (const auto& rec : box->falling()) watch.countersAtStep.push_back(rec->contacts);
        if (box->hasFallingBodies()) box->updateBoxSprite(1.0f / 60);
        // Joining after the step creates new bodies between steps. At five a frame, the 30
        // requests need six frames.
        box->Unite_Fall_ball(waiting);
        harness->tick();
    }
    EXPECT_EQ(caught, 30);
    EXPECT_GT(watch.contacts, 0);
    EXPECT_EQ(watch.unlocked, 0);
    EXPECT_EQ(watch.bodyCountChanged, 0);
    EXPECT_EQ(watch.fallingChanged, 0);
    EXPECT_EQ(watch.countersMoved, 0) << "a contact was acted on inside Step";
    // The recorded contacts have been used up, so none is left to be acted on a second time.
    EXPECT_TRUE(box->contactListener().events().empty());
}

// The bubble falls on the boundary at x 425, which belongs to the pot on its right, pot 3. Each
// bounce raises the contact counter by one, and the test follows the counter and the restitution
// from frame to frame.
TEST_F(PhysicsTest, ContactsAreActedOnAfterTheStep) {
    WatchingListener watch(box);
    box->world()->SetContactListener(&watch);
    // Straight down onto the top of the divider at x 425: it bounces there until caught.
    ge::Shared<ge::Element> node = drop({425, 330}, 3);
    GameBox2d::FallingBubble* rec = box->fallingOf(node);
    rec->body->SetAwake(false);  // drops the random push and spin
    rec->body->SetAwake(true);
    b2Fixture* fixture = rec->body->GetFixtureList();
    std::vector<std::pair<int, float>> seen;  // (contacts, restitution) after each frame
    for (int n = 0; n < 600 && box->hasFallingBodies(); ++n) {
        const int before = rec->contacts;
        frame();
        // Once caught, the record and the body's fixture are no longer valid to read, so the loop
        // must leave before the next line uses them.
        if (!box->hasFallingBodies()) break;
        // The third contact is still noted here, because its catch waits for the check in the next
        // frame.
        if (rec->contacts != before) seen.emplace_back(rec->contacts, fixture->GetRestitution());
    }
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(1, 0.5f));
    EXPECT_EQ(seen[1], std::make_pair(2, 0.8f)) << "restitution rises with the second contact";
    // Caught where it was after the third contact: animated death, pot 3 pays 500.
    ASSERT_EQ(host->deaths.size(), 1u);
    EXPECT_TRUE(host->deaths[0].animated);
    EXPECT_EQ(host->score, 500);
    EXPECT_EQ(host->collected[3], 1);
    EXPECT_GE(std::count(host->wallSounds.begin(), host->wallSounds.end(), 0), 3);
    // Touch particles at the divider's body point, in the level layer.
    int particles = 0;
    // Matched by exact position: the particles are placed at the divider's body point, not where
    // the bubble touched it.
    for (const auto& c : host->layer->children())
        if (dynamic_cast<ge::Emitter*>(c.get()) && c->position() == ge::Pt2{425, 128}) ++particles;
    EXPECT_GE(particles, 1);
}

TEST_F(PhysicsTest, TheFrameAsksForTheFrameSound) {
    drop({20, 700});  // overlaps the left side
    frame();
    frame();
    ASSERT_FALSE(host->wallSounds.empty());
    // Kind 1 is the frame's sound; hits on a divider ask for kind 0.
    EXPECT_EQ(host->wallSounds[0], 1);
}

// Twelve requests are shuffled by row, with rows 9 and 7 twice each, to show both the order and
// the limit. No step or catch check runs here, so the falling list keeps all the bubbles in the
// order they joined.
TEST_F(PhysicsTest, AtMostFiveJoinPerFrameDeepestFirst) {
    const int rows[12] = {3, 9, 1, 9, 4, 7, 0, 2, 8, 5, 7, 6};
    std::vector<GameBox2d::FallRequest> waiting;
    for (int i = 0; i < 12; ++i) {
        ge::Shared<ge::Element> node = ge::Element::create();
        node->setTag(i);
        node->setPosition(60.0f * i, 900);
        host->layer->addChild(node);
        waiting.push_back({node, i % 5, rows[i]});
    }
    std::vector<std::size_t> started;
    for (int f = 0; f < 4; ++f) {
        started.push_back(box->Unite_Fall_ball(waiting));
        harness->tick();
    }
    // 12 requests go in as 5, 5 and 2; the fourth call finds the list empty and starts none.
    EXPECT_EQ(started, (std::vector<std::size_t>{5, 5, 2, 0}));
    // Creation order: deepest rows first, equal rows in the order they were detached.
    std::vector<int> tags;
    for (const auto& rec : box->falling()) tags.push_back(rec->node->tag());
    // Tags 1 and 3 share row 9 and keep their request order, then come tag 8 (row 8), tags 5 and
    // 10 (row 7), and so on down to tag 6 in row 0.
    EXPECT_EQ(tags, (std::vector<int>{1, 3, 8, 5, 10, 11, 9, 4, 0, 7, 2, 6}));
    ASSERT_EQ(host->downs.size(), 12u);
    EXPECT_EQ(host->downs[0]->tag(), 1);
}

TEST_F(PhysicsTest, StartsAtMostFiveInTheFirstFrameOfABigDrop) {
    std::vector<GameBox2d::FallRequest> waiting;
    for (int i = 0; i < 40; ++i) {
        ge::Shared<ge::Element> node = ge::Element::create();
        node->setPosition(18.0f * i, 900);
        host->layer->addChild(node);
        // Eight bubbles to a row, rows 0 to 4, so the deepest row holds numbers 32 to 39.
        waiting.push_back({node, 0, i / 8});
    }
    box->Unite_Fall_ball(waiting);
    EXPECT_EQ(box->fallingCount(), 5u);
    // Number 32 stands at x 576, so anything left of that would have come from a shallower row.
    for (const auto& rec : box->falling()) EXPECT_GE(rec->node->x(), 18.0f * 32);
}

namespace {

using Catch = std::tuple<int, int, bool, int>;  // frame, node tag, animated, score after

std::vector<Catch> runSeeded(PhysicsTest* t, GameBox2d* box, FakePotsHost* host,
                             ge::Harness* harness, long seed) {
    (void)t;
    // Seeded at the start of each run, so random numbers drawn earlier, in SetUp or in a previous
    // run, have no effect.
    srand48(seed);
    std::vector<GameBox2d::FallRequest> waiting;
    for (int i = 0; i < 20; ++i) {
        ge::Shared<ge::Element> node = ge::Element::create();
        node->setTag(i);
        node->setPosition(40.0f + 33.0f * i, 700.0f + 40.0f * (i % 4));
        host->layer->addChild(node);
        waiting.push_back({node, i % 5, i % 4});
    }
    std::vector<Catch> out;
    for (int n = 0; n < 900 && (box->hasFallingBodies() || !waiting.empty()); ++n) {
        const std::size_t dead = host->deaths.size();
        box->check_drop_into();
        if (box->hasFallingBodies()) box->updateBoxSprite(1.0f / 60);
        box->Unite_Fall_ball(waiting);
        harness->tick();
        // Logs the deaths added during this frame. Several in one frame share the score reached at
        // its end.
        for (std::size_t d = dead; d < host->deaths.size(); ++d)
            out.emplace_back(n, host->deaths[d].node->tag(), host->deaths[d].animated, host->score);
    }
    return out;
}

}  // namespace

TEST_F(PhysicsTest, AFixedSeedGivesTheSameFall) {
    const std::vector<Catch> first = runSeeded(this, box, host.get(), harness.get(), 1234);
    // All 20 must have been caught, or two equally incomplete runs would pass the comparison
    // below.
    ASSERT_EQ(first.size(), 20u);
    // A second level screen of its own, same seed.
    host->layer->removeFromParent();
    // Dropped before the host is replaced, because the box was created with a raw pointer to the
    // old one.
    box = nullptr;
    host = std::make_unique<FakePotsHost>();
    harness->stage()->addChild(host->layer);
    box = GameBox2d::create(host.get(), {kW, kH});
    host->layer->addChild(box);
    box->init_world();
    box->init_pat();
    const std::vector<Catch> second = runSeeded(this, box, host.get(), harness.get(), 1234);
    EXPECT_EQ(first, second);
}
