#pragma once
// Work handed to the main thread. Any thread may post; the engine runs the queue in
// the task phase of each tick (after input, before actions). Work posted while the
// queue runs waits for the next tick.

#include <functional>
#include <mutex>
#include <vector>

namespace ge {

class MainQueue {
public:
    static MainQueue& get();

    void post(std::function<void()> work);
    /// Runs what was posted before this call; returns how many ran.
    int runPending();
    bool empty() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace ge
