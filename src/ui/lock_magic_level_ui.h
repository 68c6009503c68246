#pragma once
// LockMagicLevelUI: the level-start dialog while the magic school is locked (no potions;
// the level always starts with itemChoice 0).

#include "ui/level_start_dialog.h"

class LockMagicLevelUI : public LevelStartDialog {
public:
    static constexpr const char* kLayout = "UI/LockMagicUI.json";
    static constexpr const char* kNodeName = "LockMagicLevelUI";

    /// The dialog for `level`; the map adds it (tag 1005).
    static LockMagicLevelUI* createLevel(int level);
};
