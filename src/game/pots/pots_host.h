#pragma once
// PotsHost: what the falling bubbles and the pots need from the level screen.
//
// GameBox2d runs the physics world, the catching rules and the pot effects without
// knowing the level screen's type, so that it can be tested on its own with a small fake.
// The level screen implements this interface and hands itself to GameBox2d when it
// builds it. Several members carry the names the level screen already uses
// (`addPoolItem`, `play_wall_sound`), so that its existing members implement them.
//
// Every node returned here may be null (a layout without that widget, a pot without an
// anchor); GameBox2d then skips what it would have done with it.

#include <vector>

#include "engine/core/shared.h"
#include "engine/graph/element.h"
#include "engine/graph/labels.h"
#include "engine/rig/rig.h"

class PotsHost {
  public:
    virtual ~PotsHost() = default;

    // ---- score and counts ---------------------------------------------------------
    /// Every point a pot pays goes through here (the level's `addScore`).
    virtual void addScore(int points) = 0;
    /// The hot phase: pot scores are doubled while it is on (`m_double_score`).
    virtual bool doubleScore() const = 0;
    virtual void setDoubleScore(bool on) = 0;
    /// Caught bubbles per colour code 0..4 (`m_collect_vt`, five entries).
    virtual std::vector<int>& collect_vt() = 0;

    // ---- nodes --------------------------------------------------------------------
    /// The level layer: falling bubbles, pegs, touch particles and the hot-phase
    /// decorations are its children. Points given to GameBox2d are in its space.
    virtual ge::Element* potsLayer() = 0;
    /// The front pot layer (z-order 4) holding "Panel_drop_score" and
    /// "Panel_drop_score_double" somewhere below it.
    virtual ge::Element* potBefore() = 0;
    /// The back pot layer (z-order 2).
    virtual ge::Element* potAfter() = 0;
    /// Pot 0..4's node inside the back layer's layout: the splash and the beam go here.
    virtual ge::Element* potMouthNode(int pot) = 0;
    /// Pot 0..4's anchor in the back layer itself: the pot's score label goes here.
    virtual ge::Element* potScoreNode(int pot) = 0;

    // ---- effect pools -------------------------------------------------------------
    /// Pool 0: the pot score labels (a label is free when it has no parent).
    virtual std::vector<ge::Shared<ge::FontLabel>>& dropScore_vt() = 0;
    /// Pool 4: the pot beams ("guangxiantexiao" rigs).
    virtual std::vector<ge::Shared<ge::Rig>>& water_bw_vt() = 0;
    /// Appends one new item to effect pool `pool` (0 or 4 here).
    virtual void addPoolItem(int pool) = 0;

    // ---- sound and clock ----------------------------------------------------------
    /// A falling bubble touched a peg or divider (kind 0) or the world's frame (kind 1).
    /// The level screen throttles the sound.
    virtual void play_wall_sound(int kind) = 0;
    /// Frames played in this level so far, this one included. The splash sound waits
    /// until more than 20 have passed.
    virtual int playingFrames() const = 0;

    // ---- bubbles and bats ---------------------------------------------------------
    /// The bubble starts to fall: its own falling state (a virus bubble loses its
    /// effects), its position converted into the level layer's space (through the board
    /// layer and, in wheel mode, the wheel's turn), z-order 2, visible, re-parented to the
    /// level layer without clean-up.
    virtual void ball_down(ge::Element* bubble) = 0;
    /// A caught bubble ends: without effect (landed in a pot, `Just_Die`) or with its
    /// death animation (caught where it was, `Die_Armature`).
    virtual void fallenDie(ge::Element* bubble, bool animated) = 0;
    /// A falling bubble touched a perched bat: the bat scores and plays its hit sound
    /// with `batHits`, the bubble's earlier bat contacts.
    virtual void batHit(ge::Element* bat, ge::Element* bubble, int batHits) = 0;
    /// Queues a banner of the score line (tag 0: double score).
    virtual void queueBanner(int tag) = 0;
};
