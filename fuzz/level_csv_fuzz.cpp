// Bytes as a level file through the level reader, split line by line and field by field
// with the reader's own steps: the pieces must agree with the whole.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "data/csv_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LevelCsvParser& reader = *LevelCsvParser::getInstance();
    const CsvTable table = reader.parserCsvText(text);

    std::vector<std::string> lines;
    reader.StringSplit(text, lines, '\n');
    for (const std::string& line : lines) {
        if (line.empty() || line.find('\n') != std::string::npos) std::abort();
        std::vector<std::string> fields;
        reader.split(fields, line);
        if (fields.empty()) std::abort();
        // A line without quotes splits exactly at its commas.
        if (line.find('"') == std::string::npos) {
            std::size_t commas = 0;
            for (char c : line) commas += c == ',';
            if (fields.size() != commas + 1) std::abort();
        }
    }
    if (lines.size() >= 3 && table.size() != lines.size() - 2) std::abort();
    if (lines.size() < 3 && !table.empty()) std::abort();
    for (const CsvRow& row : table)
        if (row.size() != reader.widestFieldCount()) std::abort();
    return 0;
}
