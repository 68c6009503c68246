/*
 * Loads the level index from JSON into one shared list and answers which mode a level has.
 * readJson fetches the text and hands it to readJsonText, which appends an id and a mode for each
 * usable entry. Lookups go by position in that list, not by id, and find nothing until the index
 * has been read. Reading again adds to the list instead of replacing it; deleteInstance is what
 * empties it.
 */
#include "data/level_headers.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/assets/asset_files.h"
#include "engine/core/log.h"
#include "engine/rig/json_dom.h"

namespace {

LevelHeaders* g_instance = nullptr;

using ge::json_dom::Element;

// "id" is meant to be an integer; other numbers are truncated into the int range and
// anything that is not a number reads as 0 (the entry still counts for its position).
int idOf(Element id) {
    // The switch on the type is what makes value_unsafe valid in each case. Values are held to the
    // int range: 3.9 gives 3, and 5000000000 gives 2147483647.
    switch (id.type()) {
        case simdjson::dom::element_type::UINT64: {  // above the int64 range
            const auto v = id.get_uint64().value_unsafe();
            return v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                       ? std::numeric_limits<int>::max()
                       : static_cast<int>(v);
        }
        case simdjson::dom::element_type::INT64: {
            const auto v = id.get_int64().value_unsafe();
            if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
            if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
            return static_cast<int>(v);
        }
        case simdjson::dom::element_type::DOUBLE: {
            const double v = id.get_double().value_unsafe();
            // Infinity and NaN give 0; this must come before the cast, which is undefined for
            // them.
            if (!std::isfinite(v)) return 0;
            if (v <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
            if (v >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
            return static_cast<int>(v);
        }
        default:
            return 0;
    }
}

}  // namespace

LevelHeaders* LevelHeaders::instance() {
    if (g_instance == nullptr) g_instance = new LevelHeaders();
    return g_instance;
}

void LevelHeaders::createInstance() {
    instance();
}

// Clearing the pointer lets the next instance() call start over with an empty list. References and
// entries handed out before are dead after this.
void LevelHeaders::deleteInstance() {
    delete g_instance;
    g_instance = nullptr;
}

std::vector<LevelData>& LevelHeaders::getInstance() {
    return instance()->m_list;
}

void LevelHeaders::readJson() {
    std::string text;
    if (!ge::AssetFiles::get().read("levelHeaders.json", text)) {
        GE_WARN_ONCE("table:levelHeaders.json",
                     "level index \"levelHeaders.json\" not found; the map knows no level's mode");
        return;
    }
    if (text.empty()) return;
    readJsonText(text);
}

void LevelHeaders::readJsonText(std::string_view text) {
    if (text.empty()) return;
    ge::json_dom::Document doc;
    ge::json_dom::Object root;
    // get returns an error code, so a true result means the root is not an object.
    if (!doc.parse(text) || doc.root().get_object().get(root)) {
        GE_WARN(
            "level index \"levelHeaders.json\" is not a JSON object; the map knows no level's "
            "mode");
        return;
    }
    Element member;
    ge::json_dom::Array headers;
    if (!ge::json_dom::member(root, "levelHeaders", member) || member.get_array().get(headers))
        return;

    std::vector<LevelData>& list = getInstance();
    // The mode carries over from entry to entry: one without a known "gameData" word takes the
    // mode before it. "wheel", nothing, "save" gives 2, 2, 1.
    int mode = list.empty() ? 0 : list.back().mode;
    for (Element value : headers) {
        ge::json_dom::Object element;
        // A skipped entry takes no place in the list, so the ones after it move up by one.
        if (value.get_object().get(element)) continue;
        Element id, header;
        if (!ge::json_dom::member(element, "id", id) ||
            !ge::json_dom::member(element, "levelHeader", header))
            continue;
        ge::json_dom::Object fields;
        Element game;
        if (!header.get_object().get(fields) && ge::json_dom::member(fields, "gameData", game) &&
            game.is_string()) {
            const std::string_view word = ge::json_dom::text(game);
            if (word == "classic")
                mode = 0;
            else if (word == "wheel")
                mode = 2;
            else if (word == "hit")
                mode = 3;
            else if (word == "save")
                mode = 1;
        }
        list.push_back(LevelData{idOf(id), mode});
    }
}

// Returns null outside the list. The pointer goes stale when more entries are read, since the
// vector may move.
const LevelData* LevelHeaders::getLevelData(int index) {
    const std::vector<LevelData>& list = getInstance();
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

int LevelHeaders::getMode(int index, int fallback) {
    const LevelData* entry = getLevelData(index);
    return entry != nullptr ? entry->mode : fallback;
}
