// What widgets hand the renderer: clip groups around clipped children, the picture a
// button shows for its state, a progress bar's cropped picture, stretched and dimmed
// pictures.

#include <gtest/gtest.h>

#include <vector>

#include "engine/gfx/image_info.h"
#include "engine/render/draw_list.h"
#include "engine/testkit/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/image_widget.h"
#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_view.h"

namespace ge {
namespace {

using Kind = DrawCommand::Kind;

// Sets up widgets on a stage, collects their drawing into a list and compares the commands with
// what the renderer should receive. Each drawn() call starts from an empty list, so it shows the
// widget as it is at that moment, and a test can change state and draw again. The harness takes
// its pictures from the ui fixtures, and the image cache is emptied before each test so that no
// picture data carries over from the one before.
class UiDrawTest : public ::testing::Test {
protected:
    void SetUp() override { ImageInfo::clearCache(); }
    std::vector<DrawCommand> drawn(const Element* e) {
        DrawList list;
        collectDrawing(e, list);
        return list.commands();
    }
    Harness h{{HEXBREW_TEST_FIXTURES "/ui"}};
};

TEST_F(UiDrawTest, ClippingPanelWrapsItsFillAndChildrenInOneClipGroup) {
    Panel* panel = Panel::create();
    panel->setSize({300, 200});
    panel->setPosition(10, 20);
    panel->setFill({255, 0, 0, 128});
    panel->setClipping(true);
    ImageWidget* icon = ImageWidget::create("pics/icon.png");
    panel->addChild(icon);
    h.stage()->addChild(panel);

    // The clip rect is in the panel's own space and starts at 0,0; the panel's position 10,20
    // arrives through the transform.
    auto cmds = drawn(panel);
    ASSERT_EQ(cmds.size(), 4u);
    EXPECT_EQ(cmds[0].kind, Kind::clipBegin);
    EXPECT_EQ(cmds[0].rect, Rect(0, 0, 300, 200));
    EXPECT_EQ(cmds[0].transform.tx, 10.0f);
    EXPECT_EQ(cmds[0].transform.ty, 20.0f);
    EXPECT_FALSE(cmds[0].inverted);
    EXPECT_EQ(cmds[1].kind, Kind::fill);
    EXPECT_EQ(cmds[1].colour, (Rgba8{255, 0, 0, 128}));
    EXPECT_EQ(cmds[2].kind, Kind::image);
    EXPECT_EQ(cmds[2].source, icon);
    EXPECT_EQ(cmds[3].kind, Kind::clipEnd);
    // Begin and end carry the same id, which ties them together as one group.
    EXPECT_EQ(cmds[3].clipId, cmds[0].clipId);

    // A scroll view always clips, even with nothing to show.
    ScrollView* view = ScrollView::create({100, 100});
    h.stage()->addChild(view);
    auto own = drawn(view);
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0].kind, Kind::clipBegin);
    EXPECT_EQ(own[1].kind, Kind::clipEnd);
    EXPECT_NE(own[0].clipId, cmds[0].clipId);
}

TEST_F(UiDrawTest, ButtonDrawsThePictureOfItsState) {
    Button* b = Button::create("pics/button.png", "pics/button_down.png", "pics/button_off.png");
    b->setPosition(200, 300);
    h.stage()->addChild(b);
    // Any count other than one command gives "?", which matches no picture name, so the check
    // fails without reading cmds[0] from an empty list.
    auto texture = [&] {
        auto cmds = drawn(b);
        return cmds.size() == 1 ? cmds[0].texture : std::string("?");
    };
    EXPECT_EQ(texture(), "pics/button.png");
    h.touchDown({200, 300});
    h.tick();
    EXPECT_EQ(texture(), "pics/button_down.png");
    // The touch is released and ticked before disabling, so the next picture comes from the
    // disabled state and not from a press still held.
    h.touchUp({200, 300});
    h.tick();
    b->setEnabled(false);
    EXPECT_EQ(texture(), "pics/button_off.png");

    // A dimmed button draws at half brightness; a disabled one without its own picture
    // falls back to the normal one.
    Button* plain = Button::create("pics/button.png");
    plain->setBright(false);
    plain->setEnabled(false);
    h.stage()->addChild(plain);
    auto cmds = drawn(plain);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].texture, "pics/button.png");
    // Half of 255 is 127.5, cut to 127; alpha stays at 255.
    EXPECT_EQ(cmds[0].colour, (Rgba8{127, 127, 127, 255}));
}

TEST_F(UiDrawTest, ProgressBarShowsItsPercentOfThePicture) {
    ProgressBar* bar = ProgressBar::create("pics/bar.png");  // 200 x 20
    h.stage()->addChild(bar);
    struct Case {
        float set, percent, width;
    } cases[] = {{40, 40, 80}, {100, 100, 200}, {150, 100, 200}, {0.5f, 0.5f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        bar->setPercent(c.set);
        EXPECT_EQ(bar->percent(), c.percent);
        auto cmds = drawn(bar);
        ASSERT_EQ(cmds.size(), 1u);
        EXPECT_EQ(cmds[0].src, Rect(0, 0, c.width, 20));
        EXPECT_EQ(cmds[0].rect, Rect(0, 0, c.width, 20));
    }
    // At zero or below, the bar emits no command at all, not one of zero width.
    for (float empty : {0.0f, -3.0f}) {
        bar->setPercent(empty);
        EXPECT_EQ(bar->percent(), 0.0f);
        EXPECT_TRUE(drawn(bar).empty());
    }
}

TEST_F(UiDrawTest, ImageIsStretchedOverItsSizeWhenNotFitted) {
    ImageWidget* img = ImageWidget::create("pics/icon.png");  // 64 x 64
    EXPECT_EQ(img->size(), Extent(64, 64));
    img->setFitToPicture(false);
    img->setSize({32, 96});
    img->setAnchor({0, 0});
    h.stage()->addChild(img);
    auto cmds = drawn(img);
    ASSERT_EQ(cmds.size(), 1u);
    // Mapping the rect through the transform checks the final area, however the stretch is split
    // between the two: 64 x 64 becomes 32 x 96, half as wide and one and a half times as high. The
    // 0,0 anchor puts its corner at the origin.
    Rect onScreen = cmds[0].transform.mapRect(cmds[0].rect);
    EXPECT_EQ(onScreen, Rect(0, 0, 32, 96));
}

}  // namespace
}  // namespace ge
