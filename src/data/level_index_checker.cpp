// The level checker, the level index and the folder: "levelHeaders.json" read as the
// game reads it (LevelHeaders::readJsonText) and held against the level files, and the
// walk over a folder of level files.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "board/ball_data.h"
#include "data/level_checker.h"

namespace {

/// Level buttons on the map; a level file beyond them is never played from the map.
constexpr int kMapLevels = 300;

// The position in this array is the mode number (classic 0, save 1, wheel 2, hit 3), because
// modeWord indexes it directly. checkIndexText also searches it as the list of accepted words, so
// a mode added here has to be known to modeOf as well.
const char* const kModeWords[] = {"classic", "save", "wheel", "hit"};

// The range test guards the array access: a number outside the table, such as 7, prints as "mode
// 7".
std::string modeWord(int mode) {
    return mode >= MODE_CLASSIC && mode <= MODE_HIT ? kModeWords[mode]
                                                    : "mode " + std::to_string(mode);
}

std::string format_entry(int place, const std::string& rest) {
    return "entry " + std::to_string(place) + " " + rest;
}

// One element read as LevelHeaders::readJsonText reads it: "gameData" compared with
// "classic", "wheel", "hit" and "save" in that order, anything else keeping the mode of
// the entry before; "id" truncated into the int range, 0 when it is not a number.
int modeOf(const nlohmann::json& header, int carried) {
    // Each exit that finds no known word hands back `carried`, so entries without "gameData" that
    // follow a "wheel" entry all come out as wheel.
    if (!header.is_object()) return carried;
    const auto game = header.find("gameData");
    if (game == header.end() || !game->is_string()) return carried;
    const std::string& word = game->get_ref<const std::string&>();
    if (word == "classic") return MODE_CLASSIC;
    if (word == "wheel") return MODE_WHEEL;
    if (word == "hit") return MODE_HIT;
    if (word == "save") return MODE_SAVE;
    return carried;
}

int idOf(const nlohmann::json& id) {
    constexpr double kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    if (!id.is_number()) return 0;
    const double v = id.get<double>();
    // std::clamp would let a NaN through, and casting that to int is undefined, so non-finite
    // values leave here as 0.
    if (!std::isfinite(v)) return 0;
    // Clamping before the cast keeps the cast defined: 3e9 gives 2147483647, and 2.9 is cut to 2.
    return static_cast<int>(std::clamp(v, kMin, kMax));
}

/// 1-based line of the byte at `offset`.
int lineAt(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(std::count(
                   text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

/// Where each element of the root's "levelHeaders" array starts, for the line numbers
/// of the messages (the JSON reader keeps no positions). The text is valid JSON by the
/// time this runs; when the root names "levelHeaders" twice the last one counts, as it
/// does for the reader.
std::vector<std::size_t> elementOffsets(std::string_view t) {
    std::vector<std::size_t> offsets;
    // The open brackets. Depth 1 is inside the root object and depth 2 directly inside the target
    // array, so commas and brackets that are deeper belong to an element and are passed over.
    std::vector<char> stack;
    std::string lastKey;
    bool inTarget = false;
    bool expectElement = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        // The first character after the array's '[' or one of its commas starts an element. This
        // must run before the bracket branches, since they would push an element's own '{' and the
        // depth would no longer be 2. The test for ']' keeps an empty array from recording a
        // start. For {"levelHeaders":[{"id":1},7]} the offsets are 17 and 26.
        if (inTarget && stack.size() == 2 && expectElement && c != ']') {
            offsets.push_back(i);
            expectElement = false;
        }
        if (c == '"') {
            // Strings are consumed whole, so that brackets and commas inside them never touch the
            // stack.
            std::size_t j = i + 1;
            std::string s;
            for (; j < t.size() && t[j] != '"'; ++j) {
                // Steps over the backslash, so that an escaped quote does not end the string.
                if (t[j] == '\\' && j + 1 < t.size()) ++j;
                s += t[j];
            }
            // At depth 1 this also stores string values, but a '[' at that depth directly follows
            // its own key, so lastKey holds the key whenever it is compared.
            if (stack.size() == 1) lastKey = s;
            // Leaves `i` on the closing quote; the loop's increment then moves past it.
            i = j;
        } else if (c == '{' || c == '[') {
            if (c == '[' && stack.size() == 1 && lastKey == "levelHeaders") {
                inTarget = true;
                expectElement = true;
                offsets.clear();
            }
            stack.push_back(c);
        } else if (c == '}' || c == ']') {
            if (!stack.empty()) stack.pop_back();
            // Tested after the pop: being back at depth 1 means that the bracket just closed was
            // the target array's own.
            if (inTarget && stack.size() == 1) inTarget = false;
        } else if (c == ',' && inTarget && stack.size() == 2) {
            expectElement = true;
        }
    }
    return offsets;
}

/// Takes the parse error's position from the reader without exceptions.
struct ErrorSax : nlohmann::json_sax<nlohmann::json> {
    // The value events return true only to let the reader go on; parse_error alone keeps anything.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        failed = true;
        where = position;
        // The text is copied because the exception object belongs to the reader and is only lent
        // for this call.
        what = ex.what();
        return false;
    }
    bool failed = false;
    std::size_t where = 0;
    std::string what;
};

}  // namespace

// Works in three passes: the syntax, the entries in order, then the entries against `levels`. A
// failure of syntax or root shape ends the check with that single problem. `levels[k]` describes
// level k + 1 and is null when there is no file; `levelFiles` is read with the same index, so it
// must be as long as `levels`.
std::vector<LevelProblem> LevelChecker::checkIndexText(
    std::string_view text, const std::string& file,
    const std::vector<const LevelFileFacts*>& levels, const std::vector<std::string>& levelFiles) {
    std::vector<LevelProblem> out;
    auto error = [&](int line, std::string message) {
        out.push_back({file, line, true, std::move(message)});
    };

    ErrorSax sax;
    nlohmann::json::sax_parse(text.begin(), text.end(), &sax, nlohmann::json::input_format_t::json,
                              false);
    if (sax.failed) {
        // The reader's message names the byte; the line is what an editor shows.
        std::string what = sax.what;
        // The reader puts its exception name in square brackets before the message; only the part
        // after them is kept.
        if (auto at = what.find("] "); at != std::string::npos) what = what.substr(at + 2);
        // The reader counts bytes from 1, so one is taken off to get an offset; a position of 0
        // stays 0.
        error(lineAt(text, sax.where > 0 ? sax.where - 1 : 0),
              "not valid JSON (" + what + "): the map knows no level's mode");
        return out;
    }
    // With exceptions off, a failed parse gives a discarded value, which is not an object and so
    // ends in the next check.
    const nlohmann::json root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    // The order matters: operator[] on a const object needs the key to exist, so contains() has to
    // be asked first.
    if (!root.is_object() || !root.contains("levelHeaders") || !root["levelHeaders"].is_array()) {
        error(1, "no \"levelHeaders\" array in the root object: the map knows no level's mode");
        return out;
    }
    const nlohmann::json& list = root["levelHeaders"];
    // Runs parallel to `list`, skipped elements included, so it is indexed by `i` and not by
    // `place`.
    const std::vector<std::size_t> offsets = elementOffsets(text);

    // The entries as the game keeps them: the skipped ones take no place.
    struct Entry {
        int line;
        int id;
        // The mode after carrying over, which is the one to compare with the level file.
        int mode;
    };
    std::vector<Entry> entries;
    // Lives outside the loop because it carries from entry to entry; classic is what a first entry
    // without a mode gets.
    int mode = MODE_CLASSIC;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& e = list[i];
        const int line = i < offsets.size() ? lineAt(text, offsets[i]) : 1;
        // Counted from the entries kept so far, not from `i`. If the second of three elements is
        // skipped, the third gets place 2, and its id 3 is then reported as well.
        const int place = static_cast<int>(entries.size()) + 1;
        if (!e.is_object() || !e.contains("id") || !e.contains("levelHeader")) {
            error(line,
                  "an entry without both \"id\" and \"levelHeader\" is skipped: every later level "
                  "moves up one "
                  "place");
            // `mode` is left alone, so the next entry inherits from the last one that was kept.
            continue;
        }
        const int id = idOf(e["id"]);
        // Updated before the messages are built. When the entry has no usable word, `mode` still
        // holds the previous entry's value, which is what those messages name.
        mode = modeOf(e["levelHeader"], mode);
        const nlohmann::json& header = e["levelHeader"];
        const auto game = header.is_object() ? header.find("gameData") : header.end();
        if (!header.is_object() || game == header.end())
            error(line, format_entry(
                            place, "has no \"gameData\": it takes the mode of the entry before (" +
                                       modeWord(mode) + ")"));
        else if (!game->is_string() || std::find(std::begin(kModeWords), std::end(kModeWords),
                                                 game->get<std::string>()) == std::end(kModeWords))
            error(line,
                  format_entry(
                      place,
                      "\"gameData\" " + game->dump() +
                          " is not a mode (classic, save, wheel, hit): it takes the mode of the "
                          "entry before (" +
                          modeWord(mode) + ")"));
        // Places start at 1, so an id that is not a number, read as 0, is reported here too.
        if (id != place)
            error(line,
                  format_entry(place,
                               "has id " + std::to_string(id) +
                                   ": the map counts entries by their place, so this is level " +
                                   std::to_string(place)));
        entries.push_back({line, id, mode});
    }

    // The index against the files.
    const std::size_t n = std::max(entries.size(), levels.size());
    // Runs to the longer of the two lists, so that entries without a file and files without an
    // entry both come up. A level with neither passes silently.
    for (std::size_t k = 0; k < n; ++k) {
        const int level = static_cast<int>(k) + 1;
        const LevelFileFacts* facts = k < levels.size() ? levels[k] : nullptr;
        if (k < entries.size()) {
            const Entry& e = entries[k];
            if (facts == nullptr) {
                char name[40];
                // The padding is a minimum width: 7 gives Level_007.csv and 1234 gives
                // Level_1234.csv.
                std::snprintf(name, sizeof name, "Level_%03d.csv", level);
                error(e.line, "level " + std::to_string(level) + " has no level file " + name +
                                  ": it plays as an empty level");
            } else if (facts->mode != e.mode) {
                error(e.line, "level " + std::to_string(level) + ": the index says " +
                                  modeWord(e.mode) + ", its level file says " +
                                  modeWord(facts->mode));
            }
        } else if (facts != nullptr) {
            // There is no index line to point at, so this problem is placed at the header line of
            // the level file.
            out.push_back({levelFiles[k], facts->headerLine, true,
                           "level " + std::to_string(level) +
                               " has no entry in the level index: the map knows no "
                               "mode for it"});
        }
    }
    // The index's own lines in order; the files' problems after them.
    std::stable_sort(out.begin(), out.end(), [&file](const LevelProblem& a, const LevelProblem& b) {
        // Two problems that both lie outside the index compare as equal, and the stable sort then
        // keeps them in level order. On one index line the entry's own problems stay ahead of
        // those from the comparison with the files.
        if ((a.file == file) != (b.file == file)) return a.file == file;
        return a.file == file && a.line < b.line;
    });
    return out;
}

int LevelChecker::FolderReport::errors() const {
    return static_cast<int>(std::count_if(problems.begin(), problems.end(),
                                          [](const LevelProblem& p) { return p.error; }));
}

int LevelChecker::FolderReport::warnings() const {
    return static_cast<int>(problems.size()) - errors();
}

// Sorts the names into `files` and `strays`, checks each readable file and keeps its facts,
// reports the strays, and last hands the facts to checkIndexText. When no index is found, that
// last step is left out without a problem being added.
LevelChecker::FolderReport LevelChecker::checkFolder(const std::string& dir) {
    namespace fs = std::filesystem;
    FolderReport report;
    const fs::path root(dir);

    auto readAll = [](const fs::path& p, std::string& bytes) {
        std::ifstream in(p, std::ios::binary);
        if (!in) return false;
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
    };

    // Level files by number; names the game would not build are checked but never read.
    std::map<int, std::string> files;
    // A list and not a map, because several names can stand for one number: Level_7.csv and
    // Level_07.csv are both 7.
    std::vector<std::pair<int, std::string>> strays;
    std::error_code ec;
    // A folder that cannot be opened sets `ec` and gives an end iterator, so the loop has nothing
    // to visit.
    for (const fs::directory_entry& entry : fs::directory_iterator(root, ec)) {
        const std::string name = entry.path().filename().string();
        // 11 is the 6 characters of "Level_", the 4 of ".csv" and at least one digit. The size is
        // tested first so that the substr calls stay in range.
        if (name.size() < 11 || name.rfind("Level_", 0) != 0 ||
            name.substr(name.size() - 4) != ".csv")
            continue;
        const std::string digits = name.substr(6, name.size() - 10);
        // Six digits at most keep std::stoi inside the int range.
        if (digits.empty() || digits.size() > 6 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const int number = std::stoi(digits);
        char expected[40];
        // Building the name back from the number shows whether it is the expected spelling:
        // Level_007.csv comes back the same, while Level_7.csv does not and becomes a stray.
        std::snprintf(expected, sizeof expected, "Level_%03d.csv", number);
        if (name == expected)
            files[number] = (root / name).string();
        else
            strays.emplace_back(number, (root / name).string());
    }

    // byLevel holds pointers into this map, so it has to stay alive and unchanged until
    // checkIndexText has returned.
    std::map<int, LevelFileFacts> facts;
    for (const auto& [number, path] : files) {
        std::string bytes;
        if (!readAll(path, bytes)) {
            report.problems.push_back({path, 1, true, "cannot be read"});
            continue;
        }
        ++report.levelFiles;
        LevelFileFacts f;
        for (LevelProblem& p : checkLevelText(bytes, path, &f))
            report.problems.push_back(std::move(p));
        facts[number] = f;
        // Such a file is still checked in full and gets only a warning; it is kept out of the
        // comparison with the index below.
        if (number < 1 || number > kMapLevels)
            report.problems.push_back({path, 1, false,
                                       "level " + std::to_string(number) +
                                           " is not on the map (levels 1 to " +
                                           std::to_string(kMapLevels) + ")"});
    }
    for (const auto& [number, path] : strays) {
        char expected[40];
        std::snprintf(expected, sizeof expected, "Level_%03d.csv", number);
        report.problems.push_back({path, 1, true,
                                   "the game reads level " + std::to_string(number) + " from " +
                                       expected + ": this file is never read"});
    }

    // The index beside the files, or in the folder above (the pack keeps it there).
    for (const fs::path& candidate :
         {root / "levelHeaders.json", root.parent_path() / "levelHeaders.json"}) {
        // The first candidate that exists ends the search, even when it cannot be read, so an
        // index beside the files hides one in the folder above.
        if (!fs::is_regular_file(candidate, ec)) continue;
        std::string bytes;
        if (!readAll(candidate, bytes)) {
            report.problems.push_back({candidate.string(), 1, true, "cannot be read"});
            break;
        }
        report.index = candidate.string();
        // The map is ordered, so its last key is the highest level. Files 1, 2 and 5 give five
        // slots with null at levels 3 and 4; files 1 and 400 give 300 slots.
        const int last = facts.empty() ? 0 : std::max(0, facts.rbegin()->first);
        std::vector<const LevelFileFacts*> byLevel(
            static_cast<std::size_t>(std::min(last, kMapLevels)), nullptr);
        std::vector<std::string> names(byLevel.size());
        for (const auto& [number, f] : facts)
            if (number >= 1 && number <= static_cast<int>(byLevel.size())) {
                byLevel[static_cast<std::size_t>(number - 1)] = &f;
                // Every key of `facts` came from `files`, so this lookup never inserts an empty
                // path.
                names[static_cast<std::size_t>(number - 1)] = files[number];
            }
        for (LevelProblem& p : checkIndexText(bytes, report.index, byLevel, names))
            report.problems.push_back(std::move(p));
        break;
    }
    return report;
}
