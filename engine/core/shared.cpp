/*
 * Implements the liveness flag behind Weak and the pool that holds new objects until it is
 * drained.
 */
#include "engine/core/shared.h"

#include "engine/core/release_pool.h"

namespace ge {

Counted::~Counted() {
    if (alive_) *alive_ = false;
}

const std::shared_ptr<bool>& Counted::aliveFlag() const {
    // Made on first request, so objects without a Weak handle never allocate one.
    if (!alive_) alive_ = std::make_shared<bool>(true);
    return alive_;
}

void autorelease(const Counted* object) { ReleasePool::current().add(object); }

ReleasePool& ReleasePool::current() {
    static ReleasePool pool;
    return pool;
}

void ReleasePool::add(const Counted* object) {
    object->retain();
    held_.push_back(object);
}

void ReleasePool::drain() {
    // Releasing may destroy objects whose destructors make (and pool) new ones.
    while (!held_.empty()) {
        // Swapped out first, because an add() during the loop could reallocate the vector being
        // walked.
        std::vector<const Counted*> batch;
        batch.swap(held_);
        for (const Counted* o : batch) o->release();
    }
}

}  // namespace ge
