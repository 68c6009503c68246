/*
 * Queues touching fixture pairs until take() drains them.
 */
#include "game/pots/game_contact_listener.h"

#include <utility>

void ContactListener::BeginContact(b2Contact* contact) {
    m_events.push_back({contact->GetFixtureA(), contact->GetFixtureB()});
}

std::vector<ContactEvent> ContactListener::take() {
    std::vector<ContactEvent> out;
    // Swapping with an empty vector clears m_events without copying any pairs.
    out.swap(m_events);
    return out;
}
