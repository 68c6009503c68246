#pragma once
// Widget: the base of every UI control (panels, buttons, images, labels, bars, scroll
// views). A widget is an ordinary element with three flags of its own and an optional
// touch handler.
//
// Touch: a widget whose touch is on owns one swallowing TouchHook, so it takes part in
// dispatch at its place in the scene graph like any other hook. It claims a began only
// when touch is on, it is enabled, it and all its ancestors are visible, and the point
// lies inside its world bounding box and inside every clipping ancestor. The callback
// then hears began and moved; the touch ends as `ended` when released inside and as
// `cancelled` when released outside, when the system cancels it, or when a scroll view
// around the widget takes the drag over. "Bright" is a look only and never affects touch.
//
// A widget tracks one touch at a time; a second finger on a held widget passes through.
// Clean-up drops the hook like any element's; the widget puts it back when it enters the
// stage again with touch still on, so a reused button keeps working.
//
// Widgets pass their opacity and colour on to their children (cascade on by default).
// Default anchor (0.5, 0.5); containers (panels, scroll views) use (0, 0).

#include <functional>

#include "engine/graph/element.h"
#include "engine/input/input.h"

namespace ge {

/// Where a widget's picture comes from: a picture file or a registered sheet frame.
enum class PictureSource { file, frame };

/// How a widget follows a screen wider or narrower than its layout was written for
/// (fitLayoutWidth, engine/ui/layout_fit.h): it keeps its distance from its parent's
/// centre, left edge or right edge, or it spans: it grows with the screen, its left edge
/// staying where it was, and its own children follow it by the same rules.
enum class Dock { centre, left, right, span };

class Widget : public Element {
public:
    /// `sender` is the widget the touch belongs to.
    using TouchCallback = std::function<void(Widget* sender, TouchPhase phase)>;

    Widget();
    ~Widget() override;

    // ---- flags --------------------------------------------------------------------
    /// Switches the widget's own touch hook on or off.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchOn_; }
    /// A disabled widget takes no touch (buttons also show their disabled picture).
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    /// Bright or dimmed look; has no effect on touch.
    void setBright(bool on) { bright_ = on; }
    bool isBright() const { return bright_; }

    // ---- fitting to the screen ------------------------------------------------------
    void setDock(Dock d) { dock_ = d; }
    Dock dock() const { return dock_; }
    /// Meant to reach past the screen's edges (a backdrop larger than the screen, a
    /// cloud flying in from outside): the layout checks let it.
    void setBleeds(bool on) { bleeds_ = on; }
    bool bleeds() const { return bleeds_; }

    // ---- touch --------------------------------------------------------------------
    /// The handler of this widget's touch phases (replaces any earlier one).
    void setTouchCallback(TouchCallback cb) { callback_ = std::move(cb); }
    /// True while a touch this widget claimed is held and has not been cancelled.
    bool isTouchHeld() const { return held_; }
    /// True while held and the finger is inside (buttons show their pressed picture).
    bool isPressed() const { return held_ && inside_; }
    /// Where the current (or last) touch began and where it is now, world space.
    Pt2 touchStart() const { return touchStart_; }
    Pt2 touchLocation() const { return touchLocation_; }

    /// Inside the world bounding box and inside every clipping ancestor.
    bool hitTest(Pt2 world) const;
    /// Ends the held touch as cancelled (the callback hears it); later phases of that
    /// touch are ignored. Used by scroll views taking a drag over.
    void cancelTouch();

    /// True when this widget clips its children (drawing and hit tests).
    virtual bool clipsChildren() const { return false; }

    void onEnter() override;

protected:
    /// Colour to draw with: the displayed colour, dimmed when not bright.
    Rgb8 tint(Rgb8 colour) const;

    /// Called for the widget's own touch phases after the state above is updated and
    /// before the callback runs (check boxes toggle here).
    virtual void onTouch(TouchPhase phase) { (void)phase; }

    /// Scroll views override this to follow the touches of widgets inside them. Called
    /// on the nearest ancestor that returns true from interceptsChildTouches().
    virtual bool interceptsChildTouches() const { return false; }
    virtual void childTouch(Widget* child, TouchPhase phase, const Touch& touch);

private:
    void attachHook();
    bool began(const Touch& t);
    void moved(const Touch& t);
    void finished(const Touch& t, bool cancelled);
    void fire(TouchPhase phase);
    Widget* interceptor() const;

    Shared<TouchHook> hook_;
    TouchCallback callback_;
    bool touchOn_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    Dock dock_ = Dock::centre;
    bool bleeds_ = false;
    bool held_ = false;       // a claimed touch is down and not cancelled
    bool tracking_ = false;   // a claimed touch is down (cancelled or not)
    bool inside_ = false;
    int touchId_ = -1;
    Pt2 touchStart_;
    Pt2 touchLocation_;
};

}  // namespace ge
