/*
 * Checks that a clipping node treats taps and drawing alike: where its content is cut away,
 * touches fall through to what lies below. The fixture stacks a dimming layer with a round hole
 * over a tap counter, and the tests tap around it, move the hole, or collect the draw commands.
 * The stencil is given in the node's own space, so the node's transform decides where the hole
 * lies on screen.
 */
#include <gtest/gtest.h>

#include "engine/graph/clipping.h"
#include "engine/graph/shapes.h"
#include "engine/render/draw_list.h"
#include "engine/testkit/harness.h"

namespace {

using ge::ClipNode;
using ge::Pt2;

// A dimmed screen with a hole of radius 50 at (360, 640), over a node that counts taps.
class ClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* below = ge::Element::create();
        auto* hook = ge::TouchHook::create();
        hook->onBegan = [this](const ge::Touch&) {
            ++reachedBelow;
            return true;
        };
        below->addTouchHook(hook);
        // Added before the clip so that the clip lies on top and gets the chance to block a tap
        // first.
        h.stage()->addChild(below);
        clip = ClipNode::create();
        clip->setInverted(true);
        clip->setStencilDisc({360, 640}, 50);
        clip->addChild(ge::ColourLayer::create({0, 0, 0, 153}));
        clip->blockTouchesOnContent();
        h.stage()->addChild(clip);
    }

    ge::Harness h;
    ClipNode* clip = nullptr;
    int reachedBelow = 0;
};

TEST_F(ClipTest, TapsPassThroughTheHoleOnly) {
    struct Case {
        Pt2 at;
        bool inverted;
        bool reachesBelow;
    } cases[] = {
        {{360, 640}, true, true},    // centre of the hole
        {{400, 670}, true, true},    // inside, near the edge (distance 50)
        {{420, 640}, true, false},   // just outside
        {{10, 10}, true, false},     // far corner
        {{360, 640}, false, false},  // not inverted: the disc is the only visible part
        {{10, 10}, false, true},
    };
    // The tap at (400, 670) is 40 across and 30 up from the centre, exactly 50 away, so the rim
    // belongs to the hole. Without inversion the roles swap: the disc blocks and the far corner
    // lets taps through.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tap at " << c.at.x << "," << c.at.y << " inverted " << c.inverted);
        clip->setInverted(c.inverted);
        reachedBelow = 0;
        h.tap(c.at);
        EXPECT_EQ(reachedBelow, c.reachesBelow ? 1 : 0);
    }
}

TEST_F(ClipTest, HoleFollowsTheNodeTransform) {
    clip->setPosition(100, 0);
    clip->setScale(2);
    // The centre becomes 10 * 2 + 100 = 120 across and 10 * 2 = 20 up. The points tried at 129 and
    // 131 lie 9 and 11 from it, on either side of the radius.
    clip->setStencilDisc({10, 10}, 5);  // world: centre (120, 20), radius 10
    EXPECT_TRUE(clip->holeContains({120, 20}));
    EXPECT_TRUE(clip->holeContains({129, 20}));
    EXPECT_FALSE(clip->holeContains({131, 20}));
    EXPECT_FALSE(clip->holeContains({10, 10}));
    // A zero radius means no hole at all; not even its centre counts as inside.
    clip->setStencilDisc({10, 10}, 0);
    EXPECT_FALSE(clip->holeContains({120, 20}));
}

TEST_F(ClipTest, ContentDrawsBetweenClipBeginAndEnd) {
    auto* discs = ge::Shapes::create();
    discs->addDisc({5, 6}, 7, {255, 255, 255, 255});
    discs->addDisc({0, 0}, 0, {255, 255, 255, 255});  // no radius: nothing
    discs->setOpacity(128);
    clip->addChild(discs);
    clip->setPosition(3, 4);
    ge::DrawList list;
    ge::collectDrawing(h.stage(), list);
    using K = ge::DrawCommand::Kind;
    std::vector<K> kinds;
    for (const auto& c : list.commands()) kinds.push_back(c.kind);
    // The fill is the dimming layer from the fixture. The disc without a radius must leave no
    // command of its own.
    ASSERT_EQ(kinds, (std::vector<K>{K::clipBegin, K::fill, K::disc, K::clipEnd}));
    const ge::DrawCommand& begin = list.commands().front();
    // For a disc stencil the rect is not a box: x and y hold the centre and w the radius. They
    // stay in local space, and the node's position travels in the transform.
    EXPECT_EQ(begin.rect.x, 360);
    EXPECT_EQ(begin.rect.y, 640);
    EXPECT_EQ(begin.rect.w, 50);
    EXPECT_TRUE(begin.inverted);
    EXPECT_EQ(begin.transform.apply({0, 0}), Pt2(3, 4));
    EXPECT_EQ(list.commands().back().clipId, begin.clipId);
    const ge::DrawCommand& disc = list.commands()[2];
    EXPECT_EQ(disc.rect.x, 5);
    EXPECT_EQ(disc.rect.y, 6);
    EXPECT_EQ(disc.rect.w, 7);
    EXPECT_EQ(disc.colour.a, 128);
    // Each pair of begin and end is matched by id, so another clip node must not share this one's.
    EXPECT_NE(ClipNode::create()->clipId(), begin.clipId);
}

}  // namespace
