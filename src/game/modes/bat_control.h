#pragma once
// BatControl: the free bats of a level, perched in the band between the launcher line
// and the pots.
//
// Good shots call a bat out (a pop, a lava or magic landing, a struck bomb, lightning or
// add-three bubble, the end of a fire ball, and twice at the start of every level). At
// most six perch at a time, at most four on each half of the screen; a further call turns
// the oldest blue bat green, or the oldest green one gold. A perched bat is a static body
// of the pots' physics world: falling bubbles bounce off it and score (GameUI::batHit).
// A shot that pops nothing sends the two oldest bats away.
//
// Bats come from a pool filled during the level screen's warm-up; a bat without a parent
// is free. The perch is drawn at random (lrand48) until it keeps clear of the edges, the
// launcher and the other bats; a release that finds no such perch in kMaxPerchDraws draws
// is given up, leaving the counts, the sounds and the pool as they were.

#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/shared.h"
#include "engine/graph/element.h"
#include "game/modes/bat.h"

class GameUI;

class BatControl : public ge::Element {
  public:
    static constexpr int kMaxBats = 6;
    static constexpr int kMaxPerSide = 4;
    static constexpr int kMaxPerchDraws = 1000;

    /// `ui` must outlive this node (it is the level screen's child).
    BatControl(GameUI& ui, ge::Extent visible);
    static BatControl* create(GameUI& ui, ge::Extent visible);

    /// A bat flies in from `from` (from the side of its perch when `from` is (0, 0)), or
    /// one is upgraded when six are out. Returns the bat released, or null.
    Bat* init_bat(ge::Pt2 from);
    /// The two oldest bats leave (a shot that popped nothing).
    void comb_false();
    /// The oldest perched bat leaves.
    void bat_fly();
    /// One more bat in the pool.
    void init_bat_pool();
    /// Lets go of every pooled bat.
    void clear_bat_pool();

    /// The perch of the next release, drawn as init_bat draws it; false when none was
    /// found within kMaxPerchDraws draws.
    bool choosePerch(ge::Pt2& perch) const;

    ge::Extent m_size;
    float m_lineY = 0;
    int m_leftNum = 0;
    int m_rightNum = 0;
    /// Perched (or arriving) bats, oldest first.
    std::vector<ge::Shared<Bat>> m_bat_vt;
    /// Every bat made on this level screen.
    std::vector<ge::Shared<Bat>> m_batPool_vt;

  private:
    /// The end of a bat's arrival: its body in the physics world.
    void add_box(Bat* bat);
    Bat* takeFromPool();

    GameUI& m_ui;
};
