#include "data/level_headers.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/asset_files.h"
#include "engine/core/log.h"

namespace {

LevelHeaders* g_instance = nullptr;

// "id" is meant to be an integer; other numbers are truncated into the int range and
// anything that is not a number reads as 0 (the entry still counts for its position).
int idOf(const nlohmann::json& id) {
    if (id.is_number_unsigned()) {
        const auto v = id.get<std::uint64_t>();
        return v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                   ? std::numeric_limits<int>::max()
                   : static_cast<int>(v);
    }
    if (id.is_number_integer()) {  // signed (unsigned is handled above)
        const auto v = id.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
        if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        return static_cast<int>(v);
    }
    if (id.is_number_float()) {
        const double v = id.get<double>();
        if (!std::isfinite(v)) return 0;
        if (v <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
        if (v >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        return static_cast<int>(v);
    }
    return 0;
}

}  // namespace

LevelHeaders* LevelHeaders::instance() {
    if (g_instance == nullptr) g_instance = new LevelHeaders();
    return g_instance;
}

void LevelHeaders::createInstance() {
    instance();
}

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
        GE_WARN_ONCE("table:levelHeaders.json", "level index \"levelHeaders.json\" not found; the map knows no level's mode");
        return;
    }
    if (text.empty()) return;
    readJsonText(text);
}

void LevelHeaders::readJsonText(std::string_view text) {
    if (text.empty()) return;
    // No exceptions: a parse failure gives a "discarded" value.
    const nlohmann::json root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        GE_WARN("level index \"levelHeaders.json\" is not a JSON object; the map knows no level's mode");
        return;
    }
    const auto headers = root.find("levelHeaders");
    if (headers == root.end() || !headers->is_array()) return;

    std::vector<LevelData>& list = getInstance();
    int mode = list.empty() ? 0 : list.back().mode;
    for (const nlohmann::json& element : *headers) {
        if (!element.is_object()) continue;
        const auto id = element.find("id");
        const auto header = element.find("levelHeader");
        if (id == element.end() || header == element.end()) continue;
        if (header->is_object()) {
            const auto game = header->find("gameData");
            if (game != header->end() && game->is_string()) {
                const std::string& word = game->get_ref<const std::string&>();
                if (word == "classic")
                    mode = 0;
                else if (word == "wheel")
                    mode = 2;
                else if (word == "hit")
                    mode = 3;
                else if (word == "save")
                    mode = 1;
            }
        }
        list.push_back(LevelData{idOf(*id), mode});
    }
}

const LevelData* LevelHeaders::getLevelData(int index) {
    const std::vector<LevelData>& list = getInstance();
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

int LevelHeaders::getMode(int index, int fallback) {
    const LevelData* entry = getLevelData(index);
    return entry != nullptr ? entry->mode : fallback;
}
