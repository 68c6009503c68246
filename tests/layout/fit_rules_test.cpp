// Fitting a layout to the screen's width: where each dock puts a widget, what a span does
// to its children, scroll views and pictures, the animation keys that follow, and the
// cases that must change nothing.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/testkit/harness.h"
#include "engine/ui/image_widget.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_fit.h"
#include "engine/ui/scroll_view.h"

namespace {

// These tests build small layouts from JSON text, fit them to a new width and compare positions
// and sizes with values worked out by hand. The shift d is the new width less the current one: a
// centre dock moves x by d / 2, left by nothing, right by d, and a span widens by d and passes its
// own growth on to its children. Each test makes its Harness before it loads a root, so the
// harness is destroyed after the root. Animations are fitted before they play, since their
// position keys have to shift with the widgets.
ge::Shared<ge::LayoutRoot> load(const std::string& children, const std::string& animations = "",
                                int width = 600) {
    std::string text = R"({"format":"ge-layout/1","root":{"kind":"panel","name":"Root","size":[)" +
                       std::to_string(width) + R"(,1280],"children":[)" + children + "]}";
    // The key is left out altogether when no animations are given, so those tests also cover a
    // layout without one.
    if (!animations.empty()) text += R"(,"animations":[)" + animations + "]";
    text += "}";
    ge::Shared<ge::LayoutRoot> root = ge::Layout::fromText(text, "fit.json");
    // This expectation is not fatal, so a child with a typing error fails here first and the root
    // is still returned to the caller.
    EXPECT_TRUE(root->isLoaded());
    return root;
}

TEST(LayoutFit, EachDockKeepsItsDistanceFromItsEdge) {
    ge::Harness h;
    // Written 600 wide, shown at 720 (d = 120) and at 560 (d = -40).
    struct Case {
        const char* dock;
        float at720, at560;
    };
    // From x = 100, centre gives 100 + 60 = 160 and 100 - 20 = 80, while right gives 100 + 120 =
    // 220 and 100 - 40 = 60.
    const Case cases[] = {
        {"centre", 160, 80},
        {"left", 100, 100},
        {"right", 220, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dock);
        for (float width : {720.0f, 560.0f}) {
            // A new root is loaded for each width because fitting changes the tree: going from 720
            // to 560 on the same root would start from the fitted 720, not from the written 600.
            auto root = load(
                std::string(
                    R"({"kind":"image","name":"w","position":[100,50],"size":[10,10],"dock":")") +
                c.dock + R"("})");
            ge::fitLayoutWidth(root, width);
            EXPECT_FLOAT_EQ(root->size().w, width);
            EXPECT_FLOAT_EQ(root->size().h, 1280);
            EXPECT_FLOAT_EQ(root->findDeep("w")->x(), width == 720 ? c.at720 : c.at560);
            EXPECT_FLOAT_EQ(root->findDeep("w")->y(), 50) << "only x is fitted";
        }
    }
    // No dock written: centre.
    auto root = load(R"({"kind":"image","name":"w","position":[100,50],"size":[10,10]})");
    ge::fitLayoutWidth(root, 720);
    EXPECT_FLOAT_EQ(root->findDeep("w")->x(), 160);
}

// The bar grows from 600 to 720, so its direct children see d = 120 too. The image "c" only moves
// and does not grow, so "inner" sees no change of width, even though it is docked right.
TEST(LayoutFit, ASpanGrowsAndFitsItsChildrenInsideIt) {
    ge::Harness h;
    auto root =
        load(R"({"kind":"panel","name":"Bar","position":[0,1100],"size":[600,150],"dock":"span",
        "children":[
          {"kind":"image","name":"bg","position":[300,75],"size":[600,150],"dock":"span","picture":{"file":"none.png"}},
          {"kind":"image","name":"l","position":[40,75],"size":[10,10],"dock":"left"},
          {"kind":"image","name":"r","position":[560,75],"size":[10,10],"dock":"right"},
          {"kind":"image","name":"c","position":[300,75],"size":[10,10],
           "children":[{"kind":"image","name":"inner","position":[5,5],"size":[2,2],"dock":"right"}]}]})");
    ge::fitLayoutWidth(root, 720);
    EXPECT_FLOAT_EQ(root->findDeep("Bar")->size().w, 720);
    EXPECT_FLOAT_EQ(root->findDeep("Bar")->x(), 0) << "a span's left edge stays";
    auto* bg = dynamic_cast<ge::ImageWidget*>(root->findDeep("bg"));
    EXPECT_FLOAT_EQ(bg->size().w, 720);
    // Half of the 120 goes to x, 300 + 60 = 360, so with a width of 720 the left edge is still at
    // 360 - 360 = 0.
    EXPECT_FLOAT_EQ(bg->x(), 360) << "centre anchored: the centre moves by half";
    EXPECT_FALSE(bg->fitsToPicture()) << "a spanning picture is stretched";
    EXPECT_FLOAT_EQ(root->findDeep("l")->x(), 40);
    // The gap to the right edge is kept: 600 - 560 = 40 before and 720 - 680 = 40 after.
    EXPECT_FLOAT_EQ(root->findDeep("r")->x(), 680);
    EXPECT_FLOAT_EQ(root->findDeep("c")->x(), 360);
    EXPECT_FLOAT_EQ(root->findDeep("inner")->x(), 5) << "what a moved widget holds moves with it";
}

// Children of a scroll view follow the width of its content, not of its window. The two differ
// when the screen is narrower than the written content.
TEST(LayoutFit, AScrollViewThatSpansGrowsItsContent) {
    ge::Harness h;
    auto root =
        load(R"({"kind":"scroll","name":"S","size":[600,1280],"inner":[600,3000],"dock":"span",
        "children":[{"kind":"image","name":"page","position":[300,100],"size":[10,10]}]})");
    ge::fitLayoutWidth(root, 576);
    auto* s = dynamic_cast<ge::ScrollView*>(root->findDeep("S"));
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->size().w, 576);
    EXPECT_FLOAT_EQ(s->innerSize().w, 600) << "the content is never narrower than written";
    // The window lost 24 but the content stayed 600 wide, so the centred page does not move;
    // following the window would have put it at 288.
    EXPECT_FLOAT_EQ(root->findDeep("page")->x(), 300);
    ge::fitLayoutWidth(root, 576);  // fitted already: nothing moves
    auto wide =
        load(R"({"kind":"scroll","name":"S","size":[600,1280],"inner":[600,3000],"dock":"span",
        "children":[{"kind":"image","name":"page","position":[300,100],"size":[10,10]}]})");
    ge::fitLayoutWidth(wide, 700);
    EXPECT_FLOAT_EQ(dynamic_cast<ge::ScrollView*>(wide->findDeep("S"))->innerSize().w, 700);
    // Here the content grew by 100, so the centred page moves by half of that, from 300 to 350.
    EXPECT_FLOAT_EQ(wide->findDeep("page")->x(), 350);
}

// Keys hold absolute positions, so an unshifted track would pull a fitted widget back to its
// written place. With d = 120, the centred panel's keys go from x = 50 to 110, and the
// right-docked cloud's from 900 and 400 to 1020 and 520. The y values stay as written.
TEST(LayoutFit, PositionKeysFollowTheWidgetTheyPlace) {
    ge::Harness h;
    auto root = load(
        R"({"kind":"panel","name":"Info","position":[50,200],"size":[500,800]},
           {"kind":"image","name":"cloud","position":[-300,640],"size":[10,10],"dock":"right"})",
        R"({"name":"outAni","duration":0.5,"tracks":[
             {"target":"Info","property":"position","keys":[{"time":0,"value":[50,1400]},{"time":0.5,"value":[50,200]}]},
             {"target":"Info","property":"scale","keys":[{"time":0,"value":[0.5,0.5]},{"time":0.5,"value":[1,1]}]},
             {"target":"cloud","property":"position","keys":[{"time":0,"value":[900,640]},{"time":0.5,"value":[400,640]}]}]})");
    ge::fitLayoutWidth(root, 720);
    ge::Element* info = root->findDeep("Info");
    EXPECT_FLOAT_EQ(info->x(), 110);
    h.stage()->addChild(root);
    root->playAnimation("outAni");
    // No time has passed yet: starting the animation applies the keys at time 0 at once, which is
    // why y is already 1400.
    EXPECT_FLOAT_EQ(info->x(), 110);
    EXPECT_FLOAT_EQ(info->y(), 1400);
    EXPECT_FLOAT_EQ(root->findDeep("cloud")->x(), 1020);
    // Slightly more than the 0.5 second duration, so the last keys have been reached.
    h.seconds(0.6);
    EXPECT_FLOAT_EQ(info->x(), 110) << "the panel lands where it stands now";
    EXPECT_FLOAT_EQ(info->y(), 200);
    EXPECT_FLOAT_EQ(info->scale(), 1) << "other tracks are untouched";
    EXPECT_FLOAT_EQ(root->findDeep("cloud")->x(), 520);
}

TEST(LayoutFit, KeysFollowAWidgetInsideASpan) {
    ge::Harness h;
    ge::Shared<ge::LayoutRoot> root =
        load(R"({"kind":"panel","name":"Wide","size":[600,100],"dock":"span",
        "children":[{"kind":"image","name":"dot","position":[300,50],"size":[4,4]}]})",
             R"({"name":"a","duration":1,"tracks":[
             {"target":"Wide/dot","property":"position","keys":[{"time":0,"value":[0,50]}]}]})");
    // The span grows by 200 and its centred child moves by 100, so the key written at x = 0
    // becomes 100. The track names its target by the path "Wide/dot".
    ge::fitLayoutWidth(root, 800);
    h.stage()->addChild(root);
    root->playAnimation("a");
    EXPECT_FLOAT_EQ(root->findDeep("dot")->x(), 100) << "the key moved with its widget (d / 2)";
}

TEST(LayoutFit, NothingChangesWhenThereIsNothingToFit) {
    ge::Harness h;
    auto root = load(R"({"kind":"image","name":"w","position":[100,50],"size":[10,10]})");
    ge::fitLayoutWidth(root, 600);  // the written width
    EXPECT_FLOAT_EQ(root->findDeep("w")->x(), 100);
    ge::fitLayoutWidth(root, 700);
    ge::fitLayoutWidth(root, 700);  // a second fit to the same width
    // The first fit adds 50 to 100. The second finds d = 0; measuring from the written 600 again
    // would give 200.
    EXPECT_FLOAT_EQ(root->findDeep("w")->x(), 150);
    // NaN needs its own case because every ordered comparison with it is false, so a plain "width
    // <= 0" test would let it through.
    for (float bad : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()}) {
        ge::fitLayoutWidth(root, bad);
        EXPECT_FLOAT_EQ(root->size().w, 700);
    }
    ge::Shared<ge::LayoutRoot> empty = ge::Layout::fromText("not json", "broken.json");
    ge::fitLayoutWidth(empty, 720);
    EXPECT_FLOAT_EQ(empty->size().w, 0) << "a refused file stays empty";
    // A null root must be accepted quietly; reaching the end of the test is the check.
    ge::fitLayoutWidth(nullptr, 720);
}

TEST(LayoutFit, TheDockAndBleedMembersAreReadAndChecked) {
    ge::Harness h;
    auto root = load(
        R"({"kind":"image","name":"a","dock":"span","bleed":true},{"kind":"image","name":"b"})");
    auto* a = dynamic_cast<ge::Widget*>(root->findDeep("a"));
    auto* b = dynamic_cast<ge::Widget*>(root->findDeep("b"));
    EXPECT_EQ(a->dock(), ge::Dock::span);
    EXPECT_TRUE(a->bleeds());
    EXPECT_EQ(b->dock(), ge::Dock::centre);
    EXPECT_FALSE(b->bleeds());
    for (const char* bad : {R"("dock":"middle")", R"("dock":3)", R"("bleed":"yes")"}) {
        SCOPED_TRACE(bad);
        // The text is put together here because load() expects its layout to be accepted, and
        // these must be refused: an unknown dock name, a number as dock and a string as bleed.
        std::string text =
            std::string(
                R"({"format":"ge-layout/1","root":{"kind":"panel","children":[{"kind":"image",)") +
            bad + "}]}}";
        EXPECT_FALSE(ge::Layout::fromText(text, "bad.json")->isLoaded());
    }
    // Warnings add up in the harness over the loop, so three refused files must leave at least
    // three.
    EXPECT_GE(h.warnings().size(), 3u);
}

}  // namespace
