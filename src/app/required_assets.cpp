#include "app/required_assets.h"

#include "engine/assets/asset_files.h"
#include "ui/game_over_ui.h"
#include "ui/game_revive_ui.h"
#include "ui/game_win_ui.h"
#include "ui/lock_magic_level_ui.h"
#include "ui/unlock_magic_level_ui.h"

std::vector<std::string> requiredAssets(int phoneMode) {
    const bool small = phoneMode == 2;
    return {
        // The loading screen works through this list; without it loading never ends.
        "aniData.csv",
        // One map button per row: without it no level can be started.
        "LevelMapData.csv",
        // The title's start button, the map's road and buttons.
        small ? "UI/LoadUI_Min.json" : "UI/LoadUI.json",
        small ? "UI/MapUI_Min.json" : "UI/MapUI.json",
        // The two level-start dialogs (before and after the magic school opens).
        LockMagicLevelUI::kLayout,
        UnlockMagicLevelUI::kLayout,
        // The result screens and the revive offer, each left only through its buttons.
        GameWinUI::kLayout,
        GameOverUI::kLayout,
        small ? GameReviveUI::kLayoutMin : GameReviveUI::kLayout,
        // The witch: a won level ends when her victory movement does.
        "Anis/girl/daiji.ExportJson",
    };
}

std::vector<std::string> missingRequiredAssets(int phoneMode) {
    std::vector<std::string> missing;
    for (const std::string& name : requiredAssets(phoneMode))
        if (!ge::AssetFiles::get().exists(name)) missing.push_back(name);
    return missing;
}
