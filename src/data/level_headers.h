#pragma once
// The level index "levelHeaders.json": the game mode of every level button of the map.
//
//   { "levelHeaders": [ { "id": 1, "levelHeader": { "gameData": "classic" } }, ... ] }
//
// Entries are looked up by position (entry i is level button i); "id" is kept but never
// used for the lookup. An element without both "id" and "levelHeader" is skipped, which
// moves every later level up one place. "gameData" names the mode ("classic" 0, "save" 1,
// "wheel" 2, "hit" 3); an entry without it, or with another word, takes the mode of the
// entry before it, and classic when it is the first.

#include <string_view>
#include <vector>

#include "board/ball_data.h"

class LevelHeaders {
  public:
    /// Creates the singleton when there is none (application start).
    static void createInstance();
    /// Destroys the singleton (application end).
    static void deleteInstance();
    /// The singleton's list, created empty on first use.
    static std::vector<LevelData>& getInstance();

    /// Reads "levelHeaders.json" through the asset search paths and appends its entries.
    /// A missing, empty or malformed file leaves the list as it was. Called once at start;
    /// a second call would append the entries again.
    static void readJson();
    /// The same from the file's text.
    static void readJsonText(std::string_view text);

    /// Entry at `index` (level button index), or null when there is none.
    static const LevelData* getLevelData(int index);
    /// Mode of the entry at `index`, or `fallback` when there is none.
    static int getMode(int index, int fallback = 0);

  private:
    LevelHeaders() = default;
    static LevelHeaders* instance();

    std::vector<LevelData> m_list;
};
