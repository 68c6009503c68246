/*
 * Turns raw touches from one hook into began, moved, ended and cancelled phases for a widget. Each
 * phase goes to the virtual onTouch and then to the callback, and the nearest intercepting
 * ancestor is told through childTouch. Two flags carry the state: tracking_ means the finger is
 * still followed, held_ means the widget itself still hears about it. An ancestor that takes over
 * a drag clears only held_, so the finger's later events keep reaching it.
 */
#include "engine/ui/widget.h"

namespace ge {

Widget::Widget() {
    setAnchor({0.5f, 0.5f});
    setCascadeOpacity(true);
    setCascadeColour(true);
}

Widget::~Widget() = default;

// ---- flags ------------------------------------------------------------------------------

void Widget::setTouchEnabled(bool on) {
    if (on == touchOn_) return;
    touchOn_ = on;
    if (on) {
        attachHook();
        return;
    }
    // Comes first, while held_ is still set, so that a pressed widget hears its cancel before the
    // finger is forgotten.
    cancelTouch();
    tracking_ = false;
    if (hook_) removeTouchHook(hook_.get());
}

Rgb8 Widget::tint(Rgb8 c) const {
    if (bright_) return c;
    // Dimmed widgets draw at half brightness.
    return {static_cast<std::uint8_t>(c.r / 2), static_cast<std::uint8_t>(c.g / 2),
            static_cast<std::uint8_t>(c.b / 2)};
}

void Widget::onEnter() {
    Element::onEnter();
    // Clean-up removed the hook (or it never left); a widget that still has touch on
    // takes part again. A touch held when we left is gone for good.
    held_ = tracking_ = inside_ = false;
    if (touchOn_) attachHook();
}

void Widget::attachHook() {
    if (!hook_) {
        hook_ = TouchHook::create();
        hook_->swallow = true;
        hook_->onBegan = [this](const Touch& t) { return began(t); };
        hook_->onMoved = [this](const Touch& t) { moved(t); };
        hook_->onEnded = [this](const Touch& t) { finished(t, false); };
        hook_->onCancelled = [this](const Touch& t) { finished(t, true); };
    }
    // The hook is kept across removals and added again only when it is not already attached here.
    if (hook_->owner() != this) addTouchHook(hook_.get());
}

// ---- hit test ---------------------------------------------------------------------------

bool Widget::hitTest(Pt2 world) const {
    if (!worldBoundingBox().contains(world)) return false;
    for (const Element* p = parent(); p; p = p->parent()) {
        // Ancestors that are not widgets are passed over, but the walk goes on above them, so an
        // outer clipping widget still counts.
        auto* w = dynamic_cast<const Widget*>(p);
        if (w && w->clipsChildren() && !w->worldBoundingBox().contains(world)) return false;
    }
    return true;
}

// ---- touch phases -----------------------------------------------------------------------

Widget* Widget::interceptor() const {
    for (Element* p = parent(); p; p = p->parent()) {
        auto* w = dynamic_cast<Widget*>(p);
        if (w && w->interceptsChildTouches()) return w;
    }
    return nullptr;
}

void Widget::childTouch(Widget*, TouchPhase, const Touch&) {}

bool Widget::began(const Touch& t) {
    // One finger at a time: a second touch is refused while the first is tracked, and moved and
    // finished ignore other ids.
    if (tracking_ || !touchOn_ || !enabled_ || !isVisibleOnScreen() || !hitTest(t.location))
        return false;
    Shared<Element> self(this);  // a handler may remove us
    tracking_ = held_ = inside_ = true;
    touchId_ = t.id;
    touchStart_ = touchLocation_ = t.location;
    onTouch(TouchPhase::began);
    fire(TouchPhase::began);
    if (Widget* w = interceptor()) w->childTouch(this, TouchPhase::began, t);
    return true;
}

void Widget::moved(const Touch& t) {
    if (!tracking_ || t.id != touchId_) return;
    Shared<Element> self(this);
    touchLocation_ = t.location;
    // The scroll view looks first: when it takes the drag over, we hear a cancel instead.
    if (Widget* w = interceptor()) w->childTouch(this, TouchPhase::moved, t);
    // childTouch may just have called cancelTouch; the widget has then heard its cancel and must
    // not hear a move after it.
    if (!held_) return;
    inside_ = hitTest(t.location);
    onTouch(TouchPhase::moved);
    fire(TouchPhase::moved);
}

void Widget::finished(const Touch& t, bool cancelled) {
    if (!tracking_ || t.id != touchId_) return;
    Shared<Element> self(this);
    touchLocation_ = t.location;
    // Cleared before any handler runs, so code called from here already finds the touch over.
    tracking_ = false;
    if (Widget* w = interceptor())
        w->childTouch(this, cancelled ? TouchPhase::cancelled : TouchPhase::ended, t);
    if (!held_) return;
    held_ = false;
    // Lifting the finger outside the widget counts as cancelled, so a press that slides off and is
    // released there gives no ended phase.
    bool ended = !cancelled && hitTest(t.location);
    inside_ = false;
    TouchPhase phase = ended ? TouchPhase::ended : TouchPhase::cancelled;
    onTouch(phase);
    fire(phase);
}

void Widget::cancelTouch() {
    if (!held_) return;
    Shared<Element> self(this);
    // Cleared before the handlers, so a handler that calls cancelTouch again returns at once
    // instead of recursing.
    held_ = inside_ = false;
    onTouch(TouchPhase::cancelled);
    fire(TouchPhase::cancelled);
}

void Widget::fire(TouchPhase phase) {
    if (!callback_) return;
    TouchCallback cb = callback_;  // the handler may replace itself
    cb(this, phase);
}

}  // namespace ge
