#pragma once
// AddedBubbles: bubbles that fly into the shooter queue, and the five-extra-bubbles item.
//
// `add_ball(count, from)` sends `count` bubbles, 0.1 s apart, from `from` (the screen
// centre for (0, 0)) along a curve of 1 s to the launcher's shot counter. Each arrival
// appends a bubble of a random colour to the back of the queue and counts one shot more.
// The revive (5), the add-three bubble (3) and the pre-level items (5) use it. While the
// bubbles fly, aiming and the booster bar are held (GameUI::m_adding_ball); they are
// released at the arrival before the last one, and a revive then hands play back.
//
// The five-extra-bubbles item shows its picture and a burst, sends five bubbles, and two
// seconds later the gathering show opens the level (ItemShows::Cohesion_ball).

#include "engine/core/geometry.h"
#include "engine/core/shared.h"
#include "engine/graph/element.h"

class GameUI;

class AddedBubbles : public ge::Element {
  public:
    static constexpr const char* kName = "AddedBubbles";
    static constexpr int kFlyingZ = 3;
    static constexpr double kInterval = 0.1;
    static constexpr double kFlight = 1.0;
    /// Seconds from the five bubbles' start to the gathering show.
    static constexpr double kThenGather = 2.0;

    explicit AddedBubbles(GameUI* level);
    static AddedBubbles* create(GameUI* level);

    void add_ball(int count, ge::Pt2 from);
    /// One flying bubble, from m_addBall_pos to the shot counter.
    void add_ball(ge::Element* node);
    /// A flying bubble arrived: the arrival light and a new bubble at the queue's back.
    void updataBall(ge::Element* node);
    void add_ball_end(ge::Element* node);
    void show_add_ball_light();

    /// The five extra bubbles at the start, when chosen: true when the show started.
    bool use_addtenball();
    void use_addten();
    /// Five bubbles from the screen centre, then the gathering show after 2 s.
    void addFiveThenGather();

    /// Where the shot counter is on the level screen (the arrival point).
    ge::Pt2 counterPosition() const;

    ge::Pt2 m_addBall_pos;
    int m_addBall_num = 0;

  private:
    GameUI* m_level;
};
