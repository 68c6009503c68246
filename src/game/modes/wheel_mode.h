#pragma once
// WheelMode: the wheel of a wheel level (mode 2) and its ghost.
//
// The board hangs on a centre cell (the HUB at the bubble layer's origin) and the whole
// bubble layer turns about that point. A shot that sticks turns it, more the farther out
// it sticks, the way its push would turn it; while a turn runs, every frame checks which
// bubbles the turn carried out of the play box, and those are destroyed (a bat bubble is
// carried back to a free cell by its bat instead). The level is won on the frame the
// board holds nothing but the centre; the ghost then flies up to the top bar.
//
// Every cell position stays in the layer's turning frame: collision, the guide and the
// bats all go through the layer's transform, so the turn itself moves no bubble from its
// cell.
//
// Outside wheel levels every call here does nothing.

#include "engine/core/geometry.h"
#include "engine/core/shared.h"
#include "engine/rig/rig.h"

class Bubble;
class GameUI;

class WheelMode {
  public:
    explicit WheelMode(GameUI& ui);

    /// The level is a wheel level.
    bool active() const;

    /// The ghost "xiaojingling" (scale 1.1) at the wheel centre, child of the bubble layer
    /// at z-order 5, idling ("daiji"); "shouji" returns to "daiji" when it completes.
    void init_ghost();
    /// The ghost flinches ("shouji"), at the start of every settled shot's after-shot steps.
    void ghostHit();

    /// The turn of a landing shot: `angle` is the signed angle (degrees, counter-clockwise
    /// positive) from the shot's flight to the centre, `hit` the touched bubble's position
    /// in the layer. The turn is |hit| x 0.1 degrees when |hit| is more than one cell
    /// width, else 0, clockwise for a negative angle; it lasts |turn| / 30 s, eased out,
    /// and stops a turn still running where it stands.
    void ghost_rotary(float angle, ge::Pt2 hit);
    /// The turn `ghost_rotary` would give (positive: clockwise, as the engine turns).
    float turnFor(float angle, ge::Pt2 hit) const;

    /// Every frame: the wall check while a turn runs.
    void Check_hitWall();
    /// The wall check: the pictures stay upright; bubbles out of the play box die (a bat
    /// bubble goes to its bat); then the hang search and the bats.
    void Check_hitWalls();
    /// A bubble at `layerPos` (bubble-layer space, turned with the layer) lies out of the
    /// play box at the layer's current turn.
    bool Check_hit_wall(ge::Pt2 layerPos) const;
    /// The same test for a screen point (level-screen space).
    bool outOfBox(ge::Pt2 screen) const;

    /// The ghost, and the bat and gear pictures of the board, turned back upright.
    void keep_ghost_on();
    void Always_vertical(Bubble& bubble) const;

    /// Every frame: the win when only the centre is left.
    void Check_Ghost_is_gameover();
    /// The ghost flies from the centre to the top bar's mode icon (once).
    void show_ghostFly();

    /// The wheel's turn now, 0 to 360 degrees clockwise.
    float angle() const;
    /// A turn is running (the wall check runs every frame).
    bool turning() const { return m_check_Hitwall; }
    ge::Rig* ghost() const { return m_ghost.get(); }

  private:
    GameUI& m_ui;
    ge::Shared<ge::Rig> m_ghost;
    /// A turn is running: the wall check runs every frame.
    bool m_check_Hitwall = false;
    bool m_ghost_flown = false;
};
