#pragma once
// Element: the scene-graph node every visible or logical object of the game is built on.
//
// Ownership: a parent holds a counted reference to each child; removing a child drops
// it, and destroying an element releases its children. Game code that wants to keep an
// element beyond its parent holds a Shared<> handle.
//
// Lifecycle hooks: onEnter() runs when the element joins the running stage (base first,
// then children, so an override that calls the base sees its whole subtree running);
// onExit() runs when it leaves (children first). Removing with clean-up also cancels the
// subtree's actions, timers, per-frame update and input hooks; removing without it
// (re-parenting) keeps them and they resume when the element is back on stage.
//
// Actions, timers and the per-frame update of an element run only while it is on the
// running stage and not paused.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/colour.h"
#include "engine/core/geometry.h"
#include "engine/core/shared.h"

namespace ge {

class Action;
class DrawList;
class TouchHook;
class KeyHook;

class Element : public Counted {
public:
    Element();
    ~Element() override;

    /// A plain element owned by the frame's release pool until something holds it.
    static Element* create();

    /// A number given at construction, never reused within the process: tells a new
    /// element from one that happens to be allocated where an old one was freed.
    std::uint64_t serial() const { return serial_; }

    // ---- geometry -----------------------------------------------------------------
    Pt2 position() const { return position_; }
    void setPosition(Pt2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    float x() const { return position_.x; }
    float y() const { return position_.y; }
    void setX(float x) { position_.x = x; }
    void setY(float y) { position_.y = y; }

    /// Pivot and reference point, 0..1 of the content size on each axis.
    Pt2 anchor() const { return anchor_; }
    void setAnchor(Pt2 a) { anchor_ = a; }
    /// When false (full-screen layers, stages) the position places the bottom-left
    /// corner while scale and rotation still turn about the anchor.
    bool anchorPlacesPosition() const { return anchorPlaces_; }
    void setAnchorPlacesPosition(bool on) { anchorPlaces_ = on; }

    Extent size() const { return size_; }
    virtual void setSize(Extent s) { size_ = s; }

    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    /// Uniform read: the x scale.
    float scale() const { return scaleX_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }

    /// Degrees, positive clockwise.
    float rotation() const { return rotation_; }
    void setRotation(float deg) { rotation_ = deg; }

    /// Node space -> parent space.
    Affine2 localTransform() const;
    /// Node space -> world (stage) space.
    Affine2 worldTransform() const;
    Pt2 toWorld(Pt2 local) const { return worldTransform().apply(local); }
    Pt2 toLocal(Pt2 world) const { return worldTransform().inverse().apply(world); }
    /// Axis-aligned box of the content rectangle in the parent's space.
    Rect boundingBox() const;
    Rect worldBoundingBox() const;

    // ---- look ---------------------------------------------------------------------
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    /// Visible itself and every ancestor.
    bool isVisibleOnScreen() const;

    std::uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(std::uint8_t o) { opacity_ = o; }
    Rgb8 colour() const { return colour_; }
    virtual void setColour(Rgb8 c) { colour_ = c; }
    bool cascadesOpacity() const { return cascadeOpacity_; }
    void setCascadeOpacity(bool on) { cascadeOpacity_ = on; }
    bool cascadesColour() const { return cascadeColour_; }
    void setCascadeColour(bool on) { cascadeColour_ = on; }
    /// Opacity after the cascade from ancestors that pass theirs down.
    std::uint8_t displayedOpacity() const;
    Rgb8 displayedColour() const;

    // ---- identity -----------------------------------------------------------------
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    // ---- tree ---------------------------------------------------------------------
    Element* parent() const { return parent_; }
    const std::vector<Shared<Element>>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }

    void addChild(Element* child);
    void addChild(Element* child, int z);
    void addChild(Element* child, int z, int tag);
    void addChild(Element* child, int z, const std::string& name);

    /// Removes this element from its parent (clean-up cancels its activity).
    void removeFromParent(bool cleanup = true);
    void removeChild(Element* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);

    /// First direct child with this tag or name, or null. Virtual so that containers
    /// which keep their children in an inner node (scroll views) can search there.
    virtual Element* childByTag(int tag) const;
    virtual Element* childByName(const std::string& name) const;
    /// Depth-first, pre-order search below this element (children in order).
    Element* findDeep(const std::string& name) const;
    /// Path of names from this element ("Panel/ExitBtn").
    Element* findPath(const std::string& path) const;

    template <class T>
    T* childByTagAs(int tag) const { return dynamic_cast<T*>(childByTag(tag)); }
    template <class T>
    T* childByNameAs(const std::string& name) const { return dynamic_cast<T*>(childByName(name)); }

    int localZ() const { return z_; }
    void setLocalZ(int z);
    std::uint64_t arrival() const { return arrival_; }

    /// True while the element is part of the running stage.
    bool isRunning() const { return running_; }

    // ---- hooks --------------------------------------------------------------------
    virtual void onEnter();
    virtual void onExit();
    /// Cancels actions, timers, update and input hooks of this element and its subtree.
    virtual void cleanup();

    // ---- actions ------------------------------------------------------------------
    /// Starts an action on this element (its first step is in the next tick).
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    /// Actions started on this element and not yet finished or stopped.
    int runningActionCount() const;

    // ---- scheduling ---------------------------------------------------------------
    /// Calls update(dt) every tick from the next one, in the order updates were switched on.
    void scheduleUpdate();
    void unscheduleUpdate();
    bool isUpdateScheduled() const;
    virtual void update(float dt);

    /// Calls `fn(interval)` every `interval` seconds (every tick with dt when 0), first one
    /// interval after now. Scheduling the same key again replaces the timer.
    void schedule(const std::string& key, std::function<void(float)> fn, float interval);
    /// Calls `fn(delay)` once after `delay` seconds (0: next tick).
    void scheduleOnce(const std::string& key, std::function<void(float)> fn, float delay);
    void unschedule(const std::string& key);
    void unscheduleAll();
    bool isScheduled(const std::string& key) const;

    /// Freezes this element's own timers, update and actions (not its children's).
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // ---- input --------------------------------------------------------------------
    /// Hooks take part in dispatch while the element is on the running stage.
    void addTouchHook(TouchHook* hook);
    void removeTouchHook(TouchHook* hook);
    const std::vector<Shared<TouchHook>>& touchHooks() const { return touchHooks_; }
    void addKeyHook(KeyHook* hook);
    void removeKeyHook(KeyHook* hook);
    const std::vector<Shared<KeyHook>>& keyHooks() const { return keyHooks_; }

    // ---- drawing ------------------------------------------------------------------
    /// Emits this element's own drawing (not its children's) in world space.
    virtual void draw(DrawList& out, const Affine2& world, std::uint8_t opacity,
                      Rgb8 colour) const;
    /// Emitted after the children's drawing (closing a clipped group, for instance).
    virtual void drawAfterChildren(DrawList& out, const Affine2& world) const;

protected:
    /// Called by addChild before the child joins (sorting already done). Virtual so that
    /// containers can place added children in an inner node (scroll views).
    virtual void insertChild(Element* child, int z);

private:
    void sortChildren();
    void detach(Element* child, bool cleanup);

    Pt2 position_;
    Pt2 anchor_{0, 0};
    Extent size_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool anchorPlaces_ = true;
    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Rgb8 colour_ = colours::white;
    bool cascadeOpacity_ = false;
    bool cascadeColour_ = false;
    int tag_ = -1;
    std::string name_;
    int z_ = 0;
    std::uint64_t arrival_ = 0;
    std::uint64_t serial_;

    Element* parent_ = nullptr;
    std::vector<Shared<Element>> children_;
    bool running_ = false;
    bool paused_ = false;
    // Set while the scheduler or the action runner may hold live entries for this
    // element, so clean-up of the many elements that never had any skips their scans.
    mutable bool inScheduler_ = false;
    mutable bool inActionRunner_ = false;
    friend class Scheduler;
    friend class ActionRunner;

    std::vector<Shared<TouchHook>> touchHooks_;
    std::vector<Shared<KeyHook>> keyHooks_;
};

}  // namespace ge
