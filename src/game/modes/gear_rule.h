#pragma once
// GearRule: the gear bubbles (type 63) of a level, in any mode.
//
// After every shot that settled, gears the board lost take the gears beside them along
// (and the gears touching those, in one pass over the list); then, unless the shot was
// the fire ball or a booster bubble, every remaining gear turns one step and carries the
// bubbles of its six neighbour cells one cell around itself.
//
// A bubble moves into the next cell of the ring only when that cell is empty, holds the
// ceiling, or holds a bubble that moves on in the same step, so no two bubbles ever
// claim a cell: a full ring turns as a whole, a ring with a big bubble (ceiling, hub,
// boss, animal, gear) stops behind it. Cells outside the grid take nothing. A bubble
// pushed into the ceiling row falls. Each gear's moves are entered in the board before
// the next gear turns.
//
// The gears are GameUI::m_gear_vt, filled when the board is built (level-file order).

#include <utility>
#include <vector>

#include "engine/core/shared.h"

class Bubble;
class GameUI;

class GearRule {
  public:
    using Cell = std::pair<int, int>;

    explicit GearRule(GameUI& ui);

    /// The rule after a shot; `turn` is false after the fire ball and booster shots (lost
    /// gears still take their neighbours along). After a turning pass the hang search
    /// runs.
    void Mouse_rotary(bool turn);

    /// The cells a gear at `centre` carries its neighbours through, in turning order (the
    /// ring one of `centre` from its last cell to its first).
    static std::vector<Cell> ring(Cell centre);

  private:
    /// Lost gears, their neighbours and the chains behind them die.
    void removeLostGears();
    /// One gear's step: returns the bubbles it moved (already entered at their new cells).
    void turnGear(const ge::Shared<Bubble>& gear);
    /// The gear is still on the board (the board holds this very bubble at its cell).
    bool onBoard(const Bubble& gear) const;

    GameUI& m_ui;
};
