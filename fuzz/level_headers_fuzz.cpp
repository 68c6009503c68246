// Bytes as "levelHeaders.json": reading never crashes, only appends, and every entry
// carries one of the four modes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/level_headers.h"

// Reads the same text twice into one shared list, deleted first and last so that no entries carry
// over between inputs, then checks the list.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LevelHeaders::deleteInstance();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LevelHeaders::readJsonText(text);
    const std::size_t first = LevelHeaders::getInstance().size();
    LevelHeaders::readJsonText(text);
    // Three entries after one read must be six here; merging duplicates would abort.
    if (LevelHeaders::getInstance().size() != 2 * first) std::abort();
    for (const LevelData& entry : LevelHeaders::getInstance())
        if (entry.mode < 0 || entry.mode > 3) std::abort();
    const int count = static_cast<int>(LevelHeaders::getInstance().size());
    // With an empty list count is 0, so even index 0 must give null.
    if (LevelHeaders::getLevelData(count) != nullptr) std::abort();
    if (count > 0 && LevelHeaders::getLevelData(count - 1) == nullptr) std::abort();
    LevelHeaders::deleteInstance();
    return 0;
}
