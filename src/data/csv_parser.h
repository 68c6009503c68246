#pragma once
// Readers for the game's comma-separated tables.
//
// A file is split into lines on '\n' (runs of '\n' never make empty lines; '\r' is an
// ordinary character, so Windows line ends leave a "\r" in the last field of a line) and
// each line into fields on ",". A field that starts with a quote is quoted: "" inside it
// reads as one quote, the next single quote closes it, and whatever follows up to the
// separator is appended as it stands ("ab"cd reads abcd). Nothing is trimmed.
//
// Line 0 is free text and is skipped, line 1 holds the column names, every later line
// is a data row. A row is a list of (column name, value) pairs, all rows K long, where K
// comes from the widest line of the file: `CsvParser` keeps K = widest - 1 columns (its
// files end in a notes column or a trailing comma), `LevelCsvParser` keeps K = widest.
// Lines shorter than K, the names line included, are padded with empty values, so a
// consumer can read any column below K.
//
// Both readers are singletons on the main thread; each keeps the text of the file it read
// last (rawLines splits it on demand), and every table it returns is a fresh copy owned
// by the caller.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// (column name, value) pairs of one data row.
using CsvRow = std::vector<std::pair<std::string, std::string>>;
/// The data rows of one file, in file order.
using CsvTable = std::vector<CsvRow>;

/// The parsing rules shared by both readers; they differ only in the columns they keep.
class CsvReader {
  public:
    virtual ~CsvReader() = default;
    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

    /// Reads `path` through the asset search paths and returns its table; a missing or
    /// unreadable file, or one without data rows, gives an empty table.
    CsvTable parserCsvFile(const char* path);
    /// The table of a file whose bytes are `text` (the same rules, no file access).
    CsvTable parserCsvText(std::string_view text);

    /// Reads and splits `path` into the raw lines; false when nothing could be read.
    bool openFile(const char* path);
    /// Splits `text` into lines at `sep`, never producing an empty line.
    void StringSplit(std::string_view text, std::vector<std::string>& lines, char sep) const;
    /// Splits one line into its fields (an empty line has none).
    void split(std::vector<std::string>& fields, const std::string& line) const;
    /// One quoted field starting just after its opening quote; returns the position of
    /// the separator that ends it, or the line's length.
    std::size_t advquoted(const std::string& line, std::string& field, std::size_t pos) const;
    /// One plain field starting at `pos`; returns as advquoted.
    std::size_t advplain(const std::string& line, std::string& field, std::size_t pos) const;

    /// Raw lines of the file read last (split with StringSplit and split, on demand),
    /// and the widest line's field count.
    const std::vector<std::vector<std::string>>& rawLines() const;
    std::size_t widestFieldCount() const { return m_maxFieldCount; }
    /// Columns kept per row for the file read last.
    std::size_t keptColumns() const;

  protected:
    explicit CsvReader(bool dropLastColumn) : m_dropLastColumn(dropLastColumn) {}

  private:
    // The table is built from one pass over the text: each field is a view into the
    // text (or, for a quoted field, into the unescaped copy kept beside it), and each
    // row's cells are made once, from the views. That is what keeps the reader within a
    // few times the cost of reading the bytes at all.
    struct Line {
        std::size_t first = 0;  // index of its first field in m_fields
        std::size_t count = 0;
    };
    void splitText(std::string_view text);
    void scanText();  // m_text into m_fields and m_lines
    void scanLine(std::string_view line);
    CsvTable buildTable() const;

    const std::string m_separator = ",";
    const bool m_dropLastColumn;
    std::string m_text;                     // the bytes read last
    std::vector<std::string_view> m_fields;  // every field of every line, in order
    std::vector<Line> m_lines;
    std::deque<std::string> m_unquoted;     // quoted fields, unescaped (m_fields view them)
    std::size_t m_maxFieldCount = 0;
    mutable std::vector<std::vector<std::string>> m_data;  // rawLines, made when asked for
    mutable bool m_dataReady = true;
};

/// The general table reader: drops the file's last column.
class CsvParser : public CsvReader {
  public:
    static CsvParser* getInstance();

  private:
    CsvParser() : CsvReader(true) {}
};

/// The reader of level files, the animation list and the sound table: keeps every column.
class LevelCsvParser : public CsvReader {
  public:
    static LevelCsvParser* getInstance();

  private:
    LevelCsvParser() : CsvReader(false) {}
};
