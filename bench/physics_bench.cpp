// One physics step with 150 falling bubbles: through GameBox2d (step, nodes following
// their bodies, contacts acted on) beside a bare Box2D world holding the same bodies.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/testkit/harness.h"
#include "game/pots/game_box2d.h"

namespace {

// Compares the cost of a physics step in the game's own wrapper with the same step in plain Box2D.
// Both scenes drop their bubbles from the same start positions and reseed the random numbers
// alike. Each benchmark steps its scene 90 times, then builds a new one with the clock paused, so
// the bubbles are still falling in the steps that are timed. The difference between the two
// results is what the wrapper adds.
constexpr float kW = 720, kH = 1280;
constexpr int kBubbles = 150;
constexpr int kStepsPerScene = 90;  // the scene is rebuilt before the bubbles settle

// Lays the bubbles out in rows of 15, in pixels: bubble 0 is at (40, 700), bubble 14 at (670,
// 700), bubble 15 starts the next row at (40, 740) and bubble 149 is at (670, 1060).
ge::Pt2 start(int i) {
    return {40.0f + 45.0f * static_cast<float>(i % 15), 700.0f + 40.0f * static_cast<float>(i / 15)};
}

/// The level screen reduced to what the step needs.
class BenchHost : public PotsHost {
  public:
    BenchHost() : layer(ge::Element::create()) {}
    void addScore(int) override {}
    bool doubleScore() const override { return false; }
    void setDoubleScore(bool) override {}
    std::vector<int>& collect_vt() override { return counts; }
    ge::Element* potsLayer() override { return layer; }
    ge::Element* potBefore() override { return nullptr; }
    ge::Element* potAfter() override { return nullptr; }
    ge::Element* potMouthNode(int) override { return nullptr; }
    ge::Element* potScoreNode(int) override { return nullptr; }
    std::vector<ge::Shared<ge::FontLabel>>& dropScore_vt() override { return labels; }
    std::vector<ge::Shared<ge::Rig>>& water_bw_vt() override { return beams; }
    void addPoolItem(int) override {}
    void play_wall_sound(int) override {}
    int playingFrames() const override { return 100; }
    void ball_down(ge::Element*) override {}
    // Taking the node off the layer is all that is left of a bubble's end here; no effect or score
    // follows.
    void fallenDie(ge::Element* bubble, bool) override { bubble->removeFromParent(); }
    void batHit(ge::Element*, ge::Element*, int) override {}
    void queueBanner(int) override {}

    ge::Shared<ge::Element> layer;
    std::vector<int> counts = std::vector<int>(5, 0);
    std::vector<ge::Shared<ge::FontLabel>> labels;
    std::vector<ge::Shared<ge::Rig>> beams;
};

struct GameScene {
    GameScene() {
        srand48(99);
        box = GameBox2d::create(&host, {kW, kH});
        host.layer->addChild(box);
        box->init_world();
        box->init_pat();
        for (int i = 0; i < kBubbles; ++i) {
            ge::Shared<ge::Element> node = ge::Element::create();
            node->setPosition(start(i));
            host.layer->addChild(node, 2);
            box->ball_simple_dowm(node, i % 5);
        }
    }
    // Declared before box, so it is destroyed after that handle is released; the box was given
    // this host's address.
    BenchHost host;
    ge::Shared<GameBox2d> box;
};

/// The same world built straight on Box2D: frame, pegs, dividers, 150 circles.
struct BareScene {
    BareScene() : world(b2Vec2(0, GameBox2d::kGravity)) {
        srand48(99);
        world.SetAllowSleeping(true);
        world.SetContinuousPhysics(true);
        const float s = GameBox2d::kMetresPerPixel;
        b2BodyDef frameDef;
        b2Body* frame = world.CreateBody(&frameDef);
        // The frame is 3 * 0.90625 * 1280 = 3480 pixels high, so its top edge lies far above the
        // highest bubble at 1060.
        const float w = kW * s, h = 3 * 0.90625f * kH * s;
        const b2Vec2 e[4][2] = {{{0, 0}, {w, 0}}, {{0, 0}, {0, h}}, {{0, h}, {w, h}}, {{w, 0}, {w, h}}};
        for (const auto& edge : e) {
            b2EdgeShape shape;
            shape.SetTwoSided(edge[0], edge[1]);
            frame->CreateFixture(&shape, 0);
        }
        const float xs[6] = {0, 155, 293, 425, 562, 720};
        for (int i = 0; i < 6; ++i) {
            b2BodyDef def;
            // The height is already in metres, unlike x. With the half-height of 4 below, a
            // divider reaches from 0 to 8 metres.
            def.position.Set(xs[i] * s, 4);
            b2Body* peg = world.CreateBody(&def);
            b2CircleShape c;
            c.m_radius = 0;
            b2FixtureDef f;
            f.shape = &c;
            f.filter.categoryBits = 8;
            f.filter.maskBits = 2;
            peg->CreateFixture(&f);
            // The outermost pegs stand on the frame's side edges, at 0 and 720, so they need no
            // divider.
            if (i == 0 || i == 5) continue;
            b2PolygonShape box;
            box.SetAsBox(0, 4);
            f.shape = &box;
            peg->CreateFixture(&f);
        }
        for (int i = 0; i < kBubbles; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            const ge::Pt2 p = start(i);
            def.position.Set(p.x * s, p.y * s);
            b2Body* body = world.CreateBody(&def);
            b2CircleShape c;
            c.m_radius = kW / 22 * s;
            b2FixtureDef f;
            f.shape = &c;
            f.friction = 1;
            f.restitution = 0.5f;
            f.filter.categoryBits = 2;
            // 13 is 1 + 4 + 8: bubbles meet the frame (Box2D's default category 1) and the pegs
            // (8), but not each other (2). They have to pass through one another, as they start 45
            // pixels apart with a radius of about 33.
            f.filter.maskBits = 13;
            body->CreateFixture(&f);
            // Sets the mass to 1 directly, with no rotational inertia, so contacts do not change
            // the spin given below.
            b2MassData m{1, b2Vec2_zero, 0};
            body->SetMassData(&m);
            const long r1 = lrand48(), r2 = lrand48();
            // One draw picks the side and the other a strength from 40 to 139: with r1 = 7 and r2
            // = 250 the push is 90 to the right. The spin takes the same sign.
            const float sign = r1 % 2 == 0 ? -1.0f : 1.0f;
            body->ApplyForceToCenter({sign * static_cast<float>(r2 % 100 + 40), 0}, false);
            body->SetAngularVelocity(sign * 6);
        }
    }
    b2World world;
};

void BM_GameBox2dStep(benchmark::State& state) {
    ge::Harness harness;
    auto scene = std::make_unique<GameScene>();
    int steps = 0;
    for (auto _ : state) {
        // The 91st pass finds the scene used up and replaces it; the count restarts at 1 because
        // the step below is already the new scene's first.
        if (++steps > kStepsPerScene) {
            state.PauseTiming();
            scene = std::make_unique<GameScene>();
            steps = 1;
            harness.tick();
            state.ResumeTiming();
        }
        scene->box->updateBoxSprite(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_BareBox2dStep(benchmark::State& state) {
    auto scene = std::make_unique<BareScene>();
    int steps = 0;
    for (auto _ : state) {
        if (++steps > kStepsPerScene) {
            state.PauseTiming();
            scene = std::make_unique<BareScene>();
            steps = 1;
            state.ResumeTiming();
        }
        // One velocity and one position iteration, the least solver work per step.
        scene->world.Step(1.0f / 60, 1, 1);
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_GameBox2dStep);
BENCHMARK(BM_BareBox2dStep);
