#pragma once
// The trace's board equation (docs/trace.md), counted per cell: the board after a shot
// is the board before it plus the shot's "settled" and "added", less its "popped",
// "cleared" and "dropped", each "moved" pair taking one from its first cell and giving
// one to its second.

#include <map>
#include <utility>

#include <nlohmann/json.hpp>

namespace board_equation {

using json = nlohmann::ordered_json;
using Count = std::map<std::pair<int, int>, int>;

/// Cells of a record's "board", each counted once per entry.
inline Count occupied(const json& board) {
    Count n;
    for (const json& e : board) ++n[{e[0].get<int>(), e[1].get<int>()}];
    return n;
}

inline void add(Count& n, const json& c, int by) {
    n[{c[0].get<int>(), c[1].get<int>()}] += by;
}

/// The board after `shot` as its lists tell it, from the board `before`; cells that
/// come to 0 are left out.
inline Count predicted(const json& before, const json& shot) {
    Count n = occupied(before);
    if (!shot["settled"].is_null()) add(n, shot["settled"], 1);
    for (const json& c : shot["added"]) add(n, c, 1);
    for (const char* list : {"popped", "cleared", "dropped"})
        for (const json& c : shot[list]) add(n, c, -1);
    for (const json& m : shot["moved"]) {
        add(n, m[0], -1);
        add(n, m[1], 1);
    }
    std::erase_if(n, [](const auto& e) { return e.second == 0; });
    return n;
}

}  // namespace board_equation
