#pragma once
// Bat: one free bat perched above the pots.
//
// The node shows the dot frame "AimLine_Dot_SourceB.png"; its four animations are its
// children at its centre: the hit and colour-change rig (hidden while idle) and one rig
// per colour level (blue, green, gold), of which the level's is shown. A falling bubble
// that hits the bat scores by the bat's level and by how quickly the hits follow each
// other (see collide).
//
// Bats are pooled by BatControl and never reset: a bat back on stage keeps its level and
// its hit counters, and its clock keeps counting once it is back.

#include "engine/core/geometry.h"
#include "engine/core/shared.h"
#include "engine/graph/picture.h"
#include "engine/rig/rig.h"

class Bat : public ge::Picture {
  public:
    /// Seconds within which a hit continues a run of quick hits.
    static constexpr float kQuickHit = 0.3f;
    /// Longest run of quick hits.
    static constexpr int kMaxRun = 11;
    /// Points per step of a run, by level: 25 blue, 50 green, 125 gold.
    static constexpr int kStepPoints = 25;

    Bat();
    static Bat* create();

    /// The hit clock counts while the bat is on stage.
    void update(float dt) override;

    /// A falling bubble hit the bat: the run grows (or starts again after a pause of
    /// kQuickHit or more) and the hit animation plays; returns the points,
    /// run x 25 x (level^2 + 1).
    int collide();
    /// The hit animation of the bat's level (only when it is ready).
    void beHit();
    /// One colour level up (blue to green, green to gold) with its change animation.
    void uplevel();
    /// Shows the colour rig of the bat's level and hides the other two.
    void show_bat_by_level();
    /// The colour rigs play their flight ("feixing"), then idle ("daiji").
    void fly();

    bool m_ready = true;
    float m_baseWidth = 90.0f;
    int m_batLevel = 0;
    float m_hitTime = 0;
    int m_hitCount = 1;
    ge::Pt2 m_home;
    /// The bat's physics body exists (it is made when the bat lands on its perch).
    bool m_has_body = false;

    ge::Shared<ge::Rig> m_changeArm;
    ge::Shared<ge::Rig> m_blueArm;
    ge::Shared<ge::Rig> m_greenArm;
    ge::Shared<ge::Rig> m_goldArm;

  private:
    /// The change rig's end: back to the colour rig, ready again.
    void animationEvent_ghost_hitend(ge::Rig* rig, ge::MovementEvent kind,
                                     const std::string& movement);
    void hideColours();
};
