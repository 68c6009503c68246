#pragma once
// Touches and keys.
//
// Touch hooks belong to elements and take part while their element is on the running
// stage. A touch's began phase visits hooks front-most first (the reverse of drawing
// order); a hook that claims it (returns true) gets that touch's moved, ended and
// cancelled phases, and when it swallows (read after began returns, so a handler may
// change it for the current touch) no hook behind it sees the began. A handler may
// remove its own element; dispatch goes on safely and the removed hook gets no later
// phase. Several touches may be down at once, each with its own id.
//
// Key hooks receive every key release (and press) while their element is on stage.
// Injected input is queued and dispatched in the input phase of the next tick.

#include <functional>
#include <map>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/shared.h"

namespace ge {

class Element;

enum class TouchPhase { began, moved, ended, cancelled };

struct Touch {
    int id = 0;
    Pt2 location;  // world (design) coordinates, origin bottom-left, y up
    Pt2 previous;
    Pt2 start;
};

class TouchHook : public Counted {
public:
    static TouchHook* create();

    std::function<bool(const Touch&)> onBegan;
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    std::function<void(const Touch&)> onCancelled;
    bool swallow = false;
    bool enabled = true;

    Element* owner() const { return owner_; }

private:
    friend class Element;
    Element* owner_ = nullptr;
};

enum class KeyCode : int {
    none = 0,
    back = 6,  // the Android back key; Escape and Backspace on the desktop
    menu = 15,
    enter = 35,
    space = 59,
};

class KeyHook : public Counted {
public:
    static KeyHook* create();

    std::function<void(KeyCode)> onPressed;
    std::function<void(KeyCode)> onReleased;

    Element* owner() const { return owner_; }

private:
    friend class Element;
    Element* owner_ = nullptr;
};

class Input {
public:
    static Input& get();

    /// Queues a touch phase for the next tick's input phase.
    void injectTouch(int id, TouchPhase phase, Pt2 world);
    void injectKey(KeyCode key, bool pressed);
    /// Dispatches what was queued (the input phase).
    void dispatchQueued();

    /// Dispatches at once (used by the queue, and by tools that drive a paused game).
    void dispatchTouch(int id, TouchPhase phase, Pt2 world);
    void dispatchKey(KeyCode key, bool pressed);

    /// Touches currently down.
    int touchesDown() const { return static_cast<int>(active_.size()); }
    void clear();

private:
    struct Queued {
        bool key = false;
        int id = 0;
        TouchPhase phase = TouchPhase::began;
        Pt2 at;
        KeyCode code = KeyCode::none;
        bool pressed = false;
    };
    struct Active {
        Touch touch;
        std::vector<Shared<TouchHook>> claimed;
    };
    std::vector<Queued> queue_;
    std::map<int, Active> active_;
};

/// Hooks of the running stage in dispatch order (front-most first).
std::vector<Shared<TouchHook>> touchHooksInDispatchOrder(Element* root);
std::vector<Shared<KeyHook>> keyHooksInDispatchOrder(Element* root);

}  // namespace ge
