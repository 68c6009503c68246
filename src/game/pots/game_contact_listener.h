#pragma once
// ContactListener: records the begin-contact events of the pots' physics world.
//
// Box2D reports contacts from inside b2World::Step, while the world is locked: no body
// may be created or destroyed then, and a body's fixtures must not change. So the
// listener only writes the two fixtures down; GameBox2d acts on the list once Step has
// returned (sounds, particles, contact counters, restitution) and clears it.

#include <box2d/box2d.h>

#include <vector>

/// One begin-contact of a step.
struct ContactEvent {
    b2Fixture* a = nullptr;
    b2Fixture* b = nullptr;
};

class ContactListener : public b2ContactListener {
  public:
    /// Called by b2World::Step (world locked): appends the pair, nothing else.
    void BeginContact(b2Contact* contact) override;

    /// The contacts recorded since the last `take`, in the order Box2D reported them.
    const std::vector<ContactEvent>& events() const { return m_events; }
    /// Hands the recorded contacts over and starts an empty list.
    std::vector<ContactEvent> take();

  private:
    std::vector<ContactEvent> m_events;
};
