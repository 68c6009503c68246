// The aim guide: its traced path (dots, bounces, end bubble) and its dot pictures.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/testkit/harness.h"
#include "game/shooter/guide_line.h"

using ge::Pt2;

namespace {

constexpr float kW = 720;
constexpr float kH = 1280;
const Pt2 kLauncher{kW * 0.5f, kH * 0.328125f};
const float kHit = kW / 22 * 1.45f;

GuideInput aimAt(Pt2 direction) {
    GuideInput in;
    in.start = kLauncher;
    in.direction = direction.normalized();
    in.width = kW;
    in.height = kH;
    in.hitDistance = kHit;
    in.shootColour = 2;
    return in;
}

// Distance of p from the straight line through L along d.
float offLine(Pt2 p, Pt2 d) {
    Pt2 r = p - kLauncher;
    return std::fabs(r.x * d.y - r.y * d.x);
}

}  // namespace

TEST(AimGuide, DotsEverySixtyPixelsThenTwoAfterTheFirstBounce) {
    const Pt2 d = Pt2{-0.6f, 0.8f};
    GuidePath path = traceGuide(aimAt(d));

    ASSERT_GE(path.bounces, 1);
    const auto bounce = path.bounceList.front();
    EXPECT_NEAR(bounce.at.x, kW / 22, 1.0f) << "the first bounce is on the left wall";

    int before = 0, after = 0;
    for (std::size_t i = 0; i < path.dots.size(); ++i) {
        const auto& dot = path.dots[i];
        EXPECT_EQ(dot.kind, 2) << "red front bubble, red dots";
        if (dot.points <= bounce.points) {
            ++before;
            EXPECT_LT(offLine(dot.at, d), 0.05f) << "dot " << i << " lies on the aim";
            // The last point before the wall may be a shorter step onto the wall.
            if (dot.points < bounce.points) {
                EXPECT_NEAR(dot.at.distance(kLauncher), 80 + 60 * static_cast<float>(i), 0.05f);
            }
        } else {
            ++after;
            EXPECT_GT(dot.at.x, bounce.at.x) << "after the bounce the line runs back right";
        }
    }
    EXPECT_GT(before, 5);
    EXPECT_EQ(after, 2);
    // The end-bubble search goes on after the dots stop: the path was traced far beyond
    // the last dot (here up to the top of the screen, there being no bubbles).
    EXPECT_GT(path.points, path.dots.back().points + 10);
    EXPECT_EQ(path.hit, -1);
}

TEST(AimGuide, AimMagicDotsTheWholePathInLitDots) {
    GuideInput in = aimAt({-0.6f, 0.8f});
    in.aimMagic = true;
    GuidePath path = traceGuide(in);

    ASSERT_GE(path.bounces, 1);
    int after = 0;
    for (const auto& dot : path.dots) {
        EXPECT_EQ(dot.kind, 8) << "red in the lit style";
        after += dot.points > path.bounceList.front().points ? 1 : 0;
    }
    EXPECT_GT(after, 2);
    EXPECT_EQ(path.points / 3, static_cast<int>(path.dots.size())) << "a dot every third point";
}

TEST(AimGuide, DotKindFollowsTheFrontBubble) {
    struct Case {
        int shootColour;
        bool aim;
        int kind;
    } cases[] = {{0, false, 0}, {4, false, 4}, {5, false, 5}, {7, false, 5},
                 {-1, false, 5}, {3, true, 9}, {8, true, 11}, {63, true, 11}};
    for (const Case& c : cases) {
        GuideInput in = aimAt({0.2f, 1});
        in.shootColour = c.shootColour;
        in.aimMagic = c.aim;
        GuidePath path = traceGuide(in);
        ASSERT_FALSE(path.dots.empty());
        EXPECT_EQ(path.dots.front().kind, c.kind) << "type " << c.shootColour << " aim " << c.aim;
    }
}

TEST(AimGuide, EndsOnTheFirstCandidateInReach) {
    GuideInput in = aimAt({0, 1});
    // Straight up from the launcher: two bubbles side by side across the line at
    // y = 900, both in reach of the same point; one far off the line; one above them.
    in.candidates = {{kW / 2 + 300, 900}, {kW / 2 + 20, 900}, {kW / 2 - 20, 900}, {kW / 2, 1000}};
    GuidePath path = traceGuide(in);
    EXPECT_EQ(path.hit, 1);
    ASSERT_FALSE(path.dots.empty());
    EXPECT_LT(path.dots.back().at.y, 900 - kHit + 20) << "no dot past the end bubble";

    // Candidates live in the frame `toCandidateFrame` maps into (the board layer).
    in.candidates = {{0, -200}};
    in.toCandidateFrame = [](Pt2 p) { return p - Pt2{kW / 2, 1100}; };
    EXPECT_EQ(traceGuide(in).hit, 0);
}

TEST(AimGuide, SortedCandidatesFindTheLowestIndexInReach) {
    // A board of rows (some bubbles exactly at the reach from sample points, a pair at
    // one place, one at a height that is not a number) against every point of a grid:
    // the sorted test gives what a plain walk over the candidates gives.
    std::vector<Pt2> board;
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 11; ++col)
            board.push_back({40.0f + 64.0f * static_cast<float>(col) + (row % 2 ? 32.0f : 0.0f),
                             1100.0f - 56.0f * static_cast<float>(row)});
    board.push_back(board[7]);
    board.push_back({300, std::nanf("")});
    board.push_back({360, 700 - kHit});
    const GuideCandidates sorted(board, kHit);
    int hits = 0;
    for (float y = 600; y <= 1200; y += 7.5f) {
        for (float x = 0; x <= kW; x += 5.0f) {
            const Pt2 q{x, y};
            int plain = -1;
            for (std::size_t i = 0; i < board.size() && plain < 0; ++i)
                if (q.distance(board[i]) <= kHit) plain = static_cast<int>(i);
            ASSERT_EQ(sorted.hitAt(q), plain) << x << "," << y;
            hits += plain >= 0 ? 1 : 0;
        }
    }
    EXPECT_GT(hits, 1000);

    // One sorted set serves a fan of paths as each path's own does.
    GuideInput in = aimAt({0, 1});
    in.candidates = board;
    for (float a = 0.3f; a < 2.9f; a += 0.1f) {
        in.direction = {std::cos(a), std::sin(a)};
        const GuidePath own = traceGuide(in);
        const GuidePath shared = traceGuide(in, sorted);
        EXPECT_EQ(shared.hit, own.hit);
        EXPECT_EQ(shared.points, own.points);
        EXPECT_EQ(shared.bounces, own.bounces);
        EXPECT_EQ(shared.dots.size(), own.dots.size());
    }
}

TEST(AimGuide, PathsThatMeetNothingEnd) {
    // Straight up with an empty board: stops at the top of the screen.
    GuidePath up = traceGuide(aimAt({0, 1}));
    EXPECT_EQ(up.hit, -1);
    EXPECT_EQ(up.bounces, 0);
    EXPECT_LT(up.points, 60);
    // Level (wall to wall for ever) and no direction at all: bounded.
    EXPECT_EQ(traceGuide(aimAt({1, 0})).points, kGuideMaxPoints);
    EXPECT_EQ(traceGuide(aimAt({0, 0})).points, kGuideMaxPoints);
}

TEST(AimGuide, DownwardAimIsMirroredUpwards) {
    GuidePath down = traceGuide(aimAt({0.3f, -1}));
    GuidePath up = traceGuide(aimAt({-0.3f, 1}));
    ASSERT_EQ(down.dots.size(), up.dots.size());
    for (std::size_t i = 0; i < up.dots.size(); ++i) {
        EXPECT_FLOAT_EQ(down.dots[i].at.x, up.dots[i].at.x);
        EXPECT_FLOAT_EQ(down.dots[i].at.y, up.dots[i].at.y);
    }
}

TEST(AimGuide, WheelCeilingReflectsOnceThenStops) {
    GuideInput in = aimAt({0, 1});
    in.wheel = true;
    GuidePath path = traceGuide(in);
    ASSERT_EQ(path.bounces, 1);
    EXPECT_GE(path.bounceList[0].at.y, kH * 0.90625f - kW / 22);
    // Straight up: dy turns, the line comes back down and ends at the bottom limit.
    EXPECT_LT(path.dots.back().at.y, path.bounceList[0].at.y);

    // Shallow to the right (dx > dy): dx turns instead, the line stays at the ceiling
    // and its second contact ends it.
    in.direction = Pt2{0.9f, 0.1f}.normalized();
    in.start = {kW / 2, kH * 0.90625f - kW / 22 - 30};
    GuidePath shallow = traceGuide(in);
    EXPECT_LE(shallow.bounces, 3);
    EXPECT_LT(shallow.points, 40);
}

TEST(AimGuide, DotPictures) {
    ge::Harness h;
    GuideLine* dot = GuideLine::create();
    EXPECT_EQ(dot->pictureName(), "WhiteLine.png");
    EXPECT_FLOAT_EQ(dot->scale(), 1.5f);
    const char* frames[] = {"BlueLine.png",         "GreenLine.png",        "RedLine.png",
                            "YellowLine.png",       "PurpleLine.png",       "WhiteLine.png",
                            "BlueLine_light.png",   "GreenLine_light.png",  "RedLine_light.png",
                            "YellowLine_light.png", "PurpleLine_light.png", "WhiteLine_light.png"};
    for (int k = 0; k < 12; ++k) {
        dot->change_type(k);
        EXPECT_EQ(dot->pictureName(), frames[k]) << k;
    }
    dot->change_type(2);
    dot->change_type(12);
    dot->change_type(-1);
    EXPECT_EQ(dot->pictureName(), "RedLine.png") << "kinds out of the table change nothing";
}

TEST(AimGuide, NodeReusesItsDots) {
    ge::Harness h;
    ge::Shared<GuideLineNode> node = GuideLineNode::create();
    EXPECT_EQ(node->name(), "GuideLineNode");
    GuidePath longPath = traceGuide(aimAt({-0.6f, 0.8f}));
    GuidePath shortPath = longPath;
    shortPath.dots.resize(3);

    node->showPath(longPath);
    EXPECT_TRUE(node->isLineShown());
    const std::size_t made = node->dots().size();
    EXPECT_EQ(made, longPath.dots.size());
    EXPECT_EQ(node->shownDots(), static_cast<int>(made));

    node->showPath(shortPath);
    EXPECT_EQ(node->dots().size(), made) << "no new dot for a shorter path";
    EXPECT_EQ(node->shownDots(), 3);
    EXPECT_EQ(node->dots()[2]->m_point_count, shortPath.dots[2].points);

    node->delete_line();
    EXPECT_FALSE(node->isVisible());
    EXPECT_FALSE(node->isLineShown());
    EXPECT_EQ(node->shownDots(), 0);
}
