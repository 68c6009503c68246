#pragma once
// Stateless helpers of the board: code groups, caught-bubble counts and level loading.
//
// `Algorithm` is a bag of static functions. Each section of this header is defined in
// its own source file, named in the section's banner; add new sections the same way.

#include <vector>

#include "board/ball_data.h"
#include "data/csv_parser.h"

class Algorithm {
  public:
    Algorithm() = delete;

    // -----------------------------------------------------------------------------------
    // Type code groups                                            (algorithm_codes.cpp)
    // -----------------------------------------------------------------------------------

    /// Item codes: 5, 6, 7, 49, 50, 51, 52, 53, 58, 61.
    static bool Check_is_item(int type);
    /// The booster shots: 6, 7, 8.
    static bool Check_is_shoot_item(int type);
    /// Codes a gear never moves: 49, 50, 51, 53, 63.
    static bool Check_is_big_ball(int type);

    // -----------------------------------------------------------------------------------
    // Caught-bubble counts                                        (algorithm_codes.cpp)
    // -----------------------------------------------------------------------------------

    /// Reorders per-colour counts (blue, green, red, yellow, violet; missing entries
    /// count 0) into a BubbleNum. With `addToStock`, while the magic lock is set
    /// (`DataManager::isLockMagic`), the red, yellow and blue counts are also added to
    /// the player's stored totals.
    static BubbleNum GetBubbleNum(const std::vector<int>& counts, bool addToStock);

    // -----------------------------------------------------------------------------------
    // Level loading                                               (algorithm_level.cpp)
    // -----------------------------------------------------------------------------------

    /// Builds the level record from the level table `DataManager` loaded last
    /// (`Readm_propslist`), and hands the level's mode, colour count and row shift to
    /// `DataManager` for the board code. `level` only decides whether colours are
    /// shuffled.
    static NormalData GetGameData(int level);

    /// The same build from a given table, touching nothing else. Draws from lrand48.
    ///
    /// - The nine numbers are the column names of the first row; a table without rows
    ///   (missing or too short file) gives the NormalData defaults and no bubbles, and
    ///   missing names read as 0.
    /// - `colours` is kept within 1..5 (below 1 reads as 1, above 5 as 5), so that every
    ///   random colour is a colour code and no draw divides by zero.
    /// - Offsets are subtracted only when `colOffset` is above 0; results beyond the int
    ///   range stop at its limits.
    /// - A negative type code reads as NONE (100), so that it is never taken for a
    ///   colour.
    /// - Types 60 and 64 become a random colour with a bat (2) or a sea-horse (4).
    /// - Unless the level is exempt (see isUnshuffledLevel), the colour bubbles trade
    ///   colours by a shuffle that keeps each colour's count.
    /// - Wheel levels get target 1.
    static NormalData GetGameData(const CsvTable& table, int level);

    /// Levels whose colours are played exactly as written: 1, 2, 11, 20, 34, and 0 or
    /// below.
    static bool isUnshuffledLevel(int level);

    /// Row shift of a level: 1 when `rowOffset` is even, 0 when it is odd (negative
    /// offsets by their absolute value).
    static int bubbleposPYForRowOffset(int rowOffset);
};
