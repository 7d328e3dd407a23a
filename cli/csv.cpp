#include "cli/csv.h"

#include <string>
#include <utility>

namespace roadworks {

namespace {
constexpr std::size_t kFlushAt = 1 << 16;
} // namespace

CsvReader::CsvReader(std::istream &in, Encoding encoding)
try : m_input(in, encoding) {
} catch (const InputError &e) {
    throw CsvError{1, e.what, true};
}

bool CsvReader::refill()
{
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
        fail(m_line, (m_input.detected() ? "invalid UTF-8 and " : "") + e.what +
                         (e.cutShort ? " (a character cut short at the end)" : ""));
    }
}

std::string CsvReader::notUtf8(std::string_view detail) const
{
    std::string what = "invalid UTF-8" + std::string(detail);
    if (m_input.detected())
        what += "; the file was read as UTF-8, as its first " + std::to_string(TextInput::kDetectWindow >> 10) +
                " KiB are (--encoding gb18030 reads GB18030)";
    return what;
}

std::string &CsvReader::startCell()
{
    if (m_count == m_cells.size())
        m_cells.emplace_back();
    std::string &cell = m_cells[m_count++];
    cell.clear();
    return cell;
}

void CsvReader::fail(long long line, std::string what) const { throw CsvError{line, std::move(what)}; }

bool CsvReader::next()
{
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted, CarriageReturn };

    m_count = 0;
    m_recordLine = m_line;
    m_blank = true;
    int c = get();
    if (c == kEnd)
        return false;

    std::string *cell = &startCell();
    State state = State::FieldStart;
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
            if (ch == ',') {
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
                cell->push_back(ch);
                state = State::Unquoted;
            }
            break;
        case State::Quoted:
            if (ch == '"') {
                state = State::QuoteInQuoted;
            } else {
                if (ch == '\n')
                    ++m_line;
                cell->push_back(ch);
            }
            break;
        case State::QuoteInQuoted:
            if (ch == '"') {
                cell->push_back('"');
                state = State::Quoted;
            } else if (ch == ',') {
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
    if (text.starts_with("\xEF\xBB\xBF"))
        return true;
    // One pass over the characters: find_first_of would search the four
    // special characters once for every character of the field.
    for (const char c : text)
        if (c == ',' || c == '"' || c == '\r' || c == '\n')
            return true;
    return false;
}

void CsvWriter::byteOrderMark() { m_buffer += "\xEF\xBB\xBF"; }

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
    if (m_buffer.size() >= kFlushAt)
        flush();
}

void CsvWriter::flush()
{
    m_out.write(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
    m_buffer.clear();
}

} // namespace roadworks
