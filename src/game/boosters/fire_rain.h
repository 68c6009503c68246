#pragma once
// FireRain: the fire-rain magic, which burns bubbles before the first shot.
//
// After the magic-school show the targets are chosen and struck one after the other: a
// meteor falls on the target in 0.5 s, the impact burns it and its ring of neighbours
// (by the bomb's rules, with their scores), and 2 s later the next one comes. After the
// last strike the burnt cells leave the board and the start order goes on: five extra
// bubbles when they were chosen (without their own picture and burst), then the
// gathering show. A level with the fire rain skips its opening scroll; the scroll after
// the show runs at 650 px/s.
//
// Targets: the eligible bubbles are the plain colours, black holes, clouds and three-eyed
// monsters. Outside the wheel mode the first target is a random eligible bubble of the
// lowest non-empty row at or above row 6; each further target lies about 21 rows deeper,
// while the board reaches 22 rows below the last one. No eligible bubble from there up to
// row 0 ends the choice. In the wheel mode one random eligible bubble is struck (all of
// them when 100 random picks find none).

#include <vector>

#include "engine/core/shared.h"
#include "engine/graph/element.h"

class Bubble;
class GameUI;

class FireRain : public ge::Element {
  public:
    static constexpr const char* kName = "FireRain";
    static constexpr int kFirstRow = 6;
    /// Rows between two targets (a target more than this far below starts a new pass).
    static constexpr int kRowStep = 22;
    static constexpr int kWheelTries = 100;
    static constexpr double kMeteorFall = 0.5;
    static constexpr double kBetweenStrikes = 2.0;

    explicit FireRain(GameUI* level);
    static FireRain* create(GameUI* level);

    /// Starts the fire rain when it was chosen; true when it did.
    bool use_Sparksrain();
    /// Chooses the targets and strikes them in order.
    void use_FireRain();
    void check_FireRain_ball();
    void use_firerainEffect(ge::Element* node);
    void use_firerainEffect_bomb(ge::Element* node);
    void use_firerain(ge::Element* node);
    void End_use_firerain(ge::Element* node);

    /// A bubble the fire rain (or the butterfly elf) may pick.
    static bool eligible(int type);

    std::vector<ge::Shared<Bubble>> m_fireRain_vt;
    int m_fireRain_row = kFirstRow;
    int m_fireRain_index = 0;

  private:
    /// The target struck by the step now running.
    Bubble* current() const;

    GameUI* m_level;
};
