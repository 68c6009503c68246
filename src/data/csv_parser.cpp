#include "data/csv_parser.h"

#include <algorithm>

#include "engine/assets/asset_files.h"
#include "engine/core/log.h"

CsvTable CsvReader::parserCsvFile(const char* path) {
    if (!openFile(path)) {
        if (path != nullptr && !ge::AssetFiles::get().exists(path))
            GE_WARN_ONCE(std::string("table:") + path, "table \"%s\" not found; it reads as empty", path);
        return {};
    }
    return buildTable();
}

CsvTable CsvReader::parserCsvText(std::string_view text) {
    splitText(text);
    return buildTable();
}

bool CsvReader::openFile(const char* path) {
    m_data.clear();
    m_maxFieldCount = 0;
    if (path == nullptr) return false;
    std::string bytes;
    if (!ge::AssetFiles::get().read(path, bytes) || bytes.empty()) return false;
    splitText(bytes);
    return true;
}

void CsvReader::splitText(std::string_view text) {
    m_data.clear();
    m_maxFieldCount = 0;
    std::vector<std::string> lines;
    StringSplit(text, lines, '\n');
    m_data.reserve(lines.size());
    for (const std::string& line : lines) {
        std::vector<std::string> fields;
        split(fields, line);
        m_maxFieldCount = std::max(m_maxFieldCount, fields.size());
        m_data.push_back(std::move(fields));
    }
}

void CsvReader::StringSplit(std::string_view text, std::vector<std::string>& lines,
                            char sep) const {
    std::size_t start = text.find_first_not_of(sep);
    while (start != std::string_view::npos) {
        std::size_t end = text.find(sep, start);
        if (end == std::string_view::npos) end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        start = text.find_first_not_of(sep, end);
    }
}

void CsvReader::split(std::vector<std::string>& fields, const std::string& line) const {
    if (line.empty()) return;
    std::size_t p = 0;
    while (true) {
        std::string field;
        std::size_t end;
        if (p < line.size() && line[p] == '"')
            end = advquoted(line, field, p + 1);
        else
            end = advplain(line, field, p);
        fields.push_back(std::move(field));
        // A separator at the very end still opens one more (empty) field.
        if (end >= line.size()) break;
        p = end + m_separator.size();
    }
}

std::size_t CsvReader::advplain(const std::string& line, std::string& field,
                                std::size_t pos) const {
    std::size_t end = line.find(m_separator, pos);
    if (end == std::string::npos) end = line.size();
    field.assign(line, pos, end - pos);
    return end;
}

std::size_t CsvReader::advquoted(const std::string& line, std::string& field,
                                 std::size_t pos) const {
    field.clear();
    for (std::size_t i = pos; i < line.size(); ++i) {
        if (line[i] != '"') {
            field += line[i];
            continue;
        }
        if (i + 1 < line.size() && line[i + 1] == '"') {  // "" is one quote
            field += '"';
            ++i;
            continue;
        }
        // Closing quote: the rest up to the separator is taken as it stands.
        std::size_t end = line.find(m_separator, i + 1);
        if (end == std::string::npos) end = line.size();
        field.append(line, i + 1, end - (i + 1));
        return end;
    }
    return line.size();  // never closed: the field runs to the end of the line
}

std::size_t CsvReader::keptColumns() const {
    if (!m_dropLastColumn) return m_maxFieldCount;
    return m_maxFieldCount > 0 ? m_maxFieldCount - 1 : 0;
}

CsvTable CsvReader::buildTable() const {
    CsvTable table;
    if (m_data.size() < 3) return table;
    const std::size_t k = keptColumns();
    const std::vector<std::string>& names = m_data[1];
    static const std::string kEmpty;
    auto cell = [&](const std::vector<std::string>& line, std::size_t i) -> const std::string& {
        return i < line.size() ? line[i] : kEmpty;
    };
    table.reserve(m_data.size() - 2);
    for (std::size_t l = 2; l < m_data.size(); ++l) {
        CsvRow row;
        row.reserve(k);
        for (std::size_t i = 0; i < k; ++i) row.emplace_back(cell(names, i), cell(m_data[l], i));
        table.push_back(std::move(row));
    }
    return table;
}

CsvParser* CsvParser::getInstance() {
    static CsvParser instance;
    return &instance;
}

LevelCsvParser* LevelCsvParser::getInstance() {
    static LevelCsvParser instance;
    return &instance;
}
