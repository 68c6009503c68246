// Level loading: from the rows of a level file to the level record.
//
// File layout (LevelCsvParser keeps every column):
//   line 1  free text
//   line 2  mode, shots, colours, target, star1, star2, star3, colOffset, rowOffset
//           (they reach us as the column names of every row)
//   line 3  free text (captions) -- table row 0
//   line 4+ type, column, row, attachment -- table rows 1 and on

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "board/algorithm.h"
#include "data/level_limits.h"
#include "data/number_text.h"
#include "engine/core/log.h"
#include "progress/data_manager.h"

namespace {

int cellInt(const CsvRow& row, std::size_t i, bool name) {
    if (i >= row.size()) return 0;
    return parseLeadingInt(name ? row[i].first : row[i].second);
}

int randomColour(int colours) {
    return static_cast<int>(lrand48() % colours);
}

}  // namespace

bool Algorithm::isUnshuffledLevel(int level) {
    return level <= 0 || level == 1 || level == 2 || level == 11 || level == 20 || level == 34;
}

int Algorithm::bubbleposPYForRowOffset(int rowOffset) {
    return rowOffset % 2 != 0 ? 0 : 1;
}

NormalData Algorithm::GetGameData(const CsvTable& table, int level) {
    NormalData data;
    if (table.empty()) return data;  // missing or too short file: defaults, no bubbles

    const CsvRow& head = table.front();
    data.mode = cellInt(head, 0, true);
    data.shots = cellInt(head, 1, true);
    data.colours = cellInt(head, 2, true);
    data.target = cellInt(head, 3, true);
    data.star1 = cellInt(head, 4, true);
    data.star2 = cellInt(head, 5, true);
    data.star3 = cellInt(head, 6, true);
    data.colOffset = cellInt(head, 7, true);
    data.rowOffset = cellInt(head, 8, true);
    // Colour draws are lrand48() % colours and colour codes end at 4.
    if (data.colours < 1) data.colours = 1;
    if (data.colours > kColourCount) data.colours = kColourCount;
    if (data.shots > level_limits::kMaxShots) {
        ge::log("level %d: %d shots asked for; the launcher takes at most %d", level, data.shots,
                level_limits::kMaxShots);
        data.shots = level_limits::kMaxShots;
    }

    std::size_t lines = table.size() - 1;
    if (lines > static_cast<std::size_t>(level_limits::kMaxBubbles)) {
        ge::log("level %d: %zu bubble lines; only the first %d are read", level, lines,
                level_limits::kMaxBubbles);
        lines = static_cast<std::size_t>(level_limits::kMaxBubbles);
    }
    std::vector<int> colourList;
    data.balls.reserve(lines);
    int outside = 0;
    for (std::size_t r = 1; r <= lines; ++r) {
        const CsvRow& line = table[r];
        int type = cellInt(line, 0, false);
        int col = cellInt(line, 1, false);
        int row = cellInt(line, 2, false);
        int attach = cellInt(line, 3, false);
        if (data.colOffset > 0) {
            col = saturatingSub(col, data.colOffset);
            row = saturatingSub(row, data.rowOffset);
        }
        // Far outside the board the neighbour and scroll arithmetic would overflow.
        if (!level_limits::cellWithinLimits(col, row)) {
            ++outside;
            continue;
        }
        if (type < 0) type = NONE;
        if (type == RANDOM_BAT) {
            type = randomColour(data.colours);
            attach = ATTACH_BAT;
        } else if (type == RANDOM_SHIFTER) {
            type = randomColour(data.colours);
            attach = ATTACH_SEAHORSE;
        }
        if (type < kColourCount) colourList.push_back(type);
        data.balls.emplace_back(type, attach, col, row);
    }

    if (outside > 0)
        ge::log("level %d: bubbles outside columns and rows -%d..%d are left out (%d)", level,
                level_limits::kMaxCell, level_limits::kMaxCell, outside);

    if (!isUnshuffledLevel(level)) {
        for (std::size_t i = 1; i < colourList.size(); ++i) {
            const std::size_t j = static_cast<std::size_t>(lrand48()) % (i + 1);
            std::swap(colourList[i], colourList[j]);
        }
        std::size_t next = 0;
        for (BallData& ball : data.balls)
            if (ball.type < kColourCount) ball.type = colourList[next++];
    }

    if (data.mode == MODE_WHEEL) data.target = 1;
    return data;
}

NormalData Algorithm::GetGameData(int level) {
    DataManager* dm = DataManager::getInstance();
    NormalData data = GetGameData(dm->getm_propslist(), level);
    dm->setbubbleposPY(bubbleposPYForRowOffset(data.rowOffset));
    dm->m_colorNum = data.colours;
    dm->m_mode = data.mode;
    return data;
}
