#pragma once
// The level checker: reads level files and the level index the way the game reads them
// and reports everything that would not play as written, each problem with its file and
// line ("FILE:LINE: error: message"). Used by `hexbrew --check-levels DIR`.
//
// An error is something the game does differently from what the file says, or a level
// that cannot be played as meant: an unknown code, a cell the game leaves out or places
// off the grid, a bubble hanging from nothing at the start, a mode without its pieces, a
// target reached at once or never, stars out of order, an index that disagrees with the
// files. A warning is legal but likely unintended (Windows line ends, a level number the
// map never shows).
//
// The rules are the game's own: the CSV splitting of LevelCsvParser, the leading-digits
// numbers of number_text.h, the offsets, the row shift, the neighbour lists and the hang
// search of the board, the boss and cage grouping of the modes, the limits of
// level_limits.h. Line numbers are those an editor shows (empty lines count, although
// the game skips them).

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct LevelProblem {
    std::string file;   ///< the path as the checker was given it
    int line = 0;       ///< 1-based line of the file (0: the file as a whole)
    bool error = true;  ///< false: a warning
    std::string message;

    /// "FILE:LINE: error: message" (or "warning:").
    std::string text() const;
};

/// What the checker learnt of one level file: for the checks against the index, and for
/// holding the checker's model of the board against the game's.
struct LevelFileFacts {
    using Cell = std::pair<int, int>;
    int mode = 0;        ///< as written (it may be out of range)
    int headerLine = 0;  ///< line of the nine level numbers (0 when the file has none)
    /// The board the file makes: every bubble the game places, by cell (after the
    /// offsets), with its type as written (53 as 50 on boss levels), the ceiling left out.
    std::map<Cell, int> board;
    /// The cells of `board` that hang from nothing at the start.
    std::set<Cell> hanging;
};

class LevelChecker {
  public:
    /// Checks the text of one level file; `file` names it in the problems. `facts` (may be
    /// null) receives what the index checks need.
    static std::vector<LevelProblem> checkLevelText(std::string_view text, const std::string& file,
                                                    LevelFileFacts* facts = nullptr);

    /// Checks the level index text against the level files found (`files[n]` for level
    /// n + 1, null where there is no file). `file` names the index in the problems.
    static std::vector<LevelProblem> checkIndexText(
        std::string_view text, const std::string& file,
        const std::vector<const LevelFileFacts*>& levels,
        const std::vector<std::string>& levelFiles);

    struct FolderReport {
        std::vector<LevelProblem> problems;
        int levelFiles = 0;
        std::string index;  ///< the index checked, or "" when none was found
        int errors() const;
        int warnings() const;
    };
    /// Checks every "Level_NNN.csv" of `dir` and, when there is one in `dir` or its
    /// parent, "levelHeaders.json" against them. Problems come file by file in level
    /// order, each file's in line order, the index last.
    static FolderReport checkFolder(const std::string& dir);
};
