// Reading and building level files: the level-start path (file -> rows -> record).
//
// Uses the asset pack's "LevelData/Level_NNN.csv" when it has them, else the shared
// test boards beside the project.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "board/algorithm.h"
#include "data/csv_parser.h"
#include "engine/assets/asset_files.h"

namespace {

// Times the stages of loading a level separately and together, over one shared list of files. The
// list is found once and kept, so the benchmarks here work on the same levels in the same order.
// One reads raw bytes as a baseline, one goes from file to finished record, and two prepare their
// input before the loop to time the parse or the build alone. Each gives up with an error when the
// list is empty.
std::vector<std::string> levelFiles() {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    const std::string roots[] = {
        std::string(HEXBREW_ASSET_DIR) + "/LevelData",
        std::string(HEXBREW_GENERATED_ASSET_DIR) + "/LevelData",
        std::string(HEXBREW_ASSET_DIR) + "/../../shared/testdata/frozen-bubble",
    };
    for (const std::string& root : roots) {
        for (int level = 1; level <= 300; ++level) {
            // Long enough for the longest name made here: "/Level_300.csv" is 14 characters and
            // the closing zero.
            char name[32];
            std::snprintf(name, sizeof name, "/Level_%03d.csv", level);
            const std::string path = root + name;
            // Gaps in the numbering are skipped, so a folder with only some of the levels still
            // serves.
            if (fs::exists(path)) files.push_back(fs::canonical(path).string());
        }
        // The first folder that holds a level wins; folders are not mixed, so a level number
        // cannot appear twice.
        if (!files.empty()) break;
    }
    return files;
}

const std::vector<std::string>& files() {
    // Built on the first call only, which keeps the 300 look-ups per folder out of the timed
    // loops: each benchmark calls files() before its loop starts.
    static const std::vector<std::string> all = levelFiles();
    return all;
}

// The floor the reader is measured against: the same files read into memory and every
// byte looked at once, as any reader must.
void BM_RawReadAllLevels(benchmark::State& state) {
    if (files().empty()) {
        state.SkipWithError("no level files found");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        unsigned sum = 0;
        for (const std::string& path : files()) {
            std::string text;
            ge::AssetFiles::readPath(path, text);
            for (char c : text) sum += static_cast<unsigned char>(c);
            bytes += text.size();
        }
        // Without a use of the sum the compiler could drop the loop over the bytes.
        benchmark::DoNotOptimize(sum);
    }
    // The bytes are summed over all iterations, and kAvgIterations divides them back to the size
    // of one pass.
    state.counters["bytes/iter"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RawReadAllLevels)->Unit(benchmark::kMillisecond);

// Every level: read, split, build (shuffled).
void BM_ReadAndBuildAllLevels(benchmark::State& state) {
    if (files().empty()) {
        state.SkipWithError("no level files found");
        return;
    }
    // Seeded once, not per iteration: the random sequence starts the same in each run of the
    // benchmark but moves on from one pass to the next.
    srand48(1);
    std::size_t bubbles = 0;
    for (auto _ : state) {
        for (const std::string& path : files()) {
            const CsvTable table = LevelCsvParser::getInstance()->parserCsvFile(path.c_str());
            const NormalData data = Algorithm::GetGameData(table, 3);
            bubbles += data.balls.size();
            benchmark::DoNotOptimize(data.balls.data());
        }
    }
    state.counters["levels"] = static_cast<double>(files().size());
    state.counters["bubbles/iter"] =
        benchmark::Counter(static_cast<double>(bubbles), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ReadAndBuildAllLevels)->Unit(benchmark::kMillisecond);

// The parse alone, from text already in memory.
void BM_ParseLevelText(benchmark::State& state) {
    if (files().empty()) {
        state.SkipWithError("no level files found");
        return;
    }
    // Holding the texts in memory keeps disk reads out of the measured time.
    std::vector<std::string> texts;
    for (const std::string& path : files()) {
        std::string text;
        ge::AssetFiles::readPath(path, text);
        texts.push_back(std::move(text));
    }
    for (auto _ : state)
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(LevelCsvParser::getInstance()->parserCsvText(text));
}
BENCHMARK(BM_ParseLevelText)->Unit(benchmark::kMillisecond);

// The build alone, from tables already parsed.
void BM_BuildLevelRecords(benchmark::State& state) {
    if (files().empty()) {
        state.SkipWithError("no level files found");
        return;
    }
    // Parsed once up front; the loop only reads these tables, so each pass builds from the same
    // rows.
    std::vector<CsvTable> tables;
    for (const std::string& path : files())
        tables.push_back(LevelCsvParser::getInstance()->parserCsvFile(path.c_str()));
    srand48(1);
    for (auto _ : state)
        for (const CsvTable& table : tables)
            benchmark::DoNotOptimize(Algorithm::GetGameData(table, 3));
}
BENCHMARK(BM_BuildLevelRecords)->Unit(benchmark::kMillisecond);

}  // namespace
