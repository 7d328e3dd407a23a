#pragma once

#include "cli/text_input.h"
#include "sheets/utf8.h"

#include <array>
#include <cstddef>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace roadworks {

// Why a CSV text could not be read, and the line (counting from 1) where it
// went wrong. readFailure: the input itself failed, not its contents.
struct CsvError {
    long long line = 0;
    std::string what;
    bool readFailure = false;
};

// Reads RFC 4180 CSV record by record, streaming, in UTF-8, GB18030 or UTF-16
// as TextInput reads it: an optional byte-order mark; fields are separated by
// commas, or by tabs when the first line has tabs and no commas outside
// quotes (Excel's "Unicode 文本" and text copied from a sheet); records end in LF or CRLF,
// the last one may end with none; a field in double quotes may hold commas,
// CR, LF and "" for one quote. A bare CR outside quotes, a quote inside an
// unquoted field, anything but a comma or a line end after a closing quote, an
// unclosed quote and invalid UTF-8 or GB18030 anywhere throw CsvError. Cells
// are kept exactly, blanks included, in UTF-8.
//
// Memory stays bounded whatever the input: a cell longer than kMaxCellBytes,
// a first record of more than kMaxCells cells and, after limitCells(n), a
// record of more than n cells throw CsvError as soon as they are seen.
class CsvReader
{
public:
    // No quantity needs more than a few dozen characters, and a label of
    // pages fits (128 KiB); a header names a sheet's fields and some labels.
    static constexpr std::size_t kMaxCellBytes = std::size_t{1} << 17;
    static constexpr std::size_t kMaxCells = 1024;

    // window: as TextInput's.
    explicit CsvReader(std::istream &in, Encoding encoding = Encoding::Utf8,
                       std::size_t window = TextInput::kDetectWindow);

    // The records after this one have at most `cells` cells, as many as the
    // header has.
    void limitCells(std::size_t cells)
    {
        m_limit = cells;
        m_limitIsHeader = true;
    }
    // The separator of the fields: ',' or '\t'; 0 until the first record.
    char separator() const { return m_separator; }

    // The next record; false at the end of the input.
    bool next();

    // The cells of the last record. Their storage is reused by next().
    std::span<const std::string> cells() const { return {m_cells.data(), m_count}; }
    // The line the last record started on.
    long long line() const { return m_recordLine; }
    // Whether the last record was a line with nothing on it, not even "".
    bool blank() const { return m_blank; }
    // What the input is read as, and how that was decided.
    const TextInput &input() const { return m_input; }

private:
    static constexpr int kEnd = -1;

    int get()
    {
        if (m_pos == m_end && !refill())
            return kEnd;
        return static_cast<unsigned char>(m_text[m_pos++]);
    }
    bool refill();
    // The first line's bytes, read ahead to find its separator, then read
    // again from m_ahead before the rest of the piece.
    void chooseSeparator();
    // The separator of the first line when the piece holds it whole and it
    // has no quote; 0 otherwise, when it is read ahead.
    char separatorInPiece() const;
    void setSeparator(char separator);
    std::string &startCell();
    // An ASCII character that an unquoted cell simply holds: no separator, no
    // quote, no line end.
    bool plainInCell(char c) const { return (*m_plain)[static_cast<unsigned char>(c)]; }
    // After a character of an unquoted cell: the plain characters that follow
    // it in the piece, taken at once, up to the longest cell.
    void takePlain(std::string &cell);
    [[noreturn]] void tooLong(const std::string &cell) const;
    [[noreturn]] void fail(long long line, std::string what) const;
    std::string notUtf8(std::string_view detail = {}) const;
    // The window detection looked at: "64 KiB".
    std::string windowText() const;

    TextInput m_input;
    const char *m_text = nullptr; // the piece of text being read
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    Utf8Check m_utf8;
    long long m_line = 1;
    long long m_recordLine = 1;
    bool m_blank = false;
    std::vector<std::string> m_cells;
    std::size_t m_count = 0;
    std::size_t m_limit = kMaxCells;
    bool m_limitIsHeader = false; // m_limit came from the header, not from kMaxCells

    char m_separator = 0;
    const std::array<bool, 256> *m_plain = nullptr; // by byte: plainInCell, once the separator is chosen
    std::string m_ahead;                            // the first line, read ahead
    std::string_view m_rest;                        // the piece after it, while m_ahead is read
    bool m_rereading = false;                       // m_text is m_ahead, m_rest comes next
    std::optional<CsvError> m_deferred;             // a fault met while reading ahead, thrown when reached
};

// Whether a field must be quoted: it holds a comma, a quote, CR or LF, it
// starts or ends with a space or a tab (which some readers would trim), or it
// starts with U+FEFF (which, first in a file, reads as a byte-order mark).
bool csvNeedsQuotes(std::string_view text);

// Writes CSV records with LF line ends, quoting a field only where
// csvNeedsQuotes says; a quote inside becomes "". Collects whole records in a
// buffer of its own and hands them to the stream in large pieces.
class CsvWriter
{
public:
    explicit CsvWriter(std::ostream &out) : m_out(out) { m_buffer.reserve(kFirstBuffer); }
    CsvWriter(const CsvWriter &) = delete;
    CsvWriter &operator=(const CsvWriter &) = delete;
    // Hands on what is left, as flush does, but throws nothing: it runs when
    // an error ends the run, so that the rows done are written before the
    // message.
    ~CsvWriter() { hand(); }

    // Before anything else: the mark by which Excel knows UTF-8.
    void byteOrderMark();
    void field(std::string_view text);
    void endRecord();
    // Throws WriteError when the stream fails, at the first failed write.
    void flush();

private:
    // Room for the rows of a small file at once; the buffer grows from there
    // up to the size it is handed on at.
    static constexpr std::size_t kFirstBuffer = 4096;

    bool hand();

    std::ostream &m_out;
    std::string m_buffer;
    bool m_recordStart = true;
};

} // namespace roadworks
