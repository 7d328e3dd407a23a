#include "cli/csv.h"

#include "cli/device.h"
#include "cli/message_text.h"
#include "sheets/byte_words.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

namespace roadworks {

namespace {
constexpr std::size_t kFlushAt = 1 << 16;
// How far the first line is read ahead for its separator.
constexpr std::size_t kLookAhead = 1 << 16;

// Whether one of the word's bytes is one of the four: all four looked at,
// without a branch for each.
bool holdsAny(std::uint64_t word, char a, char b, char c, char d)
{
    return (static_cast<int>(words::holds(word, a)) | static_cast<int>(words::holds(word, b)) |
            static_cast<int>(words::holds(word, c)) | static_cast<int>(words::holds(word, d))) != 0;
}
} // namespace

CsvReader::CsvReader(std::istream &in, Encoding encoding, std::size_t window)
try : m_input(in, encoding, window) {
    // The cells of a sheet's row at once: a vector that grows would move them.
    m_cells.reserve(32);
} catch (const InputError &e) {
    throw CsvError{1, e.what, true};
}

bool CsvReader::refill()
{
    if (m_rereading) {
        // The first line read ahead is used up: the piece goes on after it.
        m_rereading = false;
        m_text = m_rest.data();
        m_pos = 0;
        m_end = m_rest.size();
        if (m_end > 0)
            return true;
        if (m_deferred) {
            CsvError error = std::move(*m_deferred);
            m_deferred.reset();
            error.line = m_line;
            throw error;
        }
    }
    // Called when the piece is used up, so that a fault is on the line read.
    try {
        const std::string_view piece = m_input.next();
        m_text = piece.data();
        m_pos = 0;
        m_end = piece.size();
        return m_end > 0;
    } catch (const InputError &e) {
        if (e.readFailure)
            throw CsvError{m_line, e.what, true};
        const bool bothRead = m_input.detected() && m_input.validBoth();
        fail(m_line, (m_input.detected() && !bothRead ? "invalid UTF-8 and " : "") + e.what +
                         (e.cutShort ? " (a character cut short at the end)" : "") +
                         (bothRead ? "; the file was read as GB18030, as its first " + windowText() +
                                         " read as Chinese that way (--encoding utf-8 reads UTF-8)"
                                   : ""));
    }
}

std::string CsvReader::windowText() const
{
    const std::size_t bytes = m_input.window();
    return bytes % 1024 == 0 ? std::to_string(bytes >> 10) + " KiB" : std::to_string(bytes) + " bytes";
}

std::string CsvReader::notUtf8(std::string_view detail) const
{
    std::string what = "invalid UTF-8" + std::string(detail);
    if (m_input.detected())
        what +=
            "; the file was read as UTF-8, as its first " + windowText() + " are (--encoding gb18030 reads GB18030)";
    return what;
}

void CsvReader::chooseSeparator()
{
    bool loaded = false;
    try {
        loaded = m_pos < m_end || refill();
    } catch (const CsvError &error) {
        m_deferred = error; // thrown where the reading gets to it, with that line
    }
    // Most often the first piece holds the whole first line: it is looked
    // at where it is, and read once.
    if (loaded) {
        if (const char separator = separatorInPiece(); separator != 0) {
            setSeparator(separator);
            return;
        }
    }

    // A tab between texts separates them; one before or after all text is a
    // blank of the cell, as a one-column CSV file may have.
    bool quoted = false;
    bool comma = false;
    bool tab = false;
    bool text = false;
    bool tabAfterText = false;
    // Room for a header line of some fields at once.
    m_ahead.reserve(512);
    try {
        for (int c; !m_deferred && m_ahead.size() < kLookAhead && (c = get()) != kEnd;) {
            m_ahead.push_back(static_cast<char>(c));
            if (!quoted && c == '\n')
                break;
            if (!quoted && c == ',')
                comma = true;
            if (!quoted && c == '\t') {
                tabAfterText = text;
            } else if (c != ' ' && c != '\r') {
                tab = tab || tabAfterText;
                text = true;
            }
            if (c == '"')
                quoted = !quoted;
        }
    } catch (const CsvError &error) {
        m_deferred = error; // thrown where the reading gets to it, with that line
    }
    setSeparator(tab && !comma ? '\t' : ',');
    m_rest = std::string_view(m_text ? m_text + m_pos : m_text, m_end - m_pos);
    m_text = m_ahead.data();
    m_pos = 0;
    m_end = m_ahead.size();
    m_rereading = true;
}

char CsvReader::separatorInPiece() const
{
    // The same rule as the reading ahead, for a line without quotes: a tab
    // separates when it stands between two characters that are no blank.
    const std::string_view piece(m_text + m_pos, m_end - m_pos);
    const std::size_t lineEnd = piece.find('\n');
    if (lineEnd == std::string_view::npos || lineEnd >= kLookAhead)
        return 0;
    const std::string_view line = piece.substr(0, lineEnd);
    if (line.find('"') != std::string_view::npos)
        return 0;
    if (line.find(',') != std::string_view::npos)
        return ',';
    const std::size_t first = line.find_first_not_of(" \r\t");
    const std::size_t last = line.find_last_not_of(" \r\t");
    const bool tab =
        first != std::string_view::npos && line.substr(first, last - first).find('\t') != std::string_view::npos;
    return tab ? '\t' : ',';
}

void CsvReader::setSeparator(char separator)
{
    // The ASCII bytes an unquoted cell simply holds, for either separator.
    static constexpr auto kPlain = [](char separator) {
        std::array<bool, 256> plain{};
        for (int c = 0; c < 0x80; ++c)
            plain[c] = c != separator && c != '\n' && c != '\r' && c != '"';
        return plain;
    };
    static constexpr std::array<bool, 256> kPlainWithCommas = kPlain(',');
    static constexpr std::array<bool, 256> kPlainWithTabs = kPlain('\t');
    m_separator = separator;
    m_plain = separator == '\t' ? &kPlainWithTabs : &kPlainWithCommas;
}

void CsvReader::tooLong(const std::string &cell) const
{
    // startCell() has already counted this cell, so m_count is its number counting from 1.
    fail(m_recordLine, "cell " + std::to_string(m_count) + " is longer than " + std::to_string(kMaxCellBytes) +
                           " bytes, more than any field or label needs: \"" + messageText(cell) + "\"");
}

std::string &CsvReader::startCell()
{
    if (m_count == m_limit && m_limitIsHeader)
        fail(m_recordLine,
             std::to_string(m_limit + 1) + " cells or more, but the header has " + std::to_string(m_limit));
    if (m_count == m_limit)
        fail(m_recordLine,
             "more than " + std::to_string(m_limit) + " cells; a header has at most " + std::to_string(m_limit));
    // Growing the vector may move the strings, so a pointer to an earlier cell must not be used
    // afterwards; next() takes the returned one each time.
    if (m_count == m_cells.size())
        m_cells.emplace_back();
    std::string &cell = m_cells[m_count++];
    cell.clear();
    return cell;
}

void CsvReader::fail(long long line, std::string what) const { throw CsvError{line, std::move(what)}; }

void CsvReader::takePlain(std::string &cell)
{
    // ASCII after a complete character is valid UTF-8 as it stands.
    if (!m_utf8.complete())
        return;
    const std::size_t room = kMaxCellBytes - cell.size();
    const std::size_t end = m_end - m_pos > room ? m_pos + room : m_end;
    std::size_t at = m_pos;
    // A word at a time while all eight bytes are plain ASCII, then byte by byte.
    while (at + 8 <= end) {
        const std::uint64_t word = words::at(m_text + at);
        if (!words::ascii(word) || holdsAny(word, m_separator, '\n', '\r', '"'))
            break;
        at += 8;
    }
    while (at < end && plainInCell(m_text[at]))
        ++at;
    cell.append(m_text + m_pos, at - m_pos);
    m_pos = at;
}

// False only when no byte is left before a record starts. Input that ends inside a record without
// a line end still yields that record, and "a," at the end gives two cells, the second empty.
bool CsvReader::next()
{
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted, CarriageReturn };

    if (m_separator == 0)
        chooseSeparator();
    m_count = 0;
    m_recordLine = m_line;
    m_blank = true;
    int c = get();
    if (c == kEnd)
        return false;

    std::string *cell = &startCell();
    State state = State::FieldStart;
    // Kept apart from m_line, so that an unclosed quote is reported where it opened, not at the
    // end of the input.
    long long quoteLine = m_line;
    for (;; c = get()) {
        if (c == kEnd) {
            if (!m_utf8.complete())
                fail(m_line, notUtf8(" (a character cut short at the end)"));
            if (state == State::Quoted)
                fail(quoteLine, "a quoted field is not closed");
            if (state == State::CarriageReturn)
                fail(m_line, "a carriage return not followed by a line feed");
            return true;
        }
        if (!m_utf8.feed(static_cast<unsigned char>(c)))
            fail(m_line, notUtf8());

        const char ch = static_cast<char>(c);
        switch (state) {
        case State::FieldStart:
        case State::Unquoted:
            if (ch == m_separator) {
                m_blank = false;
                cell = &startCell();
                state = State::FieldStart;
            } else if (ch == '\n') {
                ++m_line;
                return true;
            } else if (ch == '\r') {
                state = State::CarriageReturn;
            } else if (ch == '"') {
                if (state == State::Unquoted)
                    fail(m_line, "a quote inside an unquoted field (quote the whole field and double the quote)");
                m_blank = false;
                quoteLine = m_line;
                state = State::Quoted;
            } else {
                m_blank = false;
                if (cell->size() == kMaxCellBytes)
                    tooLong(*cell);
                cell->push_back(ch);
                state = State::Unquoted;
                takePlain(*cell);
            }
            break;
        case State::Quoted:
            if (ch == '"') {
                // Either the closing quote or the first of a pair; the next character decides.
                // Thus "a""b" in quotes becomes a"b.
                state = State::QuoteInQuoted;
            } else {
                if (ch == '\n')
                    ++m_line;
                if (cell->size() == kMaxCellBytes)
                    tooLong(*cell);
                cell->push_back(ch);
            }
            break;
        case State::QuoteInQuoted:
            if (ch == '"') {
                if (cell->size() == kMaxCellBytes)
                    tooLong(*cell);
                cell->push_back('"');
                state = State::Quoted;
            } else if (ch == m_separator) {
                cell = &startCell();
                state = State::FieldStart;
            } else if (ch == '\n') {
                ++m_line;
                return true;
            } else if (ch == '\r') {
                state = State::CarriageReturn;
            } else {
                fail(m_line, "text after a closing quote (a quote inside a quoted field is written \"\")");
            }
            break;
        case State::CarriageReturn:
            if (ch != '\n')
                fail(m_line, "a carriage return not followed by a line feed");
            ++m_line;
            return true;
        }
    }
}

bool csvNeedsQuotes(std::string_view text)
{
    if (text.empty())
        return false;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    if (blank(text.front()) || blank(text.back()))
        return true;
    // A leading U+FEFF at the start of a file reads as a byte-order mark and
    // would be lost; quoted, it stays the text's own.
    if (text.front() == '\xEF' && text.starts_with("\xEF\xBB\xBF"))
        return true;
    // One pass over the characters, eight at a time where there are as many
    // (the last eight overlapping the ones before): find_first_of would
    // search the four special characters once for every character.
    static constexpr char kSpecial[] = {',', '"', '\r', '\n'};
    static constexpr std::array<bool, 256> kIsSpecial = [] {
        std::array<bool, 256> special{};
        for (const char c : kSpecial)
            special[static_cast<unsigned char>(c)] = true;
        return special;
    }();
    const auto specialIn = [](const char *bytes) {
        return holdsAny(words::at(bytes), kSpecial[0], kSpecial[1], kSpecial[2], kSpecial[3]);
    };
    if (text.size() < 8)
        return std::any_of(text.begin(), text.end(), [](char c) { return kIsSpecial[static_cast<unsigned char>(c)]; });
    for (std::size_t at = 0; at + 8 < text.size(); at += 8)
        if (specialIn(text.data() + at))
            return true;
    return specialIn(text.data() + text.size() - 8);
}

void CsvWriter::byteOrderMark() { m_buffer += "\xEF\xBB\xBF"; }

// Text holding 5" is written as "5""": an opening quote, the 5, the doubled quote and the closing
// one.
void CsvWriter::field(std::string_view text)
{
    if (!m_recordStart)
        m_buffer += ',';
    m_recordStart = false;
    if (!csvNeedsQuotes(text)) {
        m_buffer += text;
        return;
    }
    m_buffer += '"';
    for (const char c : text) {
        if (c == '"')
            m_buffer += '"';
        m_buffer += c;
    }
    m_buffer += '"';
}

void CsvWriter::endRecord()
{
    m_buffer += '\n';
    m_recordStart = true;
    // Tested only at the end of a record, so the buffer can pass kFlushAt by up to one record.
    if (m_buffer.size() >= kFlushAt)
        flush();
}

bool CsvWriter::hand()
{
    if (!m_buffer.empty())
        m_out.write(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
    // Cleared even when the write failed, so that after flush() throws the destructor does not
    // hand on the same bytes again.
    m_buffer.clear();
    return static_cast<bool>(m_out);
}

void CsvWriter::flush()
{
    if (!hand())
        throw WriteError{writeFailure(m_out)};
}

} // namespace roadworks
