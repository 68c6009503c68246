#pragma once
// ScrollView: a clipping window onto an inner container that is larger than the view
// and moves under it, vertically or horizontally.
//
// Children added to the scroll view go into the inner container, and lookups by name or
// tag search there (a deep search passes through it anyway). The inner container is at
// least as large as the view on both axes. A fresh view, or one whose inner size is set,
// keeps the top edge of the content where it was, so a new inner container starts
// aligned at the top (and, horizontally, at the left).
//
// Vertical percent: 0 shows the top of the content, 100 its bottom; horizontal percent:
// 0 the left, 100 the right. Jumps are immediate; scrolls move over a given time.
//
// Dragging: touch is on from the start. A touch on the view itself, or on a widget inside
// it, drags the content once the finger has moved more than the drag threshold along the
// scroll axis; at that moment the widget that claimed the touch hears `cancelled` and the
// content follows the finger from then on (clamped to the content's edges, no inertia).
// Widgets inside the view are hit-tested against the view's rectangle, so the parts of
// the content outside it take no touch. Only the nearest scroll view around a widget
// follows its touches.

#include "engine/ui/panel.h"
#include "engine/ui/widget.h"

namespace ge {

enum class ScrollDirection { vertical, horizontal };

class ScrollView : public Widget {
public:
    ScrollView();
    /// A scroll view owned by the frame's release pool; the content starts at the view's size.
    static ScrollView* create(Extent viewSize = {}, ScrollDirection direction = ScrollDirection::vertical);

    /// The axis a drag scrolls along.
    void setDirection(ScrollDirection d) { direction_ = d; }
    ScrollDirection direction() const { return direction_; }

    /// The moving content; its position is where the scroll stands.
    Panel* innerContainer() const { return inner_.get(); }
    /// Sets the content size (at least the view size), keeping the content's top edge.
    void setInnerSize(Extent s);
    Extent innerSize() const { return inner_->size(); }
    /// The view size; the content is grown to cover it and kept in range.
    void setSize(Extent s) override;

    /// Places the content at once (percent clamped to 0..100, NaN reads as 0).
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    /// Moves the content to the percent over `seconds` (a jump when <= 0).
    void scrollToPercentVertical(float percent, double seconds);
    void scrollToPercentHorizontal(float percent, double seconds);
    /// Shorthands for 0 % and 100 % vertically.
    void jumpToTop() { jumpToPercentVertical(0); }
    void jumpToBottom() { jumpToPercentVertical(100); }
    /// Where the content stands now, 0..100.
    float percentVertical() const;
    float percentHorizontal() const;

    /// Distance along the scroll axis a finger must move before a drag starts (default 10).
    void setDragThreshold(float d) { threshold_ = d < 0 ? 0 : d; }
    float dragThreshold() const { return threshold_; }
    bool isDragging() const { return dragging_; }

    bool clipsChildren() const override { return true; }
    Element* childByName(const std::string& name) const override;
    Element* childByTag(int tag) const override;

    void draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const override;
    void drawAfterChildren(DrawList& out, const Affine2& world) const override;

protected:
    void insertChild(Element* child, int z) override;
    void onTouch(TouchPhase phase) override;
    bool interceptsChildTouches() const override;
    void childTouch(Widget* child, TouchPhase phase, const Touch& touch) override;

private:
    /// Lowest x and y the content may take (both <= 0); the highest is 0.
    Pt2 minOffset() const;
    Pt2 clamp(Pt2 p) const;
    Pt2 percentPosition(float vertical, float horizontal) const;
    void dragStart(Pt2 at);
    /// Returns true when this move started the drag.
    bool dragMove(Pt2 at);
    void dragStop();

    Shared<Panel> inner_;
    ScrollDirection direction_ = ScrollDirection::vertical;
    float threshold_ = 10;
    bool tracking_ = false;
    bool dragging_ = false;
    Pt2 dragFrom_;    // finger at the touch's start
    Pt2 innerFrom_;   // content position when the drag started
    int clipId_;
};

}  // namespace ge
