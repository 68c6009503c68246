// The level checker, one level file: the nine level numbers, every bubble line, and the
// board they make (cells, hanging bubbles, the pieces of the level's mode, the target).

#include "data/level_checker.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "board/algorithm.h"
#include "board/ball_data.h"
#include "board/bubble_codes.h"
#include "data/csv_parser.h"
#include "data/level_limits.h"
#include "data/number_text.h"

namespace {

using Cell = std::pair<int, int>;

/// Cells of row 0 in classic mode: the target counts the empty ones.
constexpr int kRowZeroCells = 11;
/// Cage sizes of the rescue mode and the size of a boss.
constexpr int kCageSizes[] = {1, 3, 7};
constexpr std::size_t kBossCells = 7;

const char* const kModeNames[] = {"classic", "rescue", "wheel", "boss"};
// The order is the order of the cells on the level numbers line: readHeader uses one index for the
// name and the value, so index 3 is the target in both.
const char* const kHeaderNames[] = {"mode",  "shots", "colours",   "target",   "star1",
                                    "star2", "star3", "colOffset", "rowOffset"};
constexpr std::size_t kHeaderCells = 9;

// The text is cut at 319 characters, which a long cell quoted in a message can reach. The
// arguments go through C varargs, so strings must be passed as c_str() and each type must match
// its place in the format.
std::string format(const char* fmt, auto... args) {
    char buf[320];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

/// What a type code is called in the messages.
struct TypeWord {
    int code;
    const char* word;
};
// A code missing from this table still works, but its messages call it "unknown".
constexpr TypeWord kTypeWords[] = {
    {BLUE, "blue"},
    {GREEN, "green"},
    {RED, "red"},
    {YELLOW, "yellow"},
    {VIOLET, "violet"},
    {LAVA, "lava"},
    {RAINBOW, "rainbow"},
    {FIREBALL, "fire ball"},
    {MAGIC, "magic ball"},
    {ROOF, "ceiling"},
    {BOSS, "boss"},
    {HUB, "wheel centre"},
    {LIGHTNING, "lightning"},
    {ANIMAL, "animal"},
    {BLACK_HOLE, "black hole"},
    {BLACK, "black"},
    {CLOUD, "cloud"},
    {THREE_EYE, "three-eyed monster"},
    {BOMB, "bomb"},
    {RANDOM_BAT, "bat bubble"},
    {ADD_THREE, "add-three"},
    {ZOMBIE, "virus"},
    {GEAR, "gear"},
    {RANDOM_SHIFTER, "sea-horse bubble"},
};

const char* typeName(int type) {
    for (const TypeWord& t : kTypeWords)
        if (t.code == type) return t.word;
    return "unknown";
}

/// The codes a level file may place on the board.
bool isBoardCode(int type) {
    // The booster shots, the ceiling and the boss code are left out on purpose: checkType gives
    // each of them a message of its own. A new board bubble has to be added here, or every use of
    // it is reported as an unknown code.
    switch (type) {
        case BLUE:
        case GREEN:
        case RED:
        case YELLOW:
        case VIOLET:
        case LAVA:
        case HUB:
        case LIGHTNING:
        case ANIMAL:
        case BLACK_HOLE:
        case BLACK:
        case CLOUD:
        case THREE_EYE:
        case BOMB:
        case RANDOM_BAT:
        case ADD_THREE:
        case ZOMBIE:
        case GEAR:
        case RANDOM_SHIFTER:
            return true;
        default:
            return false;
    }
}

/// One cell read as the game reads it (leading digits), and how well it reads.
struct Number {
    int value = 0;
    enum Kind { good, empty, notNumber, trailing } kind = good;
};

// The value comes from parseLeadingInt, while the scan below only judges the spelling, so a badly
// written cell still yields the number the check goes on with. "12a" is trailing, "-" and "x5" are
// notNumber, and " +7" is good.
Number readNumber(std::string_view cell) {
    Number n;
    n.value = parseLeadingInt(cell);
    // A Windows line end leaves "\r" in the last cell; the number before it reads well.
    if (!cell.empty() && cell.back() == '\r') cell.remove_suffix(1);
    // Only blanks before the number are skipped. A blank after it counts as trailing, so "7 " is
    // reported.
    std::size_t i = 0;
    while (i < cell.size() && (cell[i] == ' ' || cell[i] == '\t')) ++i;
    // A cell of nothing but blanks, or of a lone "\r", counts as empty too.
    if (i == cell.size()) {
        n.kind = Number::empty;
        return n;
    }
    if (cell[i] == '+' || cell[i] == '-') ++i;
    // This marks the place after the sign. If the scan has not moved past it, there was no digit
    // at all.
    const std::size_t digits = i;
    while (i < cell.size() && cell[i] >= '0' && cell[i] <= '9') ++i;
    if (i == digits)
        n.kind = Number::notNumber;
    else if (i < cell.size())
        n.kind = Number::trailing;
    return n;
}

/// The file as the game's reader sees it: lines split on '\n' with the empty ones left
/// out, each split into cells; every line keeps the number an editor shows.
struct FileLines {
    struct Line {
        int number = 0;
        std::vector<std::string> cells;
    };
    std::vector<Line> lines;
    bool windowsEnds = false;
};

// The number goes up for empty lines too, though they are not stored: "a\n\nb" gives two lines,
// numbered 1 and 3. A line holding only "\r" is not empty here and is stored, so it shifts the
// places of the lines after it.
FileLines splitFile(std::string_view text) {
    FileLines out;
    const CsvReader& reader = *LevelCsvParser::getInstance();
    int number = 0;
    std::size_t start = 0;
    // The test is <= so that a text ending in a line break, or an empty text, gets one last pass
    // with an empty line, which is counted but not stored.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++number;
        if (end > start) {
            const std::string line(text.substr(start, end - start));
            // back() needs a character to read; the end > start test above provides it.
            if (line.back() == '\r') out.windowsEnds = true;
            FileLines::Line l;
            l.number = number;
            reader.split(l.cells, line);
            out.lines.push_back(std::move(l));
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    return out;
}

/// One bubble line as the game will place it.
struct Placed {
    int line = 0;
    int type = 0;  ///< as written (53 stays 53 here)
    int attach = 0;
    Cell cell;
    bool offGrid = false;  ///< already reported: its hanging is no news
};

// One object checks one file. The header has to be read before the bubbles, because its mode,
// colours and offsets decide how a bubble line is judged, and the board is checked last, because
// hanging and grouping depend on all the bubbles together.
class FileCheck {
  public:
    FileCheck(const std::string& file, LevelFileFacts* facts) : m_file(file), m_facts(facts) {}

    // Places count stored lines, not editor lines: the first is not looked at, the second holds
    // the level numbers, the third is skipped, and bubbles start at the fourth. Each early return
    // leaves out the board checks, which would have no bubbles to work on.
    std::vector<LevelProblem> run(std::string_view text) {
        FileLines f = splitFile(text);
        if (f.windowsEnds)
            warn(1,
                 "Windows line ends: every line keeps a \\r in its last cell (use Unix line ends)");
        if (f.lines.size() < 2) {
            error(1,
                  "no line of level numbers: the level plays as an empty level (10 shots, target "
                  "6, one colour)");
            return m_problems;
        }
        if (f.lines.size() < 3) {
            error(f.lines[1].number,
                  "no line after the level numbers: the level plays as an empty level (10 shots, "
                  "target 6, one colour)");
            return m_problems;
        }
        readHeader(f.lines[1]);
        if (f.lines.size() < 4) {
            error(f.lines[2].number, "no bubble lines: the level has an empty board");
            return m_problems;
        }
        // This is the end of the bubble lines that are read. Lines past it are reported once, at
        // the first of them, and take no part in the board checks.
        const std::size_t last =
            std::min(f.lines.size(), std::size_t{3} + level_limits::kMaxBubbles);
        for (std::size_t i = 3; i < last; ++i) readBubble(f.lines[i]);
        if (f.lines.size() > last)
            error(f.lines[last].number,
                  format("more than %d bubble lines: this one and the rest are left out",
                         level_limits::kMaxBubbles));
        checkBoard();
        return m_problems;
    }

  private:
    void add(int line, bool isError, std::string message) {
        m_problems.push_back({m_file, line, isError, std::move(message)});
    }
    void error(int line, std::string message) { add(line, true, std::move(message)); }
    void warn(int line, std::string message) { add(line, false, std::move(message)); }

    /// Reads a cell as a number and reports how it reads when that is not plainly.
    int number(const FileLines::Line& l, std::size_t i, const char* what, bool emptyIsFine) {
        // A cell beyond the end of the line is treated as an empty one, so short lines need no
        // separate handling.
        const std::string cell = i < l.cells.size() ? l.cells[i] : std::string();
        const Number n = readNumber(cell);
        switch (n.kind) {
            case Number::good:
                break;
            case Number::empty:
                if (!emptyIsFine) error(l.number, format("%s is empty: it reads as 0", what));
                break;
            case Number::notNumber:
                error(l.number,
                      format("%s \"%s\" is not a number: it reads as 0", what, cell.c_str()));
                break;
            case Number::trailing:
                error(l.number, format("%s \"%s\" is not a plain number: it reads as %d", what,
                                       cell.c_str(), n.value));
                break;
        }
        // The value is returned even after an error, so the later checks judge the level by the
        // number that was read and not by a default.
        return n.value;
    }

    // Fills the members that readBubble and the board checks depend on. Bad values are reported
    // but do not stop the reading, so one run shows as many problems as possible.
    void readHeader(const FileLines::Line& l) {
        m_headerLine = l.number;
        if (m_facts) m_facts->headerLine = l.number;
        if (l.cells.size() < kHeaderCells)
            error(l.number,
                  format("the level numbers line has %zu cells of nine (mode, shots, colours, "
                         "target, star1, "
                         "star2, star3, colOffset, rowOffset): the missing ones read as 0",
                         l.cells.size()));
        int v[kHeaderCells];
        // Cells that are missing altogether may be empty without a message, since the cell count
        // was reported just above. A line of seven cells gives that one error, and both offsets
        // become 0.
        for (std::size_t i = 0; i < kHeaderCells; ++i)
            v[i] = number(l, i, kHeaderNames[i], i >= l.cells.size());
        m_mode = v[0];
        m_shots = v[1];
        m_colours = v[2];
        m_target = v[3];
        m_colOffset = v[7];
        m_rowOffset = v[8];
        if (m_facts) m_facts->mode = m_mode;
        // Row lengths and neighbour lists both depend on this shift, so it must be set before the
        // first bubble is read.
        m_bubbleposPY = Algorithm::bubbleposPYForRowOffset(m_rowOffset);

        // The mode is reported but kept as it is. Later comparisons match none of the special
        // modes, so the level ends up in the classic branch of checkPieces.
        if (m_mode < MODE_CLASSIC || m_mode > MODE_HIT)
            error(l.number, format("mode %d is not a game mode (0 classic, 1 rescue, 2 wheel, 3 "
                                   "boss): it plays as "
                                   "a classic level",
                                   m_mode));
        if (m_shots < 1)
            error(l.number,
                  format("shots %d: the launcher starts empty and the level is lost at once",
                         m_shots));
        else if (m_shots > level_limits::kMaxShots)
            error(l.number, format("shots %d: the launcher takes at most %d", m_shots,
                                   level_limits::kMaxShots));
        // The message is made before the clamp below so that it can show the number as written: 7
        // colours are reported as 7 and then treated as 5.
        if (m_colours < 1 || m_colours > kColourCount)
            error(l.number, format("colours %d is out of range (1 to 5): it plays as %d", m_colours,
                                   std::clamp(m_colours, 1, kColourCount)));
        // checkType uses this as the upper bound for colour codes, so it must lie in the playable
        // range by then.
        m_colours = std::clamp(m_colours, 1, kColourCount);
        // The comparisons are strict, so equal scores fail as well: 100, 200, 200 is reported.
        if (!(v[4] > 0 && v[4] < v[5] && v[5] < v[6]))
            error(l.number, format("star scores out of order: star1 %d, star2 %d, star3 %d (each "
                                   "must be above the "
                                   "one before, the first above 0)",
                                   v[4], v[5], v[6]));
        if (m_colOffset < 0)
            warn(l.number,
                 format("colOffset %d is below 0: the offsets are not subtracted", m_colOffset));
    }

    // A wrong type or attachment is only reported and the bubble still goes on the board, as does
    // one whose column is off the grid. The returns below are the cases where the bubble is left
    // out: outside the limits, above the top row, or on a taken cell.
    void readBubble(const FileLines::Line& l) {
        Placed p;
        p.line = l.number;
        p.type = number(l, 0, "type", false);
        int col = number(l, 1, "column", false);
        int row = number(l, 2, "row", false);
        p.attach = number(l, 3, "attachment", true);
        // The column offset alone decides whether either offset is used. With offsets 5 and 3, a
        // bubble written at column 7, row 3 lands on [2, 0]; with a column offset of 0 the row
        // stays as written too.
        if (m_colOffset > 0) {
            col = saturatingSub(col, m_colOffset);
            row = saturatingSub(row, m_rowOffset);
        }
        p.cell = {col, row};

        bool ok = checkType(l.number, p.type);
        // The call stands to the left of && so that the attachment is checked even when the type
        // has already failed.
        ok = checkAttachment(l.number, p.type, p.attach) && ok;
        // This runs on the cell after the offsets and for all modes, before the row and column are
        // used for anything else.
        if (!level_limits::cellWithinLimits(col, row)) {
            error(l.number,
                  format(
                      "cell [%d, %d] lies outside columns and rows -%d..%d: the bubble is left out",
                      col, row, level_limits::kMaxCell, level_limits::kMaxCell));
            return;
        }
        // Wheel levels are spread around a centre, so negative rows and columns are normal there
        // and the row tests do not apply.
        if (!wheel()) {
            if (row < 0) {
                error(l.number, format("row %d is above the top row: the bubble is left out", row));
                return;
            }
            // Rows do not all share one length: it depends on the row and on the row shift, so the
            // highest column has to be asked for per row.
            const int length = Algorithm::rowLength(row, m_bubbleposPY);
            if (col < 0 || col >= length) {
                error(l.number, format("column %d is outside row %d (columns 0 to %d): the bubble "
                                       "stands off the grid",
                                       col, row, length - 1));
                // The bubble stays on the board and can still hold others or block a cell; the
                // flag just spares it a second message about hanging.
                p.offGrid = true;
            }
        }
        // emplace leaves an existing entry alone, so the first line to name a cell keeps it and
        // it->second is that earlier line.
        const auto [it, fresh] = m_cells.emplace(p.cell, l.number);
        if (!fresh) {
            error(l.number,
                  format("cell [%d, %d] is already taken by line %d: this bubble is left out", col,
                         row, it->second));
            return;
        }
        (void)ok;
        m_placed.push_back(p);
    }

    // Returns false when the type was reported. The tests go from general to special and stop at
    // the first hit, so a type gets at most one message.
    bool checkType(int line, int type) {
        if (type < 0) {
            error(line,
                  format(
                      "type %d: a negative code reads as none (100) and shows as an unknown bubble",
                      type));
            return false;
        }
        if (!isBoardCode(type)) {
            switch (type) {
                case RAINBOW:
                case FIREBALL:
                case MAGIC:
                    error(line, format("type %d (%s) is a booster shot, not a board bubble", type,
                                       typeName(type)));
                    break;
                case ROOF:
                    error(line, "type 49 (ceiling) is made by the game: write none");
                    break;
                case BOSS:
                    error(line, "type 50: write boss cells as 53");
                    break;
                default:
                    error(line, format("unknown type code %d", type));
                    break;
            }
            return false;
        }
        // Colour codes count from 0, so with 3 colours the codes 0 to 2 are in play and 3 is the
        // first one reported.
        if (isColourCode(type) && type >= m_colours) {
            error(line,
                  format("colour %d (%s) is not in play: the level has %d colour%s (0 to %d)", type,
                         typeName(type), m_colours, m_colours == 1 ? "" : "s", m_colours - 1));
            return false;
        }
        if (type == ANIMAL && m_mode != MODE_SAVE && m_mode != MODE_HIT) {
            error(line,
                  "type 53 is an animal on rescue levels and a boss cell on boss levels; on this "
                  "level it is "
                  "an invisible cell that never pops");
            return false;
        }
        return true;
    }

    // Returns false when the attachment was reported. Besides the value itself, it has to fit the
    // type: colours can carry one, some types bring their own, and other board bubbles would lose
    // their type to it.
    bool checkAttachment(int line, int type, int attach) {
        if (attach != ATTACH_NONE && attach != ATTACH_CLOUD && attach != ATTACH_BAT &&
            attach != ATTACH_SEAHORSE) {
            error(line,
                  format("attachment %d is not one of 0 (none), 1 (cloud), 2 (bat), 4 (sea-horse)",
                         attach));
            return false;
        }
        if (attach == ATTACH_NONE) return true;
        // The attachment value is the index. The test above lets only the four known values
        // through, which is why the unused place 3 can be an empty string; a new attachment value
        // needs a place here as well.
        static const char* const kAttachNames[] = {"", "a cloud", "a bat", "", "a sea-horse"};
        const char* name = kAttachNames[attach];
        if (type == RANDOM_BAT || type == RANDOM_SHIFTER || type == CLOUD) {
            // The same attachment written out again changes nothing and is accepted: a bat bubble
            // may carry 2, but 1 is reported as lost.
            const int own = type == RANDOM_BAT       ? ATTACH_BAT
                            : type == RANDOM_SHIFTER ? ATTACH_SEAHORSE
                                                     : ATTACH_CLOUD;
            if (attach != own) {
                error(line, format("type %d (%s) brings %s of its own: attachment %d (%s) is lost",
                                   type, typeName(type), kAttachNames[own], attach, name));
                return false;
            }
            return true;
        }
        // Codes that are not board codes fall through to true, as checkType has already reported
        // them.
        if (!isColourCode(type) && isBoardCode(type)) {
            error(line, format("attachment %d (%s) turns the %s (type %d) into a random colour",
                               attach, name, typeName(type), type));
            return false;
        }
        return true;
    }

    bool wheel() const { return m_mode == MODE_WHEEL; }

    /// The placed bubbles by cell, as the game's board map holds them (type 53 as the
    /// mode makes it).
    std::map<Cell, int> boardTypes() const {
        // Cells are unique in m_placed, because readBubble drops duplicates, so no assignment here
        // overwrites another bubble.
        std::map<Cell, int> board;
        for (const Placed& p : m_placed)
            board[p.cell] = p.type < 0                               ? NONE
                            : m_mode == MODE_HIT && p.type == ANIMAL ? BOSS
                                                                     : p.type;
        return board;
    }

    // The neighbours depend on the mode and the row shift, and the list may name cells that hold
    // no bubble. Callers have to look each one up in their own set.
    std::vector<Cell> ringOne(Cell c) const {
        std::vector<Cell> out;
        for (const ge::Pt2& p :
             Algorithm::GetRoundPosVt({static_cast<float>(c.first), static_cast<float>(c.second)},
                                      wheel(), m_bubbleposPY))
            out.emplace_back(static_cast<int>(p.x), static_cast<int>(p.y));
        return out;
    }

    // Falls back to the level numbers line for a cell without a bubble, so a message has a line to
    // point at.
    int lineOf(Cell c) const {
        auto it = m_cells.find(c);
        return it != m_cells.end() ? it->second : m_headerLine;
    }

    /// The hang search at the start: from the ceiling row (not on wheel levels), the
    /// wheel centres and the boss cells through ring one; what it does not reach falls
    /// at the first shot.
    void checkHanging(const std::map<Cell, int>& board, bool report) {
        // The ceiling is added to a copy, so it never shows up in the board that the other checks
        // and the facts use.
        std::map<Cell, int> all = board;
        std::vector<Cell> frontier;
        // The ceiling is row -1 from column -1 to 11, 13 cells, one more at either side than the
        // 11 cells of row 0.
        if (!wheel())
            for (int c = -1; c <= 11; ++c) {
                all[{c, -1}] = ROOF;
                frontier.emplace_back(c, -1);
            }
        for (const auto& [cell, type] : board)
            if (isAnchorCode(type)) frontier.push_back(cell);
        std::set<Cell> reached(frontier.begin(), frontier.end());
        // This spreads outward one ring at a time. A cell enters the next ring only if it is
        // occupied and was not reached before; the second condition is what ends the loop.
        while (!frontier.empty()) {
            std::vector<Cell> next;
            for (const Cell& a : frontier)
                for (const Cell& n : ringOne(a))
                    if (all.count(n) != 0 && reached.insert(n).second) next.push_back(n);
            frontier = std::move(next);
        }
        // The facts take every unreached cell, including those off the grid and those whose
        // message is held back by report. The two loops are separate because only the second one
        // filters.
        for (const Placed& p : m_placed)
            if (reached.count(p.cell) == 0 && m_facts) m_facts->hanging.insert(p.cell);
        for (const Placed& p : m_placed)
            if (reached.count(p.cell) == 0 && !p.offGrid && report)
                error(
                    p.line,
                    format(
                        "the %s bubble at [%d, %d] hangs from nothing: it falls at the first shot",
                        typeName(p.type), p.cell.first, p.cell.second));
    }

    /// Groups of one type joined through ring one, as the boss and cage groupings make
    /// them; each group in the order of its first line.
    std::vector<std::vector<Cell>> groups(const std::map<Cell, int>& board, int type) const {
        // The cells not yet in a group. Taking a cell out marks it as visited, so no second set is
        // needed.
        std::set<Cell> left;
        for (const auto& [cell, t] : board)
            if (t == type) left.insert(cell);
        std::vector<std::vector<Cell>> out;
        while (!left.empty()) {
            // Both lists copy the first cell before it is erased, as the iterator is no longer
            // valid afterwards.
            std::vector<Cell> group{*left.begin()}, frontier{*left.begin()};
            left.erase(left.begin());
            while (!frontier.empty()) {
                std::vector<Cell> next;
                // erase returns non-zero only for a cell that was still left, so it tests and
                // claims the neighbour in one step. Three animals touching and one apart come out
                // as groups of 3 and 1.
                for (const Cell& a : frontier)
                    for (const Cell& n : ringOne(a))
                        if (left.erase(n) != 0) {
                            group.push_back(n);
                            next.push_back(n);
                        }
                frontier = std::move(next);
            }
            out.push_back(std::move(group));
        }
        // The groups were found in cell order, by column and then row; sorting by line puts them
        // in file order.
        std::sort(out.begin(), out.end(),
                  [this](const auto& a, const auto& b) { return firstLine(a) < firstLine(b); });
        return out;
    }

    // Line numbers start at 1, so 0 can stand for "none yet"; an empty group would return 0.
    int firstLine(const std::vector<Cell>& group) const {
        int line = 0;
        for (const Cell& c : group) line = line == 0 ? lineOf(c) : std::min(line, lineOf(c));
        return line;
    }

    // Each mode has its own pieces, and its target is measured against them. This needs the board
    // from boardTypes, where type 53 has already become the boss code on boss levels.
    void checkPieces(const std::map<Cell, int>& board) {
        if (m_mode == MODE_SAVE) {
            const auto cages = groups(board, ANIMAL);
            if (cages.empty())
                error(m_headerLine, "a rescue level without an animal (type 53 cells)");
            for (const auto& cage : cages)
                if (std::find(std::begin(kCageSizes), std::end(kCageSizes),
                              static_cast<int>(cage.size())) == std::end(kCageSizes))
                    error(firstLine(cage),
                          format("an animal cage of %zu cells: cages have 1, 3 or 7", cage.size()));
            // All cages count here, also those of a wrong size that were just reported.
            checkTargetAgainst(static_cast<int>(cages.size()), {"animal", "animals"});
        } else if (m_mode == MODE_HIT) {
            const auto found = groups(board, BOSS);
            // Unlike cages, only groups of exactly seven count towards the target. Two bosses that
            // touch form a single group of 14 and count as none.
            int bosses = 0;
            for (const auto& group : found) {
                if (group.size() == kBossCells)
                    ++bosses;
                else
                    error(firstLine(group),
                          format("a boss of %zu cells: a boss has exactly seven, these cells never "
                                 "become one",
                                 group.size()));
            }
            if (found.empty())
                error(m_headerLine, "a boss level without a boss (seven type 53 cells together)");
            checkTargetAgainst(bosses, {"boss", "bosses"});
        } else if (m_mode == MODE_WHEEL) {
            std::vector<Cell> hubs;
            for (const auto& [cell, type] : board)
                if (type == HUB) hubs.push_back(cell);
            // These cases exclude each other: the position of the centre is judged only when there
            // is exactly one.
            if (hubs.empty()) {
                error(m_headerLine,
                      "a wheel level without its centre (type 51): nothing holds its bubbles");
            } else if (hubs.size() > 1) {
                warn(
                    lineOf(hubs[1]),
                    format("a second wheel centre (the first is on line %d): the wheel turns about "
                           "one point only",
                           lineOf(hubs[0])));
            } else if (hubs[0] != Cell{0, 0}) {
                warn(lineOf(hubs[0]),
                     format(
                         "the wheel turns about cell [0, 0] (after the offsets); its centre stands "
                         "at [%d, %d]",
                         hubs[0].first, hubs[0].second));
            }
        } else {  // classic, and any other mode, which plays by the classic rules
            int rowZero = 0;
            // Off-grid bubbles in row 0 are on the board and counted too, so the count can pass
            // 11; the max below keeps the empty cells from going negative.
            for (const auto& [cell, type] : board) rowZero += cell.second == 0 ? 1 : 0;
            // With 8 bubbles in row 0 there are 3 empty cells: a target up to 3 is reached at
            // once, 4 to 11 is accepted, and 12 can never be reached.
            const int empty = std::max(0, kRowZeroCells - rowZero);
            if (m_target > kRowZeroCells)
                error(
                    m_headerLine,
                    format("target %d can never be reached: a classic level counts the empty cells "
                           "of row 0, of which there are %d",
                           m_target, kRowZeroCells));
            else if (m_target <= empty)
                error(
                    m_headerLine,
                    format("target %d is reached at once: row 0 starts with %d empty cell%s of %d",
                           m_target, empty, empty == 1 ? "" : "s", kRowZeroCells));
        }
    }

    // With no pieces the upper bound is not tested, because the caller has already reported that
    // they are missing or malformed. `what` holds the singular and the plural for the message.
    void checkTargetAgainst(int pieces, std::pair<const char*, const char*> what) {
        if (m_target < 1)
            error(m_headerLine, format("target %d is reached at once", m_target));
        else if (pieces > 0 && m_target > pieces)
            error(m_headerLine, format("target %d can never be reached: the level has only %d %s",
                                       m_target, pieces, pieces == 1 ? what.first : what.second));
    }

    void checkBoard() {
        const std::map<Cell, int> board = boardTypes();
        // The facts get the board before any check runs; without a board check they keep the one
        // they came with.
        if (m_facts) m_facts->board = board;
        // A wheel without its centre holds nothing: one message says it all.
        const bool centreless =
            wheel() &&
            std::none_of(board.begin(), board.end(), [](const auto& e) { return e.second == HUB; });
        // The search runs even on a wheel without a centre, since it also fills the hanging cells
        // of the facts; only its messages are held back.
        checkHanging(board, !centreless);
        checkPieces(board);
    }

    std::string m_file;
    // Not owned and possibly null, so each write has to test it first.
    LevelFileFacts* m_facts;
    std::vector<LevelProblem> m_problems;
    // Stays 0 until readHeader runs; problems of the level as a whole are reported on this line.
    int m_headerLine = 0;
    int m_mode = 0, m_shots = 0, m_colours = 1, m_target = 0, m_colOffset = 0, m_rowOffset = 0;
    int m_bubbleposPY = 1;
    std::map<Cell, int> m_cells;  ///< placed cell -> its line
    // In file order, which is also the order of the hanging messages. It holds the same cells as
    // m_cells.
    std::vector<Placed> m_placed;
};

}  // namespace

std::string LevelProblem::text() const {
    return file + ":" + std::to_string(line) + ": " + (error ? "error: " : "warning: ") + message;
}

// The problems come out in the order of the checks, with those about the whole board after those
// about single lines. The stable sort brings them into line order and keeps the order of the
// checks within a line.
std::vector<LevelProblem> LevelChecker::checkLevelText(std::string_view text,
                                                       const std::string& file,
                                                       LevelFileFacts* facts) {
    FileCheck check(file, facts);
    std::vector<LevelProblem> problems = check.run(text);
    std::stable_sort(problems.begin(), problems.end(),
                     [](const LevelProblem& a, const LevelProblem& b) { return a.line < b.line; });
    return problems;
}
