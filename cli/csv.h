#pragma once

#include "cli/text_input.h"
#include "sheets/utf8.h"

#include <cstddef>
#include <istream>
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

// Reads RFC 4180 CSV record by record, streaming, in UTF-8 or GB18030 as
// TextInput reads it: an optional byte-order mark; records end in LF or CRLF,
// the last one may end with none; a field in double quotes may hold commas,
// CR, LF and "" for one quote. A bare CR outside quotes, a quote inside an
// unquoted field, anything but a comma or a line end after a closing quote, an
// unclosed quote and invalid UTF-8 or GB18030 anywhere throw CsvError. Cells
// are kept exactly, blanks included, in UTF-8.
class CsvReader
{
public:
    explicit CsvReader(std::istream &in, Encoding encoding = Encoding::Utf8);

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
    std::string &startCell();
    [[noreturn]] void fail(long long line, std::string what) const;
    std::string notUtf8(std::string_view detail = {}) const;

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
    explicit CsvWriter(std::ostream &out) : m_out(out) {}
    CsvWriter(const CsvWriter &) = delete;
    CsvWriter &operator=(const CsvWriter &) = delete;
    ~CsvWriter() { flush(); }

    // Before anything else: the mark by which Excel knows UTF-8.
    void byteOrderMark();
    void field(std::string_view text);
    void endRecord();
    void flush();

private:
    std::ostream &m_out;
    std::string m_buffer;
    bool m_recordStart = true;
};

} // namespace roadworks
