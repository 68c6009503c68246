/*
 * Tests the particle emitter: reading its file, emission rate and cap, lifetime, self-removal,
 * repeatable randomness, and the images it draws. Emitters come either from a small file written
 * by the fixture or from a config built in code, and the harness advances them in fixed ticks of
 * 1/60 s. Expected counts therefore follow from whole ticks, and particle motion can be compared
 * bit for bit.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include "engine/gfx/image_info.h"
#include "engine/graph/emitter.h"
#include "engine/render/draw_list.h"
#include "engine/testkit/harness.h"
#include "fixtures/rig/asset_dir.h"

namespace {

using ge::Emitter;
using ge::EmitterConfig;
using ge::RgbaF;

// Half a second of emission at one particle per tick; each lives a quarter second.
const char* const kSpark = R"({
  "format": "ge-emitter/1", "texture": "spark.png", "duration": 0.5, "max": 20, "rate": 60,
  "life": 0.25, "angle": [90, 0], "speed": [120, 0], "gravity": [0, -10],
  "startColour": [255, 128, 0, 0], "endColour": [0.5, 0.25, 1, 1],
  "startSize": 10, "endSize": 2, "autoRemove": true
})";

// The asset directory is declared before the harness because the harness is built from its root;
// swapping the two members would read a directory not yet constructed.
class EmitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Image sizes are cached across tests in one process. Clearing before and after keeps a
        // size read for one test's picture from being used in another's.
        ge::ImageInfo::clearCache();
        dir.write("spark.plist", kSpark);
        dir.write("spark.png", fixtures::AssetDir::pngHeader(8, 8));
    }
    void TearDown() override { ge::ImageInfo::clearCache(); }

    // A config whose particles live 10 s, longer than the short runs that count them, so those
    // counts show emission alone. Tests override the fields they care about.
    static EmitterConfig lasting() {
        EmitterConfig c;
        c.texture = "spark.png";
        c.rate = 600;  // ten per tick
        c.maxParticles = 25;
        c.life = {10, 0};
        return c;
    }

    fixtures::AssetDir dir;
    ge::Harness h{{dir.root()}};
};

TEST_F(EmitterTest, KeepsDurationAndColoursExactlyAsGiven) {
    Emitter* e = Emitter::create("spark.plist");
    EXPECT_FLOAT_EQ(e->duration(), 0.5f);
    EXPECT_EQ(e->startColour(), (RgbaF{255, 128, 0, 0}));
    EXPECT_EQ(e->endColour(), (RgbaF{0.5f, 0.25f, 1, 1}));
    EXPECT_TRUE(e->autoRemove());
    // Values outside 0 to 1 must come back untouched: the emitter stores them as given and does
    // not clamp.
    e->setStartColour({0.1f, 200, -3, 0});
    e->setEndColour({1, 2, 3, 4});
    EXPECT_EQ(e->startColour(), (RgbaF{0.1f, 200, -3, 0}));
    EXPECT_EQ(e->endColour(), (RgbaF{1, 2, 3, 4}));
    EXPECT_TRUE(h.warnings().empty());
}

TEST_F(EmitterTest, EmitsAtItsRateUpToTheCapOnlyWhileRunning) {
    Emitter* e = Emitter::create(lasting());
    h.stage()->addChild(e);
    std::vector<std::size_t> counts;
    for (int i = 0; i < 4; ++i) {
        h.tick();
        counts.push_back(e->particleCount());
    }
    // The third tick has room for only 5 of its 10 particles, and the fourth for none.
    EXPECT_EQ(counts, (std::vector<std::size_t>{10, 20, 25, 25}));

    Emitter* paused = Emitter::create(lasting());
    h.stage()->addChild(paused);
    paused->pause();
    Emitter* offStage = Emitter::create(lasting());
    // No parent owns this emitter, so the Shared keeps it alive while the ticks run.
    ge::Shared<Emitter> keep = offStage;
    h.tick(3);
    EXPECT_EQ(paused->particleCount(), 0u);
    EXPECT_EQ(offStage->particleCount(), 0u);
}

TEST_F(EmitterTest, EmissionStopsAfterItsDuration) {
    EmitterConfig c = lasting();
    // One particle per tick for 30 ticks gives 30, well under the cap of 100, so it is the
    // duration that ends emission here. Ten more ticks leave the count alone because the particles
    // are still living.
    c.rate = 60;
    c.maxParticles = 100;
    c.duration = 0.5f;
    Emitter* e = Emitter::create(c);
    h.stage()->addChild(e);
    h.tick(29);
    EXPECT_TRUE(e->isActive());
    h.tick(1);
    EXPECT_FALSE(e->isActive());
    EXPECT_EQ(e->particleCount(), 30u);
    h.tick(10);
    EXPECT_EQ(e->particleCount(), 30u);
}

TEST_F(EmitterTest, RemovesItselfOnceEmissionEndedAndParticlesAreGone) {
    Emitter* removing = Emitter::create("spark.plist");
    Emitter* staying = Emitter::create("spark.plist");
    // The control: same file, same ticks, but it must stay on the stage once it is empty.
    staying->setAutoRemove(false);
    h.stage()->addChild(removing);
    h.stage()->addChild(staying);
    ge::Weak<Emitter> watch = removing;
    h.tick(40);  // emission ended at 30 ticks; the last particles live until about 45
    EXPECT_EQ(removing->parent(), h.stage());
    EXPECT_GT(removing->particleCount(), 0u);
    h.tick(10);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(staying->parent(), h.stage());
    EXPECT_EQ(staying->particleCount(), 0u);
}

TEST_F(EmitterTest, IsRepeatableAndLeavesTheGamesRandomSequenceAlone) {
    ::srand48(1234);
    // Takes the first number the seed yields, then the seed is set again. If an emitter drew from
    // this shared generator, the check after the ticks would see a later number.
    long expected = ::lrand48();
    ::srand48(1234);
    EmitterConfig c = lasting();
    c.spread = {10, 10};
    c.speed = {50, 20};
    c.angle = {90, 45};
    Emitter* a = Emitter::create(c);
    Emitter* b = Emitter::create(c);
    h.stage()->addChild(a);
    h.stage()->addChild(b);
    h.tick(3);
    EXPECT_EQ(::lrand48(), expected);
    // Both emitters share a config and must produce identical particles, so each has to begin its
    // random sequence from the same state.
    ASSERT_EQ(a->particleCount(), b->particleCount());
    for (std::size_t i = 0; i < a->particleCount(); ++i) {
        EXPECT_EQ(a->particles()[i].pos, b->particles()[i].pos);
        EXPECT_EQ(a->particles()[i].vel, b->particles()[i].vel);
    }
    EXPECT_NE(a->particles()[0].pos, a->particles()[1].pos);  // the spread does vary
    a->resetSystem();
    EXPECT_EQ(a->particleCount(), 0u);
    EXPECT_TRUE(a->isActive());
}

TEST_F(EmitterTest, MotionWorkedOutLateIsTheMotionOfEveryStep) {
    // Lives of one to five seconds (some end between two looks, some outlast the steps
    // kept waiting), gravity across and down.
    EmitterConfig c = lasting();
    c.rate = 60;
    c.maxParticles = 50;
    c.life = {3, 2};
    c.speed = {80, 40};
    c.angle = {60, 50};
    c.gravity = {7, -30};
    // The two emitters differ only in how often they are read: `watched` every tick, `alone` only
    // at the few ticks picked below, up to 97 apart. Equal results mean that postponed motion is
    // replayed step by step, since one large step would round and integrate differently.
    Emitter* watched = Emitter::create(c);
    Emitter* alone = Emitter::create(c);
    h.stage()->addChild(watched);
    h.stage()->addChild(alone);
    h.tick(2);
    // The first particle, followed by hand with the same float steps.
    ASSERT_FALSE(watched->particles().empty());
    Emitter::Particle first = watched->particles()[0];
    const float dt = 1.0f / 60;
    for (int t = 0; t < 400; ++t) {
        h.tick(1);
        // The order matters for bit equality: age, then velocity, then position from the new
        // velocity. The copy freezes when its life would run out, which is harmless because it is
        // compared only at t = 30, about half a second in, and the shortest life is 3 - 2 = 1 s.
        if (first.age + dt < first.life) {
            first.age += dt;
            first.vel += c.gravity * dt;
            first.pos += first.vel * dt;
        }
        // The counts must agree on every tick, including those where the particles of `alone` have
        // not been looked at.
        ASSERT_EQ(watched->particleCount(), alone->particleCount());
        if (t % 97 == 0 || t == 250 || t == 399) {
            // Looked at now and then: the same particles, to the last bit.
            for (std::size_t i = 0; i < alone->particleCount(); ++i) {
                EXPECT_EQ(alone->particles()[i].pos, watched->particles()[i].pos) << t << " " << i;
                EXPECT_EQ(alone->particles()[i].vel, watched->particles()[i].vel) << t << " " << i;
                EXPECT_EQ(alone->particles()[i].age, watched->particles()[i].age) << t << " " << i;
            }
        }
        if (t == 30) {
            ASSERT_EQ(watched->particles()[0].age, first.age);
            EXPECT_EQ(watched->particles()[0].pos, first.pos);
            EXPECT_EQ(watched->particles()[0].vel, first.vel);
        }
        (void)watched->particles();  // the watched one catches up every tick
    }
    EXPECT_GT(alone->particleCount(), 0u);
}

TEST_F(EmitterTest, DrawsOneTintedImagePerParticle) {
    EmitterConfig c = lasting();
    c.rate = 60;
    // Start and end are equal for both colour and size, so the expected values do not depend on a
    // particle's age.
    c.startColour = {1, 0.5f, 0, 1};
    c.endColour = {1, 0.5f, 0, 1};
    c.startSize = {10, 0};
    c.endSize = {10, 0};
    Emitter* e = Emitter::create(c);
    e->setPosition(100, 200);
    e->setOpacity(51);
    h.stage()->addChild(e);
    h.tick(3);
    ge::DrawList list;
    ge::collectDrawing(h.stage(), list);
    ASSERT_EQ(list.size(), 3u);
    for (const ge::DrawCommand& cmd : list.commands()) {
        EXPECT_EQ(cmd.kind, ge::DrawCommand::Kind::image);
        EXPECT_EQ(cmd.texture, "spark.png");
        EXPECT_EQ(cmd.src, ge::Rect(0, 0, 8, 8));
        EXPECT_FLOAT_EQ(cmd.rect.w, 10);
        // Green is 0.5 * 255 = 127.5, rounded to 128. The emitter's opacity of 51 scales the full
        // alpha: 255 * 51 / 255 = 51.
        EXPECT_EQ(cmd.colour, (ge::Rgba8{255, 128, 0, 51}));
    }
    // Particles sit in the emitter's space: speed 0, no spread, centred on the origin.
    ge::Pt2 centre = list.commands()[0].transform.apply(list.commands()[0].rect.centre());
    EXPECT_FLOAT_EQ(centre.x, 100);
    EXPECT_FLOAT_EQ(centre.y, 200);
}

TEST_F(EmitterTest, MissingFileGivesAnEmptyEmitter) {
    Emitter* e = Emitter::create("absent.plist");
    EXPECT_FLOAT_EQ(e->duration(), 0);
    // A missing file is reported once, by name, and still yields a usable object: it can join the
    // stage and be ticked without emitting anything.
    ASSERT_EQ(h.warnings().size(), 1u);
    EXPECT_NE(h.warnings()[0].find("absent.plist"), std::string::npos);
    h.stage()->addChild(e);
    h.tick(5);
    EXPECT_EQ(e->particleCount(), 0u);
    EXPECT_EQ(e->parent(), h.stage());  // auto-removal is off unless asked for
}

}  // namespace
