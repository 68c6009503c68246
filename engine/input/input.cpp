/*
 * Delivers injected touches and keys to the hooks of the running stage. Events wait in a queue
 * until dispatchQueued() drains it. A began phase asks the hooks from front to back and records
 * the claiming ones under the touch's id; later phases go to that record without searching the
 * stage again. Hook lists are copied as shared handles before handlers run, so a handler may
 * change the element tree meanwhile.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/app/app.h"
#include "engine/graph/element.h"
#include "engine/graph/stage.h"

namespace ge {

TouchHook* TouchHook::create() { return make<TouchHook>(); }
KeyHook* KeyHook::create() { return make<KeyHook>(); }

Input& Input::get() {
    static Input input;
    return input;
}

namespace {
// Drawing order: children with negative z, the element, then the other children.
template <class Hook, class Get>
void collect(Element* e, std::vector<Shared<Hook>>& out, Get get) {
    const auto& kids = e->children();
    std::size_t i = 0;
    // Relies on the children being sorted by localZ(): this loop stops at the first one that is
    // not negative and the second loop goes on from there.
    for (; i < kids.size() && kids[i]->localZ() < 0; ++i) collect<Hook>(kids[i].get(), out, get);
    for (const auto& h : get(e)) out.push_back(h);
    for (; i < kids.size(); ++i) collect<Hook>(kids[i].get(), out, get);
}

// Asked again before each touch callback, because an earlier handler may have disabled the hook or
// taken its element off the stage.
bool live(const TouchHook* h) {
    Element* o = h->owner();
    return h->enabled && o && o->isRunning();
}
}  // namespace

std::vector<Shared<TouchHook>> touchHooksInDispatchOrder(Element* root) {
    std::vector<Shared<TouchHook>> out;
    if (!root) return out;
    collect<TouchHook>(root, out, [](Element* e) -> const std::vector<Shared<TouchHook>>& {
        return e->touchHooks();
    });
    // Also turns round the hooks within one element, so the last in its list is asked first.
    std::reverse(out.begin(), out.end());
    return out;
}

std::vector<Shared<KeyHook>> keyHooksInDispatchOrder(Element* root) {
    std::vector<Shared<KeyHook>> out;
    if (!root) return out;
    collect<KeyHook>(root, out, [](Element* e) -> const std::vector<Shared<KeyHook>>& {
        return e->keyHooks();
    });
    std::reverse(out.begin(), out.end());
    return out;
}

void Input::injectTouch(int id, TouchPhase phase, Pt2 world) {
    Queued q;
    q.id = id;
    q.phase = phase;
    q.at = world;
    queue_.push_back(q);
}

void Input::injectKey(KeyCode key, bool pressed) {
    Queued q;
    q.key = true;
    q.code = key;
    q.pressed = pressed;
    queue_.push_back(q);
}

void Input::dispatchQueued() {
    std::vector<Queued> batch;
    // Empties the queue before any handler runs, so input injected by a handler waits for the next
    // call and cannot disturb the loop.
    batch.swap(queue_);
    for (const Queued& q : batch) {
        if (q.key) {
            dispatchKey(q.code, q.pressed);
        } else {
            dispatchTouch(q.id, q.phase, q.at);
        }
    }
}

void Input::dispatchTouch(int id, TouchPhase phase, Pt2 world) {
    Element* stage = App::get().runningStage();
    if (phase == TouchPhase::began) {
        // A second began for an id that is still down first cancels the old touch, so the hooks
        // that claimed it can finish.
        if (active_.count(id)) dispatchTouch(id, TouchPhase::cancelled, world);
        Active a;
        a.touch.id = id;
        a.touch.location = a.touch.previous = a.touch.start = world;
        auto hooks = touchHooksInDispatchOrder(stage);
        for (const auto& h : hooks) {
            if (!live(h.get()) || !h->onBegan) continue;
            if (h->onBegan(a.touch)) {
                a.claimed.push_back(h);
                if (h->swallow) break;
            }
        }
        // Recorded even when no hook claimed it, so touchesDown() counts it, but only once the
        // began handlers have returned.
        active_[id] = std::move(a);
        return;
    }
    auto it = active_.find(id);
    if (it == active_.end()) return;
    Touch& t = it->second.touch;
    t.previous = t.location;
    t.location = world;
    // The touch and its hooks are copied, and a finished touch is erased, before any handler runs,
    // since a handler may call clear() or dispatch again and invalidate the iterator.
    Touch copy = t;
    std::vector<Shared<TouchHook>> claimed = it->second.claimed;
    if (phase != TouchPhase::moved) active_.erase(it);
    for (const auto& h : claimed) {
        if (!live(h.get())) continue;
        switch (phase) {
            case TouchPhase::moved:
                if (h->onMoved) h->onMoved(copy);
                break;
            case TouchPhase::ended:
                if (h->onEnded) h->onEnded(copy);
                break;
            case TouchPhase::cancelled:
                if (h->onCancelled) h->onCancelled(copy);
                break;
            case TouchPhase::began:
                break;
        }
    }
}

void Input::dispatchKey(KeyCode key, bool pressed) {
    auto hooks = keyHooksInDispatchOrder(App::get().runningStage());
    for (const auto& h : hooks) {
        Element* o = h->owner();
        if (!o || !o->isRunning()) continue;
        if (pressed && h->onPressed) h->onPressed(key);
        if (!pressed && h->onReleased) h->onReleased(key);
    }
}

void Input::clear() {
    queue_.clear();
    active_.clear();
}

}  // namespace ge
