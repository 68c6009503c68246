#pragma once
// ButterflyElf: the butterfly elf of the pre-level items.
//
// When play starts the elf flies in from the left, hovers over the board, turns one
// bubble of the five lowest rows into a bomb, a lightning or an add-three bubble, and
// flies off to the right. Aiming is off while it is on screen and comes back as it
// leaves. Outside the wheel mode it comes back each time the lowest row of the board has
// risen by 16 rows since its last visit. In the wheel mode it picks among all bubbles
// (a bomb or an add-three bubble) and visits once.
//
// The bubbles it may change are the plain colours, black holes, clouds and three-eyed
// monsters, and (outside the wheel mode) none a bat is carrying.

#include "engine/core/geometry.h"
#include "engine/graph/element.h"

class GameUI;

class ButterflyElf : public ge::Element {
  public:
    static constexpr const char* kName = "ButterflyElf";
    static constexpr const char* kElfName = "XJL_FX_Effect";
    static constexpr int kElfZ = 6;
    static constexpr int kLightZ = 4;
    static constexpr double kFlyIn = 1.0;
    static constexpr double kPause = 0.4;
    static constexpr double kFlyOut = 1.2;

    explicit ButterflyElf(GameUI* level);
    static ButterflyElf* create(GameUI* level);

    /// The first visit (with its sound).
    void Start_ButterflyElf();
    /// One visit of the elf.
    void Start_ButterflyElf(ge::Element* node);
    void Sprite_xuanz(ge::Element* node);
    void Sprite_bian(ge::Element* node);
    void Sprite_feixin(ge::Element* node);
    void Find_one_ButterflyElf();
    void Find_ButterflyElf();
    /// The change light at `point` (the level screen's space).
    void Show_Sprite_change_light(ge::Pt2 point);
    /// After a settled shot: another visit once the board rose by m_butterfly_step rows.
    void returnVisit();

    int m_butterfly_y = 0;
    int m_butterfly_step = 16;

  private:
    /// Turns `bubble` into `type` and shows the change light on it.
    void changeBubble(class Bubble& bubble, int type);

    GameUI* m_level;
};
