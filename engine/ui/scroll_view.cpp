/*
 * Moves an inner panel under a fixed, clipped window. The y axis points up, so the content's
 * offset runs from minOffset (top or right edge shown) to 0 (bottom or left edge shown). Touches
 * arrive either through onTouch, for the view itself, or through childTouch, for widgets inside
 * it, and both routes feed the same drag state. A jump, a timed scroll and a starting drag each
 * stop the inner panel's actions first, so that one mover replaces another.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/motion/action.h"
#include "engine/ui/ui_paint.h"

namespace ge {
namespace {
float clampPercent(float p) {
    if (!(p >= 0)) return 0;  // NaN included
    return std::min(p, 100.0f);
}
}  // namespace

ScrollView::ScrollView() : inner_(Panel::create()), clipId_(ui_paint::nextClipId()) {
    setAnchor({0, 0});
    // The inner container is our one real child; everything else goes into it.
    Element::insertChild(inner_.get(), 0);
    setTouchEnabled(true);
}

ScrollView* ScrollView::create(Extent viewSize, ScrollDirection direction) {
    auto* v = make<ScrollView>();
    v->direction_ = direction;
    v->setSize(viewSize);
    return v;
}

void ScrollView::insertChild(Element* child, int z) {
    // The constructor attaches the inner panel through Element::insertChild; this test keeps the
    // panel from being added to itself.
    if (child == inner_.get()) return;
    inner_->addChild(child, z);
}

Element* ScrollView::childByName(const std::string& name) const { return inner_->childByName(name); }
Element* ScrollView::childByTag(int tag) const { return inner_->childByTag(tag); }

// ---- geometry ---------------------------------------------------------------------------

Pt2 ScrollView::minOffset() const {
    // A view 300 high over content 1000 high gives y = -700. Content that fits gives 0, which
    // leaves clamp a single possible value.
    Extent v = size(), in = inner_->size();
    return {std::min(0.0f, v.w - in.w), std::min(0.0f, v.h - in.h)};
}

Pt2 ScrollView::clamp(Pt2 p) const {
    Pt2 lo = minOffset();
    return {std::clamp(p.x, lo.x, 0.0f), std::clamp(p.y, lo.y, 0.0f)};
}

void ScrollView::setInnerSize(Extent s) {
    Extent v = size();
    Extent grown{std::max(s.w, v.w), std::max(s.h, v.h)};
    Pt2 p = inner_->position();
    // Growing upwards from a fixed origin would move the top edge, so y is worked out again from
    // it: a height going from 300 to 1000 at y = 0 has its top at 300 and ends at y = -700.
    float top = p.y + inner_->size().h;  // keep the content's top edge where it is
    inner_->setSize(grown);
    inner_->setPosition(clamp({p.x, top - grown.h}));
}

void ScrollView::setSize(Extent s) {
    Extent old = size();
    Widget::setSize(s);
    if (!inner_) return;
    // Keep the distance from the view's top to the content's top.
    Pt2 p = inner_->position();
    // Uses the old view height, saved before Widget::setSize replaced it. A view growing from 300
    // to 400 over content of 1000 at y = -700 has fromTop 0 and moves the content to -600, still
    // at its top.
    float fromTop = old.h - (p.y + inner_->size().h);
    Extent in = inner_->size();
    Extent grown{std::max(in.w, s.w), std::max(in.h, s.h)};
    inner_->setSize(grown);
    inner_->setPosition(clamp({p.x, s.h - fromTop - grown.h}));
}

Pt2 ScrollView::percentPosition(float vertical, float horizontal) const {
    Pt2 lo = minOffset();
    // Vertical runs backwards because y points up: with lo.y = -700, 0 % gives -700, 25 % gives
    // -525 and 100 % gives 0.
    return {lo.x * clampPercent(horizontal) / 100.0f, lo.y * (1.0f - clampPercent(vertical) / 100.0f)};
}

void ScrollView::jumpToPercentVertical(float percent) {
    inner_->stopAllActions();
    // The other axis is read back as a percent and written again, so it stays where it stands.
    inner_->setPosition(percentPosition(percent, percentHorizontal()));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    inner_->stopAllActions();
    inner_->setPosition(percentPosition(percentVertical(), percent));
}

void ScrollView::scrollToPercentVertical(float percent, double seconds) {
    if (seconds <= 0) {
        jumpToPercentVertical(percent);
        return;
    }
    // Stops every action on the inner panel, not just earlier scrolls. It comes before the target
    // is computed, so the other axis is read at rest.
    inner_->stopAllActions();
    inner_->runAction(moveTo(seconds, percentPosition(percent, percentHorizontal())));
}

void ScrollView::scrollToPercentHorizontal(float percent, double seconds) {
    if (seconds <= 0) {
        jumpToPercentHorizontal(percent);
        return;
    }
    inner_->stopAllActions();
    inner_->runAction(moveTo(seconds, percentPosition(percentVertical(), percent)));
}

float ScrollView::percentVertical() const {
    float lo = minOffset().y;
    // With nothing to scroll the percent is 0, which also avoids dividing by zero below.
    if (lo >= 0) return 0;
    return clampPercent(100.0f * (1.0f - inner_->y() / lo));
}

float ScrollView::percentHorizontal() const {
    float lo = minOffset().x;
    if (lo >= 0) return 0;
    return clampPercent(100.0f * inner_->x() / lo);
}

// ---- dragging ---------------------------------------------------------------------------

void ScrollView::dragStart(Pt2 at) {
    tracking_ = true;
    dragging_ = false;
    dragFrom_ = at;
}

bool ScrollView::dragMove(Pt2 at) {
    if (!tracking_) return false;
    // The distance counts from the start of the touch, not from the previous move, so rounding and
    // clamping do not add up over a drag.
    Pt2 d = at - dragFrom_;
    bool started = false;
    if (!dragging_) {
        float along = direction_ == ScrollDirection::vertical ? d.y : d.x;
        // Strictly more than the threshold is needed: at 10, a move of 10 does nothing and 11
        // starts the drag, which then applies all 11 at once.
        if (std::fabs(along) <= threshold_) return false;
        dragging_ = started = true;
        inner_->stopAllActions();
        // Read after the actions stop, since a running scroll may have moved the content since the
        // finger went down.
        innerFrom_ = inner_->position();
    }
    Pt2 p = innerFrom_;
    if (direction_ == ScrollDirection::vertical)
        p.y += d.y;
    else
        p.x += d.x;
    inner_->setPosition(clamp(p));
    // True for the starting move only, so childTouch cancels the child's touch once per drag.
    return started;
}

void ScrollView::dragStop() { tracking_ = dragging_ = false; }

void ScrollView::onTouch(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::began: dragStart(touchStart()); break;
        case TouchPhase::moved: dragMove(touchLocation()); break;
        case TouchPhase::ended:
        case TouchPhase::cancelled: dragStop(); break;
    }
}

bool ScrollView::interceptsChildTouches() const { return isTouchEnabled() && isEnabled(); }

void ScrollView::childTouch(Widget* child, TouchPhase phase, const Touch& touch) {
    switch (phase) {
        case TouchPhase::began: dragStart(touch.location); break;
        case TouchPhase::moved:
            // cancelTouch leaves the child tracking the finger, so its later moves and its end
            // still arrive here and keep the drag going.
            if (dragMove(touch.location)) child->cancelTouch();
            break;
        case TouchPhase::ended:
        case TouchPhase::cancelled: dragStop(); break;
    }
}

// ---- drawing ----------------------------------------------------------------------------

void ScrollView::draw(DrawList& out, const Affine2& world, std::uint8_t, Rgb8) const {
    // Only the clip group is emitted; the view has no picture of its own, so opacity and colour go
    // unused.
    ui_paint::clipBegin(this, clipId_, size(), out, world);
}

void ScrollView::drawAfterChildren(DrawList& out, const Affine2& world) const {
    ui_paint::clipEnd(this, clipId_, out, world);
}

}  // namespace ge
