#pragma once
// Starting straight into a level (--level, --level-file) and driving it with a list of
// aim directions (--shots).

#include <string>
#include <utility>
#include <vector>

struct Options;

/// Makes the level's stage as its start dialog would (no pre-level items), after loading
/// everything the loading screen would have loaded. Null, with a message, when the level
/// file cannot be read.
namespace ge {
class Stage;
}
ge::Stage* makeLevelStage(const Options& o, std::string& error);

/// Aims the scripted shots one after another: before each tick, when the level accepts a
/// shot, a touch begins and ends at the launcher plus 200 × the next unit direction.
class ShotDriver {
public:
    explicit ShotDriver(std::vector<std::pair<float, float>> shots) : shots_(std::move(shots)) {}
    /// Call before each tick.
    void beforeTick();
    std::size_t fired() const { return next_; }
    bool done() const { return next_ >= shots_.size(); }

private:
    std::vector<std::pair<float, float>> shots_;
    std::size_t next_ = 0;
    bool waitingForShot_ = false;
};
