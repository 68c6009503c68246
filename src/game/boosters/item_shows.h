#pragma once
// ItemShows: the shows of a level's start order and the items without a class of their
// own.
//
// The start order (GameUI::Ready_game) runs: lava, fire rain (FireRain), five extra
// bubbles (AddedBubbles), the scroll and the gathering show, then the oracle or aim show,
// then the hand-over to play (End_all_other_item), after which the butterfly elf may
// come (ButterflyElf). Each step that takes time carries the order on when it ends.
//
// - Lava: every tenth queue bubble from the front becomes lava (from the second one when
//   an unlock show put a booster in front).
// - Gathering (every level): the launcher's gathering animation; after 1.3 s the front
//   bubbles appear and the oracle, the aim or the hand-over follows.
// - Oracle: the magic-school show, a burst at the launcher, three swaps of the launcher
//   bubbles. Its lasting effect (a third queue bubble) is the queue's.
// - Aim: the magic-school show, a burst, the guide line sweeping right to left and back.
//   Its lasting effect (the long, lit guide) is the guide line's.
// - The magic-school show, the bursts and the dims are shared by the shows.

#include "engine/core/geometry.h"
#include "engine/graph/element.h"

class GameUI;

class ItemShows : public ge::Element {
  public:
    static constexpr const char* kName = "ItemShows";
    static constexpr double kGatherTime = 1.3;
    static constexpr double kSchoolShowTime = 3.0;
    static constexpr double kAfterBurst = 0.5;
    static constexpr int kOracleSwaps = 3;
    static constexpr int kAimSteps = 30;
    static constexpr double kAimStep = 0.02;

    explicit ItemShows(GameUI* level);
    static ItemShows* create(GameUI* level);

    void use_lave();
    void Cohesion_ball();
    void End_Cohesion_ball(ge::Element* node);
    void Start_Oracle();
    void End_Oracle(ge::Element* node);
    void Start_aim();
    void Draw_aim(ge::Element* node);
    void Draw_aim_left(ge::Element* node);
    void End_aim(ge::Element* node);
    /// The hand-over to play: the monsters in view wake and play starts
    /// (GameUI::startGameBefore).
    void End_all_other_item(ge::Element* node);

    /// The magic-school show of `tag` (0 oracle, 2 fire rain, 3 aim).
    void show_magic_shcool_byTag(int tag);
    /// The burst animation in `parent` at `point` with `scale`.
    void MagicBomb_effect(ge::Element* parent, float scale, ge::Pt2 point);
    /// The burst at the launcher (scale 1.2).
    void Magic_bomb_effect(ge::Element* node);
    /// The burst at the screen centre (scale 1.3).
    void bomb_effect(ge::Element* node);
    /// One dim more or less (the dark overlay shows while any runs).
    void LightIngAll_black(ge::Element* node);
    void LightIngAll_black_off(ge::Element* node);

    /// The moving target point of the aim show.
    ge::Pt2 m_aim_pos;

  private:
    GameUI* m_level;
};
