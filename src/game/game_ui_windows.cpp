// GameUI: opening the revive offer and the two result screens over the level.
//
// The revive offer and the win screen sit at z-order 120, the lose screen at 130 (above
// a pause window that may still be open). The revive offer answers through reviveGame
// and cancle_revive.

#include "game/game_ui.h"
#include "progress/ud_manager.h"
#include "ui/game_over_ui.h"
#include "ui/game_revive_ui.h"
#include "ui/game_win_ui.h"

namespace {
constexpr int kReviveZ = 120;
constexpr int kWinZ = 120;
constexpr int kOverZ = 130;
}  // namespace

void GameUI::openReviveUI(int mode, int now, int target, BubbleNum counts) {
    addChild(GameReviveUI::createBuy(mode, now, target, counts), kReviveZ);
}

// The win is recorded as the window is built, in one write that ends before the window
// enters (and tells the host of the win).
void GameUI::openWinUI(BubbleNum counts) {
    GameWinUI* win = nullptr;
    {
        auto batch = UDManager::batch();
        win = GameWinUI::createWin(m_score, m_star_num, counts);
    }
    addChild(win, kWinZ);
}

void GameUI::openOverUI(BubbleNum counts) {
    addChild(GameOverUI::createOver(counts), kOverZ);
}
