#pragma once
// The bot's view of the grid: a cell as the grid point the board's geometry takes, and
// the six cells around it. Shared by the bot's own files only.

#include <vector>

#include "board/algorithm.h"
#include "game/game_ui.h"
#include "game/trace/trace_recorder.h"

namespace bot_cells {

using Cell = LevelObserver::Cell;

inline ge::Pt2 point(Cell c) {
    return {static_cast<float>(c.first), static_cast<float>(c.second)};
}

inline std::vector<Cell> ringOne(Cell c) {
    std::vector<Cell> out;
    for (const ge::Pt2& p : Algorithm::GetRoundPosVt(point(c))) out.push_back(GameUI::cellAt(p));
    return out;
}

}  // namespace bot_cells
