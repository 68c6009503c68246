#pragma once
// Limits on what a level file may ask for. The level reader (Algorithm::GetGameData)
// holds every file to them and logs a line when it has to; tools that check level files
// use the same numbers, so that a file they pass plays exactly as written.
//
// No level anybody would design comes near them (the pack's levels have at most 55 shots,
// 9 rows and about a hundred bubbles). They are there so that a damaged or hostile file
// cannot make the game build millions of bubbles or push a cell number to the edge of
// the int range, where the board's neighbour and scroll arithmetic would overflow.
// docs/data-files.md states them for level designers.

namespace level_limits {

/// Shots in the launcher at the start: a file that asks for more gets this many. (Each
/// shot is a bubble built with the level, and the ones left after a win are fired one
/// by one in the bonus run.)
inline constexpr int kMaxShots = 999;

/// Bubble lines read from one file: the lines after the first kMaxBubbles are left out.
inline constexpr int kMaxBubbles = 2000;

/// Columns and rows of the board, after the offsets: a bubble whose column or row lies
/// outside [-kMaxCell, kMaxCell] is left out. (Rows below 0 are left out anyway, except
/// on wheel levels.)
inline constexpr int kMaxCell = 999;

/// True when the cell (after the offsets) lies within the limits.
constexpr bool cellWithinLimits(int col, int row) {
    return col >= -kMaxCell && col <= kMaxCell && row >= -kMaxCell && row <= kMaxCell;
}

}  // namespace level_limits
