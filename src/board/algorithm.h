#pragma once
// Stateless helpers of the board: code groups, caught-bubble counts and level loading.
//
// `Algorithm` is a bag of static functions. Each section of this header is defined in
// its own source file, named in the section's banner; add new sections the same way.

#include <string>
#include <vector>

#include "board/ball_data.h"
#include "data/csv_parser.h"
#include "engine/core/geometry.h"

namespace ge {
class Action;
class Element;
class Emitter;
}  // namespace ge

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
    /// count 0) into a BubbleNum. With `addToStock` the red, yellow and blue counts are
    /// also added to the magic school's counters, whether the school is open or not
    /// (an open school needs them to brew).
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

    // -----------------------------------------------------------------------------------
    // Grid geometry                                            (algorithm_geometry.cpp)
    // -----------------------------------------------------------------------------------
    //
    // A cell is (column, row) held in floats (x = column, y = row); conversions to int
    // truncate. Rows grow downwards; row -1 is the ceiling. D = visible width / 11 is the
    // cell size and D - 7 the row pitch. A row is shifted half a cell to the right when
    // `bubbleposPY` is 1 and the row is odd, or `bubbleposPY` is 0 and the row is even
    // (negative rows by their absolute value). Outside wheel mode a shifted row has 10
    // cells and an unshifted one 11; wheel mode has no bounds.

    /// The cell size D (visible width / 11).
    static float cellSize();
    /// The row is shifted half a cell to the right.
    static bool isShiftedRow(int row);
    /// Cells in the row outside wheel mode: 10 when shifted, 11 otherwise.
    static int rowLength(int row);
    /// The same two for a given row shift, without the level's DataManager values (the
    /// level checker looks at files that are not in play).
    static bool isShiftedRow(int row, int bubbleposPY);
    static int rowLength(int row, int bubbleposPY);

    /// Pixel point of a cell in the bubble layer.
    static ge::Pt2 Enter_pos_Back_pos(ge::Pt2 cell);
    /// The same point plus the position of `node` (null: the plain point).
    static ge::Pt2 Enter_pos_Back_pos_with_this(ge::Pt2 cell, const ge::Element* node);
    /// Outside the grid: column below 0 or not below the row's length, or row below 0.
    /// Always false in wheel mode.
    static bool Check_is_outWorld(ge::Pt2 cell);

    /// What holds a bubble up: the cells of the row above that exist (wheel mode: the
    /// whole ring one).
    static std::vector<ge::Pt2> GetRoundPosSideVt(ge::Pt2 cell);
    /// Ring one, all six cells, in the fixed order (index 0 up, then counter-clockwise).
    static std::vector<ge::Pt2> GetRoundPosALLVt(ge::Pt2 cell);
    /// Ring one without the cells beyond the row ends (wheel mode: all six). The index of
    /// a cell in this list depends on the bounds; the landing shake uses that index.
    static std::vector<ge::Pt2> GetRoundPosVt(ge::Pt2 cell);
    /// The same for a given mode and row shift (see isShiftedRow above).
    static std::vector<ge::Pt2> GetRoundPosVt(ge::Pt2 cell, bool wheel, int bubbleposPY);
    /// Ring two, twelve cells, no bounds.
    static std::vector<ge::Pt2> GetRoundPosSecondVt(ge::Pt2 cell);
    /// Ring three, eighteen cells, no bounds.
    static std::vector<ge::Pt2> GetRoundPosThirdVt(ge::Pt2 cell);
    /// `b` is one of the six ring-one cells of `a` (exact comparison).
    static bool Check_is_round(ge::Pt2 a, ge::Pt2 b);

    /// Visibility against the deepest occupied row of the last view scroll.
    static bool Check_is_can_see_bubble(ge::Pt2 cell, int seeRow);  ///< row > seeRow - 7
    static bool Check_threeeye_can_see(ge::Pt2 cell, int seeRow);   ///< row > seeRow - 8
    static bool Check_is_can_see(ge::Pt2 cell, int seeRow);         ///< row > seeRow - 9

    /// Turns a point about (0, 0) counter-clockwise by `angle` degrees (after taking
    /// 360 off while above 360).
    static ge::Pt2 GetPosFromAngle(ge::Pt2 point, float angle);
    /// The same by 360 - angle (back out of a turned frame).
    static ge::Pt2 GetPosFromBackAngle(ge::Pt2 point, float angle);
    /// Takes 360 off while above 360.
    static float keep_in_360(float n);

    /// Pot under x: 0..4 by edges[1] to edges[5]; 0 beyond the last. Missing edges
    /// never match, so a short list sends x to pot 0.
    static int Check_drop_which_pat(const std::vector<float>& edges, float x);
    /// Score of the pot under x: 100, 500, 1000, 500, otherwise 100.
    static int Check_drop_which_pat_score(const std::vector<float>& edges, float x);
    /// The player can use a booster shot (6, 7, 8): owns one or has the gold for it.
    /// True for every other type.
    static bool check_noMoneyUseItem(int type);
    /// Levels with a tutorial: 1, 4, 11, 21.
    static bool Check_is_guide(int level);

    // -----------------------------------------------------------------------------------
    // Board and label effects                                   (algorithm_effects.cpp)
    // -----------------------------------------------------------------------------------
    //
    // Every factory returns an action owned by the frame's release pool; run it (or put
    // it into a sequence) in the same tick.

    /// Landing shake of a ring-one neighbour; `i` = its index in GetRoundPosVt (0..5).
    static ge::Action* beHit(int i);
    /// Landing shake of a ring-two neighbour (0..12).
    static ge::Action* se_beHit(int i);
    /// Shake of the bubbles around a rescue animal (0..12).
    static ge::Action* Animal_Hit(int i);
    /// Pull of a black hole on a bubble of ring 1..3 at `from` towards `centre`, and
    /// back.
    static ge::Action* xi_beHit(int ring, ge::Pt2 from, ge::Pt2 centre);

    /// Colours the launcher particles for a shot type and returns its halo picture.
    /// Null particles: only the name.
    static std::string fasheqi_lizi_color(ge::Emitter* particles, int type);
    /// The rainbow halo: grows to 2 s while fading out, for ever.
    static ge::Action* Rainbow_bg_effect(float s);
    /// The steps of a rising score label, to run in sequence.
    static std::vector<ge::Action*> Add_moveAction(float s, float delay);
    /// The combo label's scale steps.
    static ge::Action* comb_effect();
    /// The combo particles' scale steps.
    static ge::Action* comb_lizi_effect();
    /// A Bezier move; `c` of (0, 0) is replaced by `b`.
    static ge::Action* GetBezier(float duration, ge::Pt2 a, ge::Pt2 b, ge::Pt2 c);
};
