/*
 * Collects closures from any thread and runs them in posting order on the thread that calls
 * runPending().
 */
#include "engine/core/main_queue.h"

namespace ge {

MainQueue& MainQueue::get() {
    static MainQueue queue;
    return queue;
}

void MainQueue::post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(std::move(work));
}

int MainQueue::runPending() {
    std::vector<std::function<void()>> batch;
    {
        // The lock covers only the swap, so work can post again without deadlock; its new entry
        // lands in pending_, not in this batch.
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(pending_);
    }
    for (auto& work : batch) work();
    return static_cast<int>(batch.size());
}

bool MainQueue::empty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.empty();
}

void MainQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.clear();
}

}  // namespace ge
