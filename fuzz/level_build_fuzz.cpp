// Bytes as a level file, built into a level record the way the level screen does it:
// the record must be playable whatever the file says.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "board/algorithm.h"
#include "data/csv_parser.h"
#include "data/level_limits.h"

namespace {
std::array<int, kColourCount> colourCounts(const NormalData& d) {
    std::array<int, kColourCount> counts{};
    for (const BallData& ball : d.balls)
        if (ball.type < kColourCount) {
            if (ball.type < 0) std::abort();  // negative codes never pass as colours
            ++counts[static_cast<std::size_t>(ball.type)];
        }
    return counts;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // First byte: which level number (shuffled or not); second: the random seed.
    const int level = static_cast<int>(data[0]) - 8;
    const long seed = data[1];
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    const CsvTable table = LevelCsvParser::getInstance()->parserCsvText(text);

    srand48(seed);
    NormalData shuffled = Algorithm::GetGameData(table, level);
    srand48(seed);
    const NormalData asWritten = Algorithm::GetGameData(table, 1);

    if (shuffled.colours < 1 || shuffled.colours > kColourCount) std::abort();
    if (shuffled.mode == MODE_WHEEL && shuffled.target != 1) std::abort();
    if (shuffled.balls.size() > (table.empty() ? 0 : table.size() - 1)) std::abort();
    if (shuffled.balls.size() != asWritten.balls.size()) std::abort();
    if (shuffled.shots > level_limits::kMaxShots) std::abort();
    if (shuffled.balls.size() > static_cast<std::size_t>(level_limits::kMaxBubbles)) std::abort();
    for (const BallData& ball : shuffled.balls)
        if (!level_limits::cellWithinLimits(ball.col, ball.row)) std::abort();
    if (colourCounts(shuffled) != colourCounts(asWritten)) std::abort();
    for (std::size_t i = 0; i < shuffled.balls.size(); ++i) {
        const BallData& ball = shuffled.balls[i];
        if (ball.attach == ATTACH_BAT || ball.attach == ATTACH_SEAHORSE) {
            // 60 and 64 become colours of the level.
            if (asWritten.balls[i].type != ball.type && !isColourCode(ball.type)) std::abort();
        }
        if (!isColourCode(ball.type) && ball.type != asWritten.balls[i].type) std::abort();
    }
    (void)Algorithm::bubbleposPYForRowOffset(shuffled.rowOffset);
    std::sort(shuffled.balls.begin(), shuffled.balls.end(), SortByM1);
    for (std::size_t i = 1; i < shuffled.balls.size(); ++i)
        if (shuffled.balls[i].row < shuffled.balls[i - 1].row) std::abort();
    return 0;
}
