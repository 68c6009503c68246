#pragma once
// The level's observers and the trace recorder.
//
// A LevelObserver is told what a level in play does: play starts, a shot is launched,
// touches, settles, cells leave or gain bubbles, the result is decided and handed over.
// The level screen (GameUI) calls its observers from the notify* hooks (game_ui_trace.cpp).
//
// TraceRecorder writes those events as JSON Lines, one object per line: a "start"
// record, one "shot" record per shot and a "result" record. The format is documented in
// docs/trace.md; keep the two in step.

#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/geometry.h"

class Bubble;
class GameUI;

/// Why a cell lost its bubble.
enum class Removal {
    popped,   ///< the matched group of the shot
    cleared,  ///< special effects: explosions, row clears, lava, the fire ball, ...
    dropped,  ///< the hang search found it hanging from nothing
};

class LevelObserver {
  public:
    using Cell = std::pair<int, int>;
    virtual ~LevelObserver() = default;

    /// The turn loop starts (the board and the queue are the level's first).
    virtual void onPlayStart(GameUI& ui) { (void)ui; }
    /// A shot leaves the launcher along `aim` (not the bubbles of the bonus run).
    virtual void onLaunch(GameUI& ui, int type, ge::Pt2 aim) {
        (void)ui;
        (void)type;
        (void)aim;
    }
    /// The shot touched the board bubble at `cell`.
    virtual void onTouched(GameUI& ui, Cell cell) {
        (void)ui;
        (void)cell;
    }
    /// The shot joined the board at `cell`.
    virtual void onSettled(GameUI& ui, Cell cell) {
        (void)ui;
        (void)cell;
    }
    /// The bubble at `cell` left the board map.
    virtual void onRemoved(GameUI& ui, Cell cell, Removal why) {
        (void)ui;
        (void)cell;
        (void)why;
    }
    /// A bubble other than the shot joined the board at `cell`.
    virtual void onAdded(GameUI& ui, Cell cell) {
        (void)ui;
        (void)cell;
    }
    /// A board bubble moved from `from` to `to` (gears, the wheel).
    virtual void onMoved(GameUI& ui, Cell from, Cell to) {
        (void)ui;
        (void)from;
        (void)to;
    }
    /// The level is won (the target is reached) or lost (the revive offer opens). A
    /// revive takes a lost level back into play.
    virtual void onResultDecided(GameUI& ui, bool won) {
        (void)ui;
        (void)won;
    }
    /// The win or lose hand-over: the level is over.
    virtual void onResult(GameUI& ui, bool won) {
        (void)ui;
        (void)won;
    }
    /// The last shot's effects are over: the board is still (once per shot).
    virtual void onBoardStill(GameUI& ui) { (void)ui; }
    /// A shot struck the boss standing by `anchor` (its shield's cell): `defeated`, or its
    /// shield took another colour.
    virtual void onBossHit(GameUI& ui, Cell anchor, bool defeated) {
        (void)ui;
        (void)anchor;
        (void)defeated;
    }
    /// The caged animal whose cage stands by `anchor` was freed.
    virtual void onAnimalFreed(GameUI& ui, Cell anchor) {
        (void)ui;
        (void)anchor;
    }
    /// A free bat flew in to perch above the pots.
    virtual void onBatReleased(GameUI& ui) { (void)ui; }
    /// A falling bubble hit a perched bat, worth `points`.
    virtual void onBatHit(GameUI& ui, int points) {
        (void)ui;
        (void)points;
    }
};

class TraceRecorder : public LevelObserver {
  public:
    /// Writes to `out` (not owned; it must outlive the recorder). `seed` is the seed the
    /// level's random numbers follow, written in the start record (null when none was
    /// given).
    TraceRecorder(std::ostream& out, std::optional<long> seed);

    void onPlayStart(GameUI& ui) override;
    void onLaunch(GameUI& ui, int type, ge::Pt2 aim) override;
    void onTouched(GameUI& ui, Cell cell) override;
    void onSettled(GameUI& ui, Cell cell) override;
    void onRemoved(GameUI& ui, Cell cell, Removal why) override;
    void onAdded(GameUI& ui, Cell cell) override;
    void onMoved(GameUI& ui, Cell from, Cell to) override;
    void onResultDecided(GameUI& ui, bool won) override;
    void onResult(GameUI& ui, bool won) override;
    void onBoardStill(GameUI& ui) override;
    /// The run stops before the level's result: the shot still open is written with the
    /// board as it is now.
    void onRunEnd(GameUI& ui);
    void onBossHit(GameUI& ui, Cell anchor, bool defeated) override;
    void onAnimalFreed(GameUI& ui, Cell anchor) override;
    void onBatReleased(GameUI& ui) override;
    void onBatHit(GameUI& ui, int points) override;

    /// The board as the trace writes it: [column, row, type, attach] for every entry of
    /// the board map but the ceiling row, in map order.
    static nlohmann::ordered_json boardOf(const GameUI& ui);
    static nlohmann::ordered_json cell(Cell c) { return nlohmann::ordered_json::array({c.first, c.second}); }

    int shotsRecorded() const { return m_shots; }
    bool finished() const { return m_finished; }
    /// False once a write to the stream failed.
    bool good() const;

  private:
    struct Shot {
        int number = 0;
        int type = -1;
        ge::Pt2 aim;
        std::optional<Cell> touched;
        std::optional<Cell> settled;
        std::vector<Cell> popped, cleared, dropped, added;
        std::vector<std::pair<Cell, Cell>> moved;
        std::vector<Cell> bossHits, bossesDefeated, animalsFreed;
        int batsReleased = 0;
        int batsHit = 0;
    };
    /// Writes the shot in flight, if any, with the board as it is now.
    void flush(GameUI& ui);
    void write(const nlohmann::ordered_json& record);

    std::ostream& m_out;
    std::optional<long> m_seed;
    std::optional<Shot> m_shot;
    int m_shots = 0;
    bool m_started = false;
    bool m_finished = false;
    std::uint64_t m_start_tick = 0;
};
