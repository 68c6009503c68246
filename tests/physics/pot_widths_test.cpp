// The pot row at other screen widths: scaled by W / 720 on both axes, exactly the design
// at 720; the world's pegs and dividers, the pot-of-x and score-of-x tables and the catch
// line all follow the same scale, so a bubble lands in the pot drawn under it.

#include <cmath>

#include "physics_fixture.h"

namespace {

class PotWidths : public PhysicsTest {
  protected:
    /// Rebuilds the world for a screen `width` wide.
    void rebuild(float width) {
        if (box) box->removeFromParent();
        box = GameBox2d::create(host.get(), {width, kH});
        host->layer->addChild(box);
        box->init_world();
        box->init_pat();
    }

    /// The static bodies carrying a marker sprite (pegs and dividers), as (x, top) pixels.
    std::vector<ge::Pt2> pegsAndDividers() const {
        std::vector<ge::Pt2> out;
        for (b2Body* b = box->world()->GetBodyList(); b; b = b->GetNext()) {
            if (b->GetType() != b2_staticBody || b->GetUserData().pointer == 0) continue;
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                b2AABB aabb;
                f->GetShape()->ComputeAABB(&aabb, b->GetTransform(), 0);
                const float skin = f->GetType() == b2Shape::e_polygon ? b2_polygonRadius : 0.0f;
                out.push_back({b->GetPosition().x * GameBox2d::kPixelsPerMetre,
                               (aabb.upperBound.y - skin) * GameBox2d::kPixelsPerMetre});
            }
        }
        return out;
    }
};

TEST_F(PotWidths, TheDesignWidthIsExactlyAsWritten) {
    rebuild(720);
    EXPECT_FLOAT_EQ(box->potScale(), 1.0f);
    EXPECT_EQ(box->potEdges(), (std::vector<float>{0, 155, 293, 425, 562, 720}));
    EXPECT_FLOAT_EQ(box->catchLine(), 150);
    for (int i = 0; i < GameBox2d::kPotCount; ++i) {
        EXPECT_FLOAT_EQ(box->potMouth(i).x, GameBox2d::kPotMouths[i].x);
        EXPECT_FLOAT_EQ(box->potMouth(i).y, GameBox2d::kPotMouths[i].y);
    }
    const std::vector<ge::Pt2> bodies = pegsAndDividers();
    ASSERT_EQ(bodies.size(), 10u) << "six pegs and four dividers";
    for (const ge::Pt2& b : bodies) {
        const bool onEdge = std::abs(b.x - 0) < 1e-3 || std::abs(b.x - 155) < 1e-3 ||
                            std::abs(b.x - 293) < 1e-3 || std::abs(b.x - 425) < 1e-3 ||
                            std::abs(b.x - 562) < 1e-3 || std::abs(b.x - 720) < 1e-3;
        EXPECT_TRUE(onEdge) << "a body at x " << b.x;
        EXPECT_TRUE(std::abs(b.y - 128) < 1e-3 || std::abs(b.y - 256) < 1e-3) << "top at " << b.y;
    }
}

TEST_F(PotWidths, EdgesTablesAndLineFollowTheWidth) {
    for (float width : {576.0f, 622.0f, 720.0f, 800.0f}) {
        SCOPED_TRACE(width);
        rebuild(width);
        const float k = width / 720;
        ASSERT_EQ(box->potEdges().size(), 6u);
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_FLOAT_EQ(box->potEdges()[i], GameBox2d::kPotEdges[i] * k);
        EXPECT_FLOAT_EQ(box->catchLine(), 150 * k);
        // The middle of each pot at this width, the design's edge cases scaled, and the
        // edge itself.
        struct Case {
            float designX;
            int pot, points;
        };
        const Case cases[] = {{73, 0, 100},  {221, 1, 500}, {300, 2, 1000},
                              {492, 3, 500}, {641, 4, 100}, {155, 1, 500},
                              {719, 4, 100}, {720, 0, 100}, {800, 0, 100}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.designX);
            EXPECT_EQ(box->potOf(c.designX * k), c.pot);
            EXPECT_EQ(box->potScore(c.designX * k), c.points);
        }
        for (const ge::Pt2& b : pegsAndDividers()) {
            bool onEdge = false;
            for (float e : GameBox2d::kPotEdges) onEdge = onEdge || std::abs(b.x - e * k) < 1e-3;
            EXPECT_TRUE(onEdge) << "a body at x " << b.x;
            EXPECT_TRUE(std::abs(b.y - 128 * k) < 1e-3 || std::abs(b.y - 256 * k) < 1e-3)
                << "top at " << b.y;
        }
    }
}

TEST_F(PotWidths, ABubbleDroppedOverAPotLandsInItOnANarrowScreen) {
    const float width = 576, k = width / 720;
    const float middles[] = {73, 221, 357, 492, 641};
    const int points[] = {100, 500, 1000, 500, 100};
    for (int pot = 0; pot < GameBox2d::kPotCount; ++pot) {
        SCOPED_TRACE(pot);
        TearDown();
        SetUp();
        rebuild(width);
        // Dropped from above the dividers: whatever the push, the dividers keep it in.
        drop({middles[pot] * k, 230 * k}, 3);
        ASSERT_GE(runUntilEmpty(), 0);
        EXPECT_EQ(host->score, points[pot]);
        ASSERT_NE(potLabel(pot), nullptr);
    }
}

}  // namespace
