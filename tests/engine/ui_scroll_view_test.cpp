// Scroll views: where the content stands for a percent, the top-aligned start, timed
// scrolls, and drags that take a touch over from the widget that claimed it.

#include <gtest/gtest.h>

#include <string>

#include "engine/gfx/image_info.h"
#include "engine/testkit/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"

namespace ge {
namespace {

class UiScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ImageInfo::clearCache();
        view = ScrollView::create({720, 400});
        view->setInnerSize({720, 2000});
        h.stage()->addChild(view);
    }
    float contentY() const { return view->innerContainer()->y(); }

    Harness h{{HEXBREW_TEST_FIXTURES "/ui"}};
    ScrollView* view = nullptr;
};

TEST_F(UiScrollViewTest, NewInnerContainerStartsAtTheTop) {
    EXPECT_EQ(contentY(), -1600.0f);  // the content's top edge (2000 - 1600) is the view's (400)
    EXPECT_EQ(view->percentVertical(), 0.0f);

    // Growing the content keeps its top edge; a content smaller than the view is grown to it.
    view->jumpToPercentVertical(100);
    view->setInnerSize({720, 3000});
    EXPECT_EQ(contentY(), -1000.0f);
    view->setInnerSize({100, 100});
    EXPECT_EQ(view->innerSize(), Extent(720, 400));
    EXPECT_EQ(contentY(), 0.0f);
}

TEST_F(UiScrollViewTest, JumpToVerticalPercentPlacesTheContent) {
    struct Case {
        float percent;
        float y;
        float readBack;
    } cases[] = {{0, -1600, 0}, {100, 0, 100}, {50, -800, 50}, {25, -1200, 25}, {-5, -1600, 0}, {150, 0, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        view->jumpToPercentVertical(c.percent);
        EXPECT_EQ(contentY(), c.y);
        EXPECT_EQ(view->percentVertical(), c.readBack);
    }
}

TEST_F(UiScrollViewTest, HorizontalPercentRunsFromLeftToRight) {
    ScrollView* strip = ScrollView::create({300, 100}, ScrollDirection::horizontal);
    strip->setInnerSize({1200, 100});
    EXPECT_EQ(strip->innerContainer()->x(), 0.0f);
    strip->jumpToPercentHorizontal(100);
    EXPECT_EQ(strip->innerContainer()->x(), -900.0f);
    strip->jumpToPercentHorizontal(50);
    EXPECT_EQ(strip->innerContainer()->x(), -450.0f);
    EXPECT_EQ(strip->percentHorizontal(), 50.0f);
}

TEST_F(UiScrollViewTest, TimedScrollArrivesAfterItsDuration) {
    view->scrollToPercentVertical(100, 0.5);
    h.tick(15);
    EXPECT_NEAR(contentY(), -800.0f, 0.1f);
    h.tick(15);
    EXPECT_EQ(contentY(), 0.0f);
}

class UiScrollDragTest : public UiScrollViewTest {
protected:
    void SetUp() override {
        UiScrollViewTest::SetUp();
        // Content y 1800 shows at world y 200.
        item = Button::create("pics/button.png");
        item->setPosition(360, 1800);
        view->addChild(item);
        item->setTouchCallback([this](Widget*, TouchPhase p) {
            static const char* const names[] = {"began", "moved", "ended", "cancelled"};
            if (!heard.empty()) heard += ' ';
            heard += names[static_cast<int>(p)];
        });
    }
    void move(Pt2 p) {
        h.touchMove(p);
        h.tick();
    }
    Button* item = nullptr;
    std::string heard;
};

TEST_F(UiScrollDragTest, DragPastTheThresholdCancelsTheChildAndScrolls) {
    h.touchDown({360, 200});
    h.tick();
    move({360, 208});  // within the 10-unit threshold: still the button's
    EXPECT_EQ(heard, "began moved");
    EXPECT_EQ(contentY(), -1600.0f);
    EXPECT_TRUE(item->isPressed());

    move({360, 260});  // past it: the view takes over; the content follows the finger
    EXPECT_EQ(heard, "began moved cancelled");
    EXPECT_FALSE(item->isTouchHeld());
    EXPECT_TRUE(view->isDragging());
    EXPECT_EQ(contentY(), -1540.0f);

    move({360, 300});
    EXPECT_EQ(contentY(), -1500.0f);
    h.touchUp({360, 300});
    h.tick();
    EXPECT_EQ(heard, "began moved cancelled");  // nothing more for the button
    EXPECT_FALSE(view->isDragging());
}

TEST_F(UiScrollDragTest, SmallMoveLeavesTheTapWithTheChild) {
    h.touchDown({360, 200});
    move({365, 205});
    h.touchUp({365, 205});
    h.tick();
    EXPECT_EQ(heard, "began moved ended");
    EXPECT_EQ(contentY(), -1600.0f);
}

TEST_F(UiScrollDragTest, DragOnTheViewItselfScrollsAndStopsAtTheEdges) {
    h.touchDown({100, 50});  // no widget there
    h.tick();
    move({100, 3000});
    EXPECT_EQ(contentY(), 0.0f);  // the bottom of the content
    move({100, -5000});
    EXPECT_EQ(contentY(), -1600.0f);
    h.touchUp({100, -5000});
    h.tick();
    EXPECT_EQ(heard, "");

    // A sideways drag does not move a vertical view, nor cancel the button.
    h.touchDown({360, 200});
    move({560, 200});
    EXPECT_EQ(contentY(), -1600.0f);
    EXPECT_EQ(heard, "began moved");
    h.touchUp({360, 200});
    h.tick();
}

TEST_F(UiScrollDragTest, ViewWithTouchOffLeavesTheDragToTheChild) {
    view->setTouchEnabled(false);
    h.touchDown({360, 200});
    move({360, 300});
    move({360, 200});
    h.touchUp({360, 200});
    h.tick();
    EXPECT_EQ(heard, "began moved moved ended");
    EXPECT_EQ(contentY(), -1600.0f);
}

}  // namespace
}  // namespace ge
