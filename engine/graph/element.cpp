/*
 * Implements the scene tree's base node: placement, child order, life-cycle hooks and the hand-off
 * of actions and timers to their shared runners. A parent holds shared references to its children,
 * while children and input hooks point back with raw pointers that must be cleared whenever the
 * link ends. Entering and leaving run down the tree from insertChild() and detach(). These hooks
 * can run code that edits the tree, so the walks that call them work on copies of the child list
 * and check each child's parent again.
 */
#include "engine/graph/element.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/motion/action.h"
#include "engine/render/draw_list.h"
#include "engine/time/scheduler.h"

namespace ge {
namespace {
// Stamped on a child at each insertion or z change, to order siblings of equal z.
std::uint64_t g_arrival = 0;
}

namespace {
std::uint64_t nextSerial = 1;  // main thread only, like every element
}  // namespace

Element::Element() : serial_(nextSerial++) {}

Element::~Element() {
    if (inScheduler_) Scheduler::noteOwnerGone();
    // Children outlive nothing of ours: drop their back-pointer before letting go.
    for (auto& c : children_) c->parent_ = nullptr;
    // Hooks are shared and may outlive this element; a null owner tells their other holders that
    // it is gone.
    for (auto& h : touchHooks_) h->owner_ = nullptr;
    for (auto& h : keyHooks_) h->owner_ = nullptr;
}

Element* Element::create() { return make<Element>(); }

// ---- geometry ---------------------------------------------------------------------------

Affine2 Element::localTransform() const {
    Pt2 a{anchor_.x * size_.w, anchor_.y * size_.h};
    float rad = degToRad(rotation_);
    float c = std::cos(rad), s = std::sin(rad);
    // Clockwise rotation in a y-up space, then scale, about the anchor.
    Affine2 rs{c * scaleX_, -s * scaleX_, s * scaleY_, c * scaleY_, 0, 0};
    // With anchorPlaces_ the anchor point lands on position_; otherwise position_ places the
    // unscaled, unrotated box's origin corner. For size 100x50, anchor (0.5, 0.5), position (200,
    // 100), scale 2 and no rotation, a is (50, 25) and shift is (100, 50). The translation is then
    // (100, 50) in the first case and (150, 75) in the second.
    Pt2 origin = anchorPlaces_ ? position_ : position_ + a;
    Pt2 shift = rs.apply(a);
    rs.tx = origin.x - shift.x;
    rs.ty = origin.y - shift.y;
    return rs;
}

Affine2 Element::worldTransform() const {
    Affine2 t = localTransform();
    // Each ancestor goes on the left, so a point passes through this element's own transform first
    // and the root's last.
    for (const Element* p = parent_; p; p = p->parent_) t = p->localTransform() * t;
    return t;
}

Rect Element::boundingBox() const { return localTransform().mapRect({0, 0, size_.w, size_.h}); }

Rect Element::worldBoundingBox() const {
    return worldTransform().mapRect({0, 0, size_.w, size_.h});
}

// Looks at the visible flags of this element and its ancestors alone; opacity and position play no
// part.
bool Element::isVisibleOnScreen() const {
    for (const Element* e = this; e; e = e->parent_)
        if (!e->visible_) return false;
    return true;
}

std::uint8_t Element::displayedOpacity() const {
    float o = opacity_;
    // The flag tested is the ancestor's, and the first one that does not cascade ends the walk,
    // cutting off everything above it too. The product stays in float until the end: 128 under a
    // cascading parent of 128 gives 64.25, returned as 64.
    for (const Element* p = parent_; p && p->cascadeOpacity_; p = p->parent_) o = o * p->opacity_ / 255.0f;
    return static_cast<std::uint8_t>(o);
}

Rgb8 Element::displayedColour() const {
    float r = colour_.r, g = colour_.g, b = colour_.b;
    // Follows the same rule as displayedOpacity(), channel by channel, with its own cascade flag.
    for (const Element* p = parent_; p && p->cascadeColour_; p = p->parent_) {
        r = r * p->colour_.r / 255.0f;
        g = g * p->colour_.g / 255.0f;
        b = b * p->colour_.b / 255.0f;
    }
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
}

// ---- tree -------------------------------------------------------------------------------

void Element::addChild(Element* child) { addChild(child, child ? child->z_ : 0); }

void Element::addChild(Element* child, int z) { insertChild(child, z); }

void Element::addChild(Element* child, int z, int tag) {
    if (!child) return;
    // Set before insertion, so the child's onEnter() already sees its tag.
    child->tag_ = tag;
    insertChild(child, z);
}

void Element::addChild(Element* child, int z, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    insertChild(child, z);
}

void Element::insertChild(Element* child, int z) {
    if (!child || child == this) return;
    if (child->parent_) {
        GE_WARN("addChild: element already has a parent; ignored");
        return;
    }
    child->z_ = z;
    child->arrival_ = ++g_arrival;
    child->parent_ = this;
    // The list stays sorted by z, then arrival. The child's stamp is the newest, so it lands after
    // its equals: z 0 added to 0, 0, 5 goes in at index 2.
    auto pos = std::upper_bound(children_.begin(), children_.end(), child,
                                [](const Element* c, const Shared<Element>& o) {
                                    if (c->z_ != o->z_) return c->z_ < o->z_;
                                    return c->arrival_ < o->arrival_;
                                });
    // Keeps the child alive to the end of this call, even if its onEnter() removes it from the
    // tree.
    Shared<Element> hold(child);
    children_.insert(pos, hold);
    // Under a parent that is not running the child waits, and enters when the parent's own
    // onEnter() reaches it.
    if (running_) child->onEnter();
}

void Element::sortChildren() {
    std::stable_sort(children_.begin(), children_.end(), [](const Shared<Element>& a, const Shared<Element>& b) {
        if (a->z_ != b->z_) return a->z_ < b->z_;
        return a->arrival_ < b->arrival_;
    });
}

void Element::setLocalZ(int z) {
    z_ = z;
    // A fresh stamp puts the element after all siblings of the same z, even when z itself did not
    // change.
    arrival_ = ++g_arrival;
    if (parent_) parent_->sortChildren();
}

void Element::detach(Element* child, bool doCleanup) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const Shared<Element>& c) { return c.get() == child; });
    if (it == children_.end()) return;
    Shared<Element> hold = *it;  // keep it alive through its hooks
    // Exit and cleanup run while the child is still linked, so its hooks can reach the parent.
    // Without doCleanup its actions, timers and input hooks stay attached, ready for it to be
    // added again.
    if (child->running_) child->onExit();
    if (doCleanup) child->cleanup();
    // The hooks may have changed the list: look again.
    it = std::find_if(children_.begin(), children_.end(),
                      [child](const Shared<Element>& c) { return c.get() == child; });
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
}

void Element::removeFromParent(bool doCleanup) {
    if (parent_) parent_->detach(this, doCleanup);
}

void Element::removeChild(Element* child, bool doCleanup) {
    if (child && child->parent_ == this) detach(child, doCleanup);
}

void Element::removeChildByTag(int tag, bool doCleanup) {
    if (Element* c = childByTag(tag)) detach(c, doCleanup);
}

void Element::removeChildByName(const std::string& name, bool doCleanup) {
    if (Element* c = childByName(name)) detach(c, doCleanup);
}

void Element::removeAllChildren(bool doCleanup) {
    // detach() changes children_, so the loop runs over a copy; the parent check skips children
    // that an earlier hook has already removed.
    std::vector<Shared<Element>> kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this) detach(c.get(), doCleanup);
}

Element* Element::childByTag(int tag) const {
    for (const auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Element* Element::childByName(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// Depth first: a child's whole subtree is searched before its next sibling, and this element
// itself is never a match.
Element* Element::findDeep(const std::string& name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (Element* f = c->findDeep(name)) return f;
    }
    return nullptr;
}

Element* Element::findPath(const std::string& path) const {
    const Element* cur = this;
    std::size_t start = 0;
    while (cur && start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        // Empty segments are skipped, so "a//b" finds the same element as "a/b". An empty path
        // leaves cur at this, which is returned as null.
        if (end > start) cur = cur->childByName(path.substr(start, end - start));
        start = end + 1;
    }
    return const_cast<Element*>(cur == this ? nullptr : cur);
}

// ---- hooks ------------------------------------------------------------------------------

void Element::onEnter() {
    // Set before the walk, so a child added by a hook meanwhile enters through insertChild(). The
    // running check below keeps any child from entering twice.
    running_ = true;
    std::vector<Shared<Element>> kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Element::onExit() {
    std::vector<Shared<Element>> kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this && c->running_) c->onExit();
    // Cleared last, so the children leave while this element still counts as running.
    running_ = false;
}

void Element::cleanup() {
    ActionRunner::get().stopAll(this);
    Scheduler::get().unscheduleAll(this);
    // Owners are cleared before the references are dropped, because other holders, such as
    // ClipNode's blocker_, may keep the hook.
    for (auto& h : touchHooks_) h->owner_ = nullptr;
    touchHooks_.clear();
    for (auto& h : keyHooks_) h->owner_ = nullptr;
    keyHooks_.clear();
    std::vector<Shared<Element>> kids = children_;
    // Goes through the whole subtree but leaves parent links and the running state alone.
    for (auto& c : kids) c->cleanup();
}

// ---- actions ----------------------------------------------------------------------------

Action* Element::runAction(Action* action) {
    ActionRunner::get().add(this, action);
    return action;
}

void Element::stopAllActions() { ActionRunner::get().stopAll(this); }

void Element::stopAction(Action* action) { ActionRunner::get().stop(this, action); }

int Element::runningActionCount() const { return ActionRunner::get().count(this); }

// ---- scheduling -------------------------------------------------------------------------

void Element::scheduleUpdate() { Scheduler::get().scheduleUpdate(this); }
void Element::unscheduleUpdate() { Scheduler::get().unscheduleUpdate(this); }
bool Element::isUpdateScheduled() const { return Scheduler::get().hasUpdate(this); }
void Element::update(float) {}

void Element::schedule(const std::string& key, std::function<void(float)> fn, float interval) {
    Scheduler::get().schedule(this, key, std::move(fn), interval, -1, 0);
}

void Element::scheduleOnce(const std::string& key, std::function<void(float)> fn, float delay) {
    // Zero interval and zero repeats, with the caller's delay last; schedule() above passes its
    // interval and no delay.
    Scheduler::get().schedule(this, key, std::move(fn), 0, 0, delay);
}

void Element::unschedule(const std::string& key) { Scheduler::get().unschedule(this, key); }

void Element::unscheduleAll() {
    Scheduler::get().unscheduleAll(this);
}

bool Element::isScheduled(const std::string& key) const {
    return Scheduler::get().isScheduled(this, key);
}

// Sets this element's own flag; the children's flags are not touched.
void Element::pause() { paused_ = true; }
void Element::resume() { paused_ = false; }

// ---- input ------------------------------------------------------------------------------

void Element::addTouchHook(TouchHook* hook) {
    // Adding a hook this element already owns does nothing, so the list holds no duplicates.
    if (!hook || hook->owner_ == this) return;
    if (hook->owner_) hook->owner_->removeTouchHook(hook);
    hook->owner_ = this;
    touchHooks_.emplace_back(hook);
}

void Element::removeTouchHook(TouchHook* hook) {
    auto it = std::find_if(touchHooks_.begin(), touchHooks_.end(),
                           [hook](const Shared<TouchHook>& h) { return h.get() == hook; });
    // A hook that is not in the list is left alone. For one that is, the owner is cleared before
    // the erase, which may release the last reference.
    if (it == touchHooks_.end()) return;
    (*it)->owner_ = nullptr;
    touchHooks_.erase(it);
}

void Element::addKeyHook(KeyHook* hook) {
    if (!hook || hook->owner_ == this) return;
    if (hook->owner_) hook->owner_->removeKeyHook(hook);
    hook->owner_ = this;
    keyHooks_.emplace_back(hook);
}

void Element::removeKeyHook(KeyHook* hook) {
    auto it = std::find_if(keyHooks_.begin(), keyHooks_.end(),
                           [hook](const Shared<KeyHook>& h) { return h.get() == hook; });
    // Same order as for touch hooks: clear the owner first, then erase.
    if (it == keyHooks_.end()) return;
    (*it)->owner_ = nullptr;
    keyHooks_.erase(it);
}

// ---- drawing ----------------------------------------------------------------------------

void Element::draw(DrawList&, const Affine2&, std::uint8_t, Rgb8) const {}
// Both drawing hooks are empty here, so a plain element only groups and places its children;
// ClipNode uses this one to close its clip.
void Element::drawAfterChildren(DrawList&, const Affine2&) const {}

}  // namespace ge
