// Widget touch: the phases a button hears, when a widget declines a touch (and lets it
// through to what lies behind), clipping, and touch surviving a clean-up.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/gfx/image_info.h"
#include "engine/testkit/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"

namespace ge {
namespace {

// Touches are injected through the harness or Input and delivered on a tick, and each test then
// compares two witnesses. A Recorder attached to a widget spells the phases it heard with
// phaseName, while the fixture's backdrop counts touches that fell through to it. A claimed touch
// shows up only in the first and a declined one only in the second. A Recorder must outlive the
// touches of the widget it is attached to, because the callback keeps a pointer to it.
std::string phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::began: return "began";
        case TouchPhase::moved: return "moved";
        case TouchPhase::ended: return "ended";
        case TouchPhase::cancelled: return "cancelled";
    }
    // Reached only if the value is none of the four enumerators, and needed so that every path
    // returns a string.
    return "?";
}

/// Records the phases a widget's callback hears, as "began moved ended".
struct Recorder {
    std::string phases;
    // Stays null until a phase is heard, then holds the sender of the latest one.
    Widget* sender = nullptr;
    // Phases are appended and never cleared, so a second gesture would continue the same string.
    // Tests therefore use a new Recorder wherever a fresh sequence is expected.
    void attach(Widget* w) {
        w->setTouchCallback([this](Widget* s, TouchPhase p) {
            sender = s;
            if (!phases.empty()) phases += ' ';
            phases += phaseName(p);
        });
    }
};

class UiTouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ImageInfo::clearCache();
        // A full-screen element behind everything that claims whatever reaches it.
        backdrop = Element::create();
        // The low z puts the backdrop behind the widgets under test, so a touch is offered to them
        // first.
        backdrop->setLocalZ(-10);
        TouchHook* hook = TouchHook::create();
        // Returning true claims the touch. The count rises once per touch that no widget in front
        // has taken.
        hook->onBegan = [this](const Touch&) {
            ++behind;
            return true;
        };
        backdrop->addTouchHook(hook);
        h.stage()->addChild(backdrop, -10);
    }

    /// A 120 x 50 button centred on (200, 300): x 140..260, y 275..325.
    Button* button(Element* parent) {
        Button* b = Button::create("pics/button.png", "pics/button_down.png", "pics/button_off.png");
        // The position is in the parent's space, so the rectangle given above is in world units
        // only for a parent at the origin.
        b->setPosition(200, 300);
        parent->addChild(b);
        return b;
    }

    Harness h{{HEXBREW_TEST_FIXTURES "/ui"}};
    Element* backdrop = nullptr;
    int behind = 0;
};

TEST_F(UiTouchTest, ButtonHearsEachPhaseWithItselfAsSender) {
    struct Gesture {
        const char* label;
        std::vector<std::pair<TouchPhase, Pt2>> steps;
        const char* heard;
    };
    // The limits decide each row. In the third gesture (150, 280) is inside, (150, 200) lies below
    // y 275 and (255, 320) is inside again, so it finishes as ended. In the last one x 300 is
    // beyond 260, and a touch that did not begin on the button stays unheard even when released on
    // it.
    const Gesture gestures[] = {
        {"tap inside", {{TouchPhase::began, {200, 300}}, {TouchPhase::ended, {200, 300}}}, "began ended"},
        {"released outside",
         {{TouchPhase::began, {200, 300}}, {TouchPhase::moved, {400, 300}}, {TouchPhase::ended, {400, 300}}},
         "began moved cancelled"},
        {"out and back in",
         {{TouchPhase::began, {150, 280}}, {TouchPhase::moved, {150, 200}}, {TouchPhase::moved, {255, 320}},
          {TouchPhase::ended, {255, 320}}},
         "began moved moved ended"},
        {"cancelled by the system", {{TouchPhase::began, {200, 300}}, {TouchPhase::cancelled, {200, 300}}},
         "began cancelled"},
        {"down outside", {{TouchPhase::began, {300, 300}}, {TouchPhase::ended, {200, 300}}}, ""},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.label);
        Button* b = button(h.stage());
        Recorder rec;
        rec.attach(b);
        for (const auto& [phase, at] : g.steps) {
            // A tick follows each step, so the phases arrive in separate frames and in the order
            // written.
            Input::get().injectTouch(0, phase, at);
            h.tick();
        }
        EXPECT_EQ(rec.phases, g.heard);
        // A gesture that was not heard leaves the sender null, so there is nothing to compare.
        if (!rec.phases.empty()) {
            EXPECT_EQ(rec.sender, b);
        }
        EXPECT_FALSE(b->isTouchHeld());
        // The callback points at this round's Recorder, which is about to be destroyed, and the
        // next button takes the same place.
        b->removeFromParent();
    }
}

TEST_F(UiTouchTest, PressedStateFollowsTheFingerWhileHeld) {
    Button* b = button(h.stage());
    h.touchDown({200, 300});
    h.tick();
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(b->shownPicture().pictureName(), "pics/button_down.png");
    h.touchMove({500, 300});
    h.tick();
    // Held and pressed are separate states: x 500 is far outside the button, which lifts the press
    // and restores the normal picture, but the touch still belongs to the button.
    EXPECT_TRUE(b->isTouchHeld());
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(b->shownPicture().pictureName(), "pics/button.png");
    h.touchUp({500, 300});
    h.tick();
    EXPECT_FALSE(b->isTouchHeld());
}

TEST_F(UiTouchTest, WidgetThatDeclinesLetsTheTouchThroughAndOneThatClaimsSwallowsIt) {
    struct Case {
        const char* label;
        std::function<void(Button*)> setUp;
        bool claims;
    };
    const Case cases[] = {
        {"plain", [](Button*) {}, true},
        {"dimmed (bright never affects touch)", [](Button* b) { b->setBright(false); }, true},
        {"disabled", [](Button* b) { b->setEnabled(false); }, false},
        {"hidden", [](Button* b) { b->setVisible(false); }, false},
        {"hidden parent", [](Button* b) { b->parent()->setVisible(false); }, false},
        {"touch off", [](Button* b) { b->setTouchEnabled(false); }, false},
        {"touch off and on again",
         [](Button* b) {
             b->setTouchEnabled(false);
             b->setTouchEnabled(true);
         },
         true},
        {"outside a clipping panel",
         [](Button* b) {
             // The row receives only the button, so it reaches the panel through parent(). The
             // cast succeeds because the loop below always puts the button in a Panel.
             auto* clip = dynamic_cast<Panel*>(b->parent());
             clip->setSize({200, 200});  // covers x 0..200, y 0..200: the button's centre is above it
             clip->setClipping(true);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Panel* holder = Panel::create();
        holder->setSize({720, 1280});
        h.stage()->addChild(holder);
        Button* b = button(holder);
        Recorder rec;
        rec.attach(b);
        c.setUp(b);
        // Every row shares the counter, and a row that declined has left it at 1.
        behind = 0;
        h.tap({200, 300});
        EXPECT_EQ(rec.phases, c.claims ? "began ended" : "");
        // Exactly one side gets the tap, so a touch that is both claimed and passed on, or lost
        // altogether, fails here.
        EXPECT_EQ(behind, c.claims ? 0 : 1);
        holder->removeFromParent();
    }
}

TEST_F(UiTouchTest, ButtonInsideAScrollViewTakesNoTouchOutsideTheView) {
    // View at y 400..800; the content is 2000 high and starts top-aligned, so an item at
    // content y 1900 sits at world y 700 (inside) and one at 1500 at world y 300 (below).
    ScrollView* view = ScrollView::create({720, 400});
    view->setPosition(0, 400);
    // The inner container starts at 400 - 2000 = -1600 within the view. Adding the view's own y of
    // 400 turns content y 1900 into world y 700.
    view->setInnerSize({720, 2000});
    h.stage()->addChild(view);
    Button* inside = Button::create("pics/button.png");
    inside->setPosition(360, 1900);
    Button* below = Button::create("pics/button.png");
    below->setPosition(360, 1500);
    view->addChild(inside);
    view->addChild(below);
    Recorder recInside, recBelow;
    recInside.attach(inside);
    recBelow.attach(below);

    h.tap({360, 700});
    EXPECT_EQ(recInside.phases, "began ended");
    h.tap({360, 300});
    EXPECT_EQ(recBelow.phases, "");
    // Only the second tap reached the backdrop. The item is at that spot, but the view's edge
    // keeps it from claiming the touch.
    EXPECT_EQ(behind, 1);

    // Scrolled into the view it takes touches again: at 18.75 % the content stands at
    // y -1300, so content y 1500 is world y 600.
    view->jumpToPercentVertical(18.75f);
    // 18.75 percent of the 1600 units of travel is 300, and -1600 + 300 = -1300. The exact
    // comparison works because these values have exact binary forms.
    ASSERT_EQ(view->innerContainer()->y(), -1300.0f);
    h.tap({360, 600});
    EXPECT_EQ(recBelow.phases, "began ended");
}

TEST_F(UiTouchTest, WidgetKeepsItsTouchAfterACleanupAndReturn) {
    Button* b = button(h.stage());
    // The parent gives up its hold on removal, so this handle keeps the button alive until it is
    // added again.
    Shared<Button> keep(b);
    Recorder rec;
    rec.attach(b);
    b->removeFromParent();  // with clean-up: the hook is dropped
    EXPECT_TRUE(b->touchHooks().empty());
    h.stage()->addChild(b);
    // The callback was set before the removal and is not set again, so hearing the tap shows that
    // both it and the touch hook are back in use.
    h.tap({200, 300});
    EXPECT_EQ(rec.phases, "began ended");
}

TEST_F(UiTouchTest, CheckBoxTogglesWhenReleasedInside) {
    CheckBox* box = CheckBox::create("pics/icon.png", "pics/icon.png");
    box->setPosition(100, 100);
    h.stage()->addChild(box);
    bool selectedAtEnd = false;
    box->setTouchCallback([&](Widget*, TouchPhase p) {
        // Reads the state from inside the callback, which shows that the box has already toggled
        // when its listener hears the end.
        if (p == TouchPhase::ended) selectedAtEnd = box->isSelected();
    });
    h.tap({100, 100});
    EXPECT_TRUE(box->isSelected());
    EXPECT_TRUE(selectedAtEnd);
    h.touchDown({100, 100});
    // The release lies outside the box, so the selection from the first tap must remain.
    h.touchUp({300, 300});
    h.tick();
    EXPECT_TRUE(box->isSelected());
    h.tap({100, 100});
    EXPECT_FALSE(box->isSelected());
}

}  // namespace
}  // namespace ge
