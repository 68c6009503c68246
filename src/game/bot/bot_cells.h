#pragma once
// The bot's view of the grid: a cell as the grid point the board's geometry takes, and
// the six cells around it. Shared by the bot's own files only.

#include <array>
#include <cstddef>
#include <vector>

#include "board/algorithm.h"
#include "game/game_ui.h"
#include "game/trace/trace_recorder.h"
#include "progress/data_manager.h"

namespace bot_cells {

using Cell = LevelObserver::Cell;

inline ge::Pt2 point(Cell c) {
    return {static_cast<float>(c.first), static_cast<float>(c.second)};
}

/// The cells around one cell, in the board's ring order, held in place (the searches
/// take it for every cell they visit).
struct Ring {
    std::array<Cell, 6> cells{};
    std::size_t count = 0;
    const Cell* begin() const { return cells.data(); }
    const Cell* end() const { return cells.data() + count; }
    void add(Cell c) { cells[count++] = c; }
};

/// The board's ring (Algorithm::GetRoundPosVt through GameUI::cellAt) computed on the
/// integers: the same cells in the same order wherever a float holds the cell and its
/// neighbours exactly; farther out the float path itself is taken.
inline Ring ringOne(Cell c) {
    Ring out;
    constexpr int kExact = 1 << 23;
    if (c.first <= -kExact || c.first >= kExact || c.second <= -kExact || c.second >= kExact) {
        for (const ge::Pt2& p : Algorithm::GetRoundPosVt(point(c))) out.add(GameUI::cellAt(p));
        return out;
    }
    const DataManager* data = DataManager::getInstance();
    const bool shifted = Algorithm::isShiftedRow(c.second, data->getbubbleposPY());
    const int col = c.first;
    auto at = [&](int dc, int dr) { out.add({c.first + dc, c.second + dr}); };
    if (data->m_mode == MODE_WHEEL) {
        if (shifted) {
            at(1, -1);
            at(0, -1);
            at(-1, 0);
            at(0, 1);
            at(1, 1);
            at(1, 0);
        } else {
            at(0, -1);
            at(-1, -1);
            at(-1, 0);
            at(-1, 1);
            at(0, 1);
            at(1, 0);
        }
    } else if (shifted) {
        at(1, -1);
        at(0, -1);
        if (col != 0) at(-1, 0);
        at(0, 1);
        at(1, 1);
        if (col != 9) at(1, 0);
    } else {
        if (col != 10) at(0, -1);
        if (col != 0) {
            at(-1, -1);
            at(-1, 0);
            at(-1, 1);
        }
        if (col != 10) {
            at(0, 1);
            at(1, 0);
        }
    }
    return out;
}

}  // namespace bot_cells
