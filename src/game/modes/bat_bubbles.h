#pragma once
// BatBubbles: board bubbles carried by a bat (attachment 2), and the score of the free
// bats.
//
// A bat bubble that loses its hold while the level is undecided does not fall: the board
// rules hand it to m_batBall_vt, and its bat carries it to a free cell beside the
// visible hanging bubbles (m_batPos_vt, refilled by every hang search). A free cell is
// empty, inside the grid, not beside an anchor and, on a wheel, inside the play box at
// the wheel's turn now. Two bubbles may be sent to one cell; the later arrival waits
// again and is sent after a fresh hang search.
//
// A bubble for which no free cell is found is not left hanging in the air: its bat lets
// go and flies off alone, and the bubble falls into the pots. When the level is won every
// waiting bubble does the same, and so does one arriving after the win. Nothing stays on
// screen that the board does not hold.
//
// The lists (m_batBall_vt, m_batPos_vt, m_bat_map) are the level screen's: the board
// rules fill them.

#include <utility>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/shared.h"
#include "engine/graph/element.h"

class Bubble;
class GameUI;

class BatBubbles {
  public:
    using Cell = std::pair<int, int>;

    explicit BatBubbles(GameUI& ui);

    /// The pattern every caller uses after its hang search: when bubbles wait and free
    /// places are known, the bats carry them; any still without a cell let go.
    void sendBats();
    /// Waiting bubbles fly to free cells around `cells`, then around the cells just given
    /// out.
    void FlyingBatBall(std::vector<Cell> cells);
    /// One bubble's flight to `cell`.
    void BatBall_Fly(const ge::Shared<Bubble>& bubble, Cell cell);
    /// The flight ended: the bubble hangs in its cell, or waits again when the cell was
    /// taken or has nothing to hang from.
    void FlyingBatBall_EndAction(const ge::Shared<Bubble>& bubble);
    /// Every frame while playing: after a win the waiting bubbles let go; then the erase
    /// queue runs.
    void Check_Flying_bat();
    /// A lone bat flies off the screen from `position` (bubble-layer space).
    void BatBall_FlyAway(ge::Pt2 position);
    /// On a wheel: the cell lies outside the play box at the wheel's turn now.
    bool Check_bat_fly_out(Cell cell) const;
    /// The carrying sound, at most once per 61 frames.
    void Bat_fly_sound();

    /// The bat of a waiting bubble flies off alone and the bubble falls.
    void letGo(const ge::Shared<Bubble>& bubble);

    /// A falling bubble hit a free bat (the physics contact): the bat scores, shows its
    /// points and plays its hit sound by `batHits`, the bubble's earlier bat contacts.
    void batHit(ge::Element* bat, int batHits);
    /// The bat's rising score label: one label per bat whose total grows.
    void Bat_add_score(ge::Element* bat, int points);
    /// The hit sound (8, 9, 10, then 11), at most once per 20 frames.
    void play_bat_sound(int n);

  private:
    /// A cell a waiting bubble may fly to.
    bool isFree(Cell cell) const;

    GameUI& m_ui;
};
