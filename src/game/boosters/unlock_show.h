#pragma once
// UnlockShow: the booster unlock shows that open their levels.
//
// At the end of the opening cut-scene a level checks whether it unlocks something: level
// 2 the rainbow, 5 the fire and 8 the magic booster (while still locked), 10 the five
// extra bubbles, 15 the lava and 25 the butterfly elf (while still locked). A ball
// booster flies onto its button and one booster bubble is loaded (paid at the shot like
// any other); a pre-level item is switched on for the level. Either way the lock key is
// cleared for good and the start order goes on (GameUI::Ready_game). Any other level goes
// on at once.
//
// The show's node carries its unlock code as its tag (YD_item_use acts on it): 0 five
// extra bubbles, 1 fire, 2 lava, 3 butterfly elf, 4 magic, 5 rainbow.

#include <string>

#include "engine/rig/rig.h"

class GameUI;

class UnlockShow {
  public:
    UnlockShow() = delete;

    enum Code { kAddTen = 0, kFire = 1, kLava = 2, kButterfly = 3, kMagic = 4, kRainbow = 5 };
    static constexpr const char* kArmFile = "Ani2018/daojujiesuo/daojujiesuo.ExportJson";
    static constexpr const char* kArmature = "daojujiesuo";
    static constexpr int kShowZ = 25;
    static constexpr int kLayerZ = 5;

    /// The unlock show of the level, or Ready_game when there is none.
    static void Check_has_guide(GameUI& ui);
    /// The unlock code of a level whose item is still locked, -1 when it unlocks nothing.
    static int unlockCodeOf(int level);
    /// The ball booster's show (codes 1, 4, 5): the booster flies to its button.
    static void Item_unlock_Arm(GameUI& ui, int code);
    /// A movement of the ball booster's show ended.
    static void animationEvent_Item_lock(GameUI& ui, ge::Rig* show, ge::MovementEvent event,
                                         const std::string& movement);
    /// The pre-level item's show (codes 0, 2, 3).
    static void Item_unlock(GameUI& ui, int code);
    /// Unlocks and grants what the node's tag names, then the start order goes on.
    static void YD_item_use(GameUI& ui, ge::Element* node);
    /// The first movement of the ball booster show of `code` ("" for other codes).
    static const char* armMovement(int code);
};
