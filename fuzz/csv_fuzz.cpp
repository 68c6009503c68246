// Bytes as a table file, through both readers: every row must be K pairs long and carry
// the names of line 1 and the values of its own line, exactly as the field-by-field split
// (StringSplit and split, which rawLines uses) finds them; nothing may crash.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/csv_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (CsvReader* reader : {static_cast<CsvReader*>(CsvParser::getInstance()),
                              static_cast<CsvReader*>(LevelCsvParser::getInstance())}) {
        const CsvTable table = reader->parserCsvText(text);
        const std::size_t k = reader->keptColumns();
        const auto& lines = reader->rawLines();
        if (!table.empty() && table.size() + 2 != lines.size()) std::abort();
        for (std::size_t r = 0; r < table.size(); ++r) {
            if (table[r].size() != k) std::abort();
            const auto& own = lines[r + 2];
            for (std::size_t i = 0; i < k; ++i) {
                const std::string& name = i < lines[1].size() ? lines[1][i] : std::string();
                if (table[r][i].first != name) std::abort();
                if (table[r][i].second != (i < own.size() ? own[i] : std::string())) std::abort();
            }
        }
        for (const auto& line : lines)
            if (line.size() > reader->widestFieldCount() || line.empty()) std::abort();
    }
    return 0;
}
