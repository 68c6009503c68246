// Grid geometry of the board: cells to pixels, row shifts and lengths, the neighbour
// rings, visibility, rotation of points, the pot lookup and a few small tests.
//
// The ring orders are part of the game's behaviour: shake tables and gear turns index
// the returned lists, so every list is built in one fixed order.

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "board/algorithm.h"
#include "engine/app/app.h"
#include "engine/graph/element.h"
#include "progress/data_manager.h"

namespace {

using ge::Pt2;

/// One offset (dc, dr) of a neighbour table.
struct Offset {
    int dc;
    int dr;
};

int toInt(float v) {
    // Truncation towards zero; values beyond the int range stop at its limits so that a
    // wild cell never leads to undefined conversion.
    if (std::isnan(v)) return 0;
    // 2147483520 is the largest float below 2^31, so the cast at the end stays within int.
    if (v >= 2147483520.0f) return 2147483520;
    if (v <= -2147483520.0f) return -2147483520;
    return static_cast<int>(v);
}

bool wheelMode() {
    return DataManager::getInstance()->m_mode == MODE_WHEEL;
}

std::vector<Pt2> ring(Pt2 cell, const Offset* offsets, std::size_t count) {
    std::vector<Pt2> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        out.emplace_back(cell.x + static_cast<float>(offsets[i].dc),
                         cell.y + static_cast<float>(offsets[i].dr));
    return out;
}

Pt2 at(Pt2 cell, int dc, int dr) {
    return {cell.x + static_cast<float>(dc), cell.y + static_cast<float>(dr)};
}

// Ring one: index 0 above, then round counter-clockwise.
constexpr Offset kRingOneUnshifted[6] = {{0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 0}};
// Both tables name the same direction at the same index (0 upper right, 1 upper left, 2 left and
// so on). The columns differ because the rows above and below lie half a cell to the other side.
constexpr Offset kRingOneShifted[6] = {{1, -1}, {0, -1}, {-1, 0}, {0, 1}, {1, 1}, {1, 0}};

// Rows two away have the cell's own shift, so their entries agree in both ring-two tables; entries
// one row away differ by one column.
constexpr Offset kRingTwoUnshifted[12] = {{1, -2}, {0, -2}, {-1, -2}, {-2, -1},
                                          {-2, 0}, {-2, 1}, {-1, 2},  {0, 2},
                                          {1, 2},  {1, 1},  {2, 0},   {1, -1}};
constexpr Offset kRingTwoShifted[12] = {{1, -2}, {0, -2}, {-1, -2}, {-1, -1},
                                        {-2, 0}, {-1, 1}, {-1, 2},  {0, 2},
                                        {1, 2},  {2, 1},  {2, 0},   {2, -1}};

// Here the entries one and three rows away differ by one column between the tables, and those of
// the same row and two rows away agree.
constexpr Offset kRingThreeUnshifted[18] = {
    {1, -3}, {0, -3}, {-1, -3}, {-2, -3}, {-2, -2}, {-3, -1}, {-3, 0}, {-3, 1}, {-2, 2},
    {-2, 3}, {-1, 3}, {0, 3},   {1, 3},   {2, 2},   {2, 1},   {3, 0},  {2, -1}, {2, -2}};
constexpr Offset kRingThreeShifted[18] = {
    {2, -3}, {1, -3}, {0, -3}, {-1, -3}, {-2, -2}, {-2, -1}, {-3, 0}, {-2, 1}, {-2, 2},
    {-1, 3}, {0, 3},  {1, 3},  {2, 3},   {2, 2},   {3, 1},   {3, 0},  {3, -1}, {2, -2}};

/// `bound` minus 7, 8 or 9 as a float, without int overflow for extreme rows.
float seeLimit(int seeRow, int margin) {
    return static_cast<float>(static_cast<long long>(seeRow) - margin);
}

/// Takes 360 off while above 360. Angles so large that a step no longer changes them
/// are reduced with fmod instead (the loop would never end); infinity gives NaN.
float reduce360(float n) {
    // 725 becomes 365, then 5. Exactly 360 stays 360, and negative angles pass through unchanged.
    while (n > 360.0f) {
        const float next = n - 360.0f;
        if (next == n) return std::fmod(n, 360.0f);
        n = next;
    }
    return n;
}

}  // namespace

float Algorithm::cellSize() {
    return ge::App::get().visibleSize().w / 11.0f;
}

// The overloads without a row shift read the current one from DataManager, so their answers hold
// for the level in play.
bool Algorithm::isShiftedRow(int row) {
    return isShiftedRow(row, DataManager::getInstance()->getbubbleposPY());
}

int Algorithm::rowLength(int row) {
    return isShiftedRow(row) ? 10 : 11;
}

bool Algorithm::isShiftedRow(int row, int bubbleposPY) {
    const bool odd = (row % 2) != 0;  // the parity of a negative row is that of |row|
    // With 0 the even rows are shifted (0, 2, 4); with any other value the odd ones are.
    return bubbleposPY == 0 ? !odd : odd;
}

int Algorithm::rowLength(int row, int bubbleposPY) {
    return isShiftedRow(row, bubbleposPY) ? 10 : 11;
}

Pt2 Algorithm::Enter_pos_Back_pos(Pt2 cell) {
    const float d = cellSize();
    const int row = toInt(cell.y);
    const int col = toInt(cell.x);
    // Even rows stay at d × column under either row shift; the odd rows move half a cell left or
    // right instead. With d = 64, column 3 is at x = 192 in an even row, and in an odd row at 160
    // for row shift 0 or 224 otherwise.
    float x = d * static_cast<float>(col);
    if (row % 2 != 0)
        x = DataManager::getInstance()->getbubbleposPY() == 0 ? d * (static_cast<float>(col) - 0.5f)
                                                              : d * (static_cast<float>(col) + 0.5f);
    // Row 0 lies at y = -3 for any cell size, and each further row is d - 7 lower: with d = 64,
    // row 1 is at -60.
    const float y = d - (d - 7.0f) * (static_cast<float>(row) + 1.0f) - 10.0f;
    return {x, y};
}

Pt2 Algorithm::Enter_pos_Back_pos_with_this(Pt2 cell, const ge::Element* node) {
    const Pt2 p = Enter_pos_Back_pos(cell);
    return node != nullptr ? p + node->position() : p;
}

bool Algorithm::Check_is_outWorld(Pt2 cell) {
    if (wheelMode()) return false;
    const int col = toInt(cell.x);
    const int row = toInt(cell.y);
    // toInt truncates towards zero, so a column of -0.5 counts as 0 and passes as inside; callers
    // need whole cells.
    return col < 0 || col >= rowLength(row) || row < 0;
}

std::vector<Pt2> Algorithm::GetRoundPosSideVt(Pt2 cell) {
    if (wheelMode()) return GetRoundPosALLVt(cell);
    const int col = toInt(cell.x);
    std::vector<Pt2> out;
    if (isShiftedRow(toInt(cell.y))) {
        out.push_back(at(cell, 1, -1));
        out.push_back(at(cell, 0, -1));
    } else {
        // An unshifted row has 11 cells and the row above it 10, so each end cell has one upper
        // neighbour. A shifted cell has two at every column. The row is not checked: row 0 yields
        // cells in row -1, the ceiling.
        if (col != 10) out.push_back(at(cell, 0, -1));
        if (col != 0) out.push_back(at(cell, -1, -1));
    }
    return out;
}

std::vector<Pt2> Algorithm::GetRoundPosALLVt(Pt2 cell) {
    return isShiftedRow(toInt(cell.y)) ? ring(cell, kRingOneShifted, 6)
                                       : ring(cell, kRingOneUnshifted, 6);
}

std::vector<Pt2> Algorithm::GetRoundPosVt(Pt2 cell) {
    return GetRoundPosVt(cell, wheelMode(), DataManager::getInstance()->getbubbleposPY());
}

// Left-out cells close up the list, so an index is not a fixed direction. In an unshifted row,
// column 0 gives upper right, lower right, right, and lower right has index 1 instead of 4. Only
// columns are bounded; rows above the grid still appear.
std::vector<Pt2> Algorithm::GetRoundPosVt(Pt2 cell, bool wheel, int bubbleposPY) {
    const bool shifted = isShiftedRow(toInt(cell.y), bubbleposPY);
    if (wheel) return shifted ? ring(cell, kRingOneShifted, 6) : ring(cell, kRingOneUnshifted, 6);
    const int col = toInt(cell.x);
    std::vector<Pt2> out;
    out.reserve(6);
    if (shifted) {
        out.push_back(at(cell, 1, -1));
        out.push_back(at(cell, 0, -1));
        if (col != 0) out.push_back(at(cell, -1, 0));
        out.push_back(at(cell, 0, 1));
        out.push_back(at(cell, 1, 1));
        if (col != 9) out.push_back(at(cell, 1, 0));
    } else {
        if (col != 10) out.push_back(at(cell, 0, -1));
        if (col != 0) {
            out.push_back(at(cell, -1, -1));
            out.push_back(at(cell, -1, 0));
            out.push_back(at(cell, -1, 1));
        }
        // Kept apart from the same test above: merging the two would put these cells before the
        // left-hand ones and change the indices.
        if (col != 10) {
            out.push_back(at(cell, 0, 1));
            out.push_back(at(cell, 1, 0));
        }
    }
    return out;
}

std::vector<Pt2> Algorithm::GetRoundPosSecondVt(Pt2 cell) {
    return isShiftedRow(toInt(cell.y)) ? ring(cell, kRingTwoShifted, 12)
                                       : ring(cell, kRingTwoUnshifted, 12);
}

std::vector<Pt2> Algorithm::GetRoundPosThirdVt(Pt2 cell) {
    return isShiftedRow(toInt(cell.y)) ? ring(cell, kRingThreeShifted, 18)
                                       : ring(cell, kRingThreeUnshifted, 18);
}

bool Algorithm::Check_is_round(Pt2 a, Pt2 b) {
    for (const Pt2& c : GetRoundPosALLVt(a))
        if (c.x == b.x && c.y == b.y) return true;
    return false;
}

bool Algorithm::Check_is_can_see_bubble(Pt2 cell, int seeRow) {
    // With seeRow 12 the first visible row is 6; the two tests below reach one and two rows
    // higher, to 5 and 4.
    return cell.y > seeLimit(seeRow, 7);
}

bool Algorithm::Check_threeeye_can_see(Pt2 cell, int seeRow) {
    return cell.y > seeLimit(seeRow, 8);
}

bool Algorithm::Check_is_can_see(Pt2 cell, int seeRow) {
    return cell.y > seeLimit(seeRow, 9);
}

Pt2 Algorithm::GetPosFromAngle(Pt2 point, float angle) {
    const float rad = reduce360(angle) * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(rad);
    const float s = std::sin(rad);
    // Standard rotation: (1, 0) turned by 90 gives (0, 1).
    return {point.x * c - point.y * s, point.x * s + point.y * c};
}

Pt2 Algorithm::GetPosFromBackAngle(Pt2 point, float angle) {
    // An angle above 360 makes this difference negative, which still turns correctly: 400 gives
    // -40, undoing the forward turn by 40.
    return GetPosFromAngle(point, 360.0f - angle);
}

float Algorithm::keep_in_360(float n) {
    return reduce360(n);
}

int Algorithm::Check_drop_which_pat(const std::vector<float>& edges, float x) {
    // The first edge to the right of x wins, so edges must ascend; edges[0] is not read. With
    // edges 0, 100, 200, 300, 400, 500, x = 250 stops at i = 3 and gives pot 2.
    for (std::size_t i = 1; i <= 5; ++i)
        if (i < edges.size() && x < edges[i]) return static_cast<int>(i) - 1;
    return 0;
}

int Algorithm::Check_drop_which_pat_score(const std::vector<float>& edges, float x) {
    constexpr int kScores[4] = {100, 500, 1000, 500};
    // Stops at the fourth edge because the fifth pot scores 100, the same as the fallback. In the
    // example above, x = 250 scores 1000.
    for (std::size_t i = 1; i <= 4; ++i)
        if (i < edges.size() && x < edges[i]) return kScores[i - 1];
    return 100;
}

bool Algorithm::check_noMoneyUseItem(int type) {
    int item = 0;
    int price = 0;
    switch (type) {
        // The item index passed to getItem() is separate from the type code, so a new booster
        // needs its own index and price here.
        case RAINBOW:
            item = 0;
            price = 3000;
            break;
        case FIREBALL:
            item = 1;
            price = 5000;
            break;
        case MAGIC:
            item = 2;
            price = 5000;
            break;
        default:
            return true;
    }
    DataManager* dm = DataManager::getInstance();
    // Owning one is enough; gold is asked about only when the player has none.
    return dm->getItem(item) >= 1 || dm->enoughGold(price);
}

bool Algorithm::Check_is_guide(int level) {
    return level == 1 || level == 4 || level == 11 || level == 21;
}
