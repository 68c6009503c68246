#pragma once
// Starting straight into a level (--level, --level-file) and driving it with a list of
// aim directions (--shots).

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/geometry.h"
#include "game/bot/bot.h"
#include "game/trace/trace_recorder.h"

struct Options;

/// Makes the level's stage as its start dialog would (with the magic and items of --magic
/// and --items, none by default), after loading
/// everything the loading screen would have loaded. Null, with a message, when the level
/// file cannot be read.
namespace ge {
class Stage;
}
class GameUI;
ge::Stage* makeLevelStage(const Options& o, std::string& error);

/// Aims the scripted shots one after another: before each tick, when the level accepts a
/// shot, a touch begins and ends at the launcher plus 200 × the next unit direction.
/// Directions the level would not fire as given (below the launcher, too flat to leave
/// the band around it, onto the swap picture) are reported on stderr and skipped. A
/// tutorial comes first: a cover without a hole is tapped away, and one with a hole gets
/// its tap in the hole (that shot is not one of the list).
class ShotDriver {
public:
    explicit ShotDriver(std::vector<std::pair<float, float>> shots) : shots_(std::move(shots)) {}
    /// Call before each tick.
    void beforeTick();
    /// Shots fired, and aims refused, so far.
    std::size_t fired() const { return fired_; }
    std::size_t refused() const { return refused_; }
    bool done() const { return next_ >= shots_.size(); }
    /// Why the level would not fire along the unit `direction` as given, or null.
    static const char* refusal(GameUI& ui, ge::Pt2 direction);
    /// Distance from the launcher of the scripted touch, in design units.
    static constexpr float kTouchDistance = 200.0f;

private:
    std::vector<std::pair<float, float>> shots_;
    std::size_t next_ = 0;
    std::size_t fired_ = 0;
    std::size_t refused_ = 0;
    bool waitingForShot_ = false;
    bool tutorialTapped_ = false;
};

/// The bot (--bot) and the trace (--trace) of a level started directly.
class LevelWatch {
public:
    /// Opens the trace file. False with a message when it cannot be written.
    bool open(const Options& o, std::string& error);
    /// Call before each tick: watches the running level (from its first tick on) and
    /// lets the bot play.
    void beforeTick();
    /// The bot saw the level's result.
    bool done() const { return bot_ && bot_->finished(); }
    bool botOn() const { return bot_ != nullptr; }
    /// The bot's line: "level N won|lost score S stars K shots F" ("unfinished" when the
    /// run stopped before the result).
    std::string report(long level) const;
    /// The run stops: the trace writes the shot still open (the level's result did not
    /// come). Call while the level's stage is still running.
    void finish();
    /// False when writing the trace failed.
    bool traceGood() const { return !recorder_ || recorder_->good(); }

private:
    std::ofstream file_;
    std::unique_ptr<TraceRecorder> recorder_;
    std::unique_ptr<Bot> bot_;
    std::uint64_t watched_ = 0;  // serial of the level screen observed (0: none)
    int score_ = 0;
    int stars_ = 0;
};
