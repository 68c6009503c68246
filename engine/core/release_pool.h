#pragma once
// The frame's release pool: objects made with ge::make() are held here until the
// end of the tick ("deferred destruction"), then released. An object created during
// a tick and never added anywhere is therefore freed at the end of that tick.

#include <vector>

#include "engine/core/shared.h"

namespace ge {

class ReleasePool {
public:
    static ReleasePool& current();

    void add(const Counted* object);
    /// Releases everything the pool holds, including objects added while draining.
    void drain();
    std::size_t size() const { return held_.size(); }

private:
    std::vector<const Counted*> held_;
};

}  // namespace ge
