/*
 * Turns comma-separated text into rows of name and value pairs in two stages. A scan first records
 * every line as a run of views in one flat field list, then the table builder copies those views
 * into strings. The views point into the stored text, so each change of that text must be followed
 * by a new scan before anything is built. A separate route splits the same text into plain strings
 * when the raw lines are asked for, and its quoting and splitting rules have to stay in step with
 * the scan.
 */
#include "data/csv_parser.h"

#include <algorithm>
#include <tuple>

#include "engine/assets/asset_files.h"
#include "engine/core/log.h"

CsvTable CsvReader::parserCsvFile(const char* path) {
    if (!openFile(path)) {
        // An existing file that is empty also fails to open, but only a path that does not exist
        // is reported.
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
    // Scanning the emptied text drops the old views before the buffer is refilled, and leaves the
    // reader empty if the path is null or the read fails.
    m_text.clear();
    scanText();
    if (path == nullptr) return false;
    if (!ge::AssetFiles::get().read(path, m_text) || m_text.empty()) {
        m_text.clear();
        return false;
    }
    scanText();
    return true;
}

void CsvReader::splitText(std::string_view text) {
    // The text is copied, so the caller's buffer need not outlive this call.
    m_text.assign(text);
    scanText();
}

void CsvReader::scanText() {
    m_fields.clear();
    m_lines.clear();
    m_unquoted.clear();
    m_maxFieldCount = 0;
    m_data.clear();
    // The raw lines cached from the previous text are stale from here on, so the next request has
    // to split again.
    m_dataReady = false;
    const std::string_view all(m_text);
    // Lines as StringSplit makes them: split at '\n', runs of '\n' make no empty line.
    std::size_t start = all.find_first_not_of('\n');
    // For "a", two line feeds and "b", the first line ends at 1 and the next starts at 3, so the
    // blank line leaves no entry.
    while (start != std::string_view::npos) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        scanLine(all.substr(start, end - start));
        start = all.find_first_not_of('\n', end);
    }
}

// The fields of one (non-empty) line, as split() finds them.
void CsvReader::scanLine(std::string_view line) {
    Line l;
    l.first = m_fields.size();
    // Only the first character is used here, while split() searches for the whole separator; the
    // two agree as long as it is one character long.
    const char sep = m_separator[0];
    std::size_t p = 0;
    while (true) {
        std::size_t end;
        if (p < line.size() && line[p] == '"') {
            // Quoted: "" is one quote; the closing quote's tail up to the separator stays.
            std::string& field = m_unquoted.emplace_back();
            // This end stands when no closing quote is found, so the field then takes the rest of
            // the line.
            end = line.size();
            for (std::size_t i = p + 1; i < line.size(); ++i) {
                if (line[i] != '"') {
                    field += line[i];
                } else if (i + 1 < line.size() && line[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    end = line.find(sep, i + 1);
                    if (end == std::string_view::npos) end = line.size();
                    field.append(line.substr(i + 1, end - (i + 1)));
                    break;
                }
            }
            // The view is taken only once the field is complete, because appending could move its
            // characters. The deque then keeps the string in place while later fields are added; a
            // vector could relocate it and leave the view dangling.
            m_fields.emplace_back(field);
        } else {
            // After a trailing separator p equals the line's length, so the search fails and an
            // empty field is stored: "a," gives "a" and "".
            end = line.find(sep, p);
            if (end == std::string_view::npos) end = line.size();
            m_fields.push_back(line.substr(p, end - p));
        }
        // A separator at the very end still opens one more (empty) field.
        if (end >= line.size()) break;
        p = end + 1;
    }
    l.count = m_fields.size() - l.first;
    m_maxFieldCount = std::max(m_maxFieldCount, l.count);
    m_lines.push_back(l);
}

const std::vector<std::vector<std::string>>& CsvReader::rawLines() const {
    // The returned reference is to the cache, so its contents change once another text has been
    // read and the raw lines are asked for again.
    if (!m_dataReady) {
        // The reference split, field by field, of the text read last.
        std::vector<std::string> lines;
        StringSplit(m_text, lines, '\n');
        m_data.clear();
        m_data.reserve(lines.size());
        for (const std::string& line : lines) {
            std::vector<std::string> fields;
            split(fields, line);
            m_data.push_back(std::move(fields));
        }
        m_dataReady = true;
    }
    return m_data;
}

void CsvReader::StringSplit(std::string_view text, std::vector<std::string>& lines,
                            char sep) const {
    // Lines are appended; whatever the caller's vector already holds stays.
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
    // With the line "a""b"c,d and pos 1, the doubled quote adds one quote, the quote at 5 closes
    // the field, c is appended and 7 is returned, leaving a"bc.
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
    // The count is unsigned, so subtracting from zero would wrap to a huge column count.
    return m_maxFieldCount > 0 ? m_maxFieldCount - 1 : 0;
}

CsvTable CsvReader::buildTable() const {
    CsvTable table;
    // A table needs the free text line, the names line and one data row. Blank lines were already
    // skipped, so they do not count towards these positions.
    if (m_lines.size() < 3) return table;
    const std::size_t k = keptColumns();
    const Line& namesLine = m_lines[1];
    std::vector<std::string> names(k);
    for (std::size_t i = 0; i < k && i < namesLine.count; ++i) names[i] = m_fields[namesLine.first + i];
    table.reserve(m_lines.size() - 2);
    for (std::size_t l = 2; l < m_lines.size(); ++l) {
        const Line& line = m_lines[l];
        CsvRow& row = table.emplace_back();
        row.reserve(k);
        for (std::size_t i = 0; i < k; ++i) {
            // With four fields in the widest line and the last column dropped, k is 3: a line of
            // two fields gets an empty third value, and a line of four loses its fourth.
            const std::string_view value = i < line.count ? m_fields[line.first + i] : std::string_view();
            // Each cell owns copies of its name and value, so the table stays valid after the
            // reader loads another text.
            row.emplace_back(std::piecewise_construct, std::forward_as_tuple(names[i]),
                             std::forward_as_tuple(value));
        }
    }
    return table;
}

CsvParser* CsvParser::getInstance() {
    static CsvParser instance;
    return &instance;
}

// This instance is separate from the general reader's, so reading a table through one leaves the
// other's stored text and raw lines untouched.
LevelCsvParser* LevelCsvParser::getInstance() {
    static LevelCsvParser instance;
    return &instance;
}
