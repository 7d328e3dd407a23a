#include "cli/text_input.h"

#include "cli/gb18030.h"
#include "sheets/utf8.h"

#include <cerrno>
#include <cstring>

namespace roadworks {

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
} // namespace

TextInput::TextInput(std::istream &in, Encoding encoding) : m_in(in), m_encoding(encoding)
{
    if (m_encoding == Encoding::Gb18030)
        return;
    // A pipe may deliver fewer bytes than the mark at first, so gather three;
    // detection looks at a whole window.
    const std::size_t wanted = m_encoding == Encoding::Detect ? m_bytes.size() : kByteOrderMark.size();
    while (m_end < wanted && read(m_bytes, m_end)) {
    }
    m_byteOrderMark = std::string_view(m_bytes.data(), m_end).starts_with(kByteOrderMark);
    if (m_encoding == Encoding::Detect)
        detect();
}

void TextInput::detect()
{
    m_encoding = Encoding::Utf8;
    if (m_byteOrderMark)
        return;
    m_detected = true;
    Utf8Check check;
    long long line = 1;
    for (std::size_t i = 0; i < m_end; ++i) {
        if (!check.feed(static_cast<unsigned char>(m_bytes[i]))) {
            m_encoding = Encoding::Gb18030;
            m_notUtf8Line = line;
            return;
        }
        line += m_bytes[i] == '\n' ? 1 : 0;
    }
    // A character cut short by the window's end may go on after it.
    if (!check.complete() && m_end < m_bytes.size()) {
        m_encoding = Encoding::Gb18030;
        m_notUtf8Line = line;
    }
}

bool TextInput::read(std::vector<char> &buffer, std::size_t &end)
{
    if (end == buffer.size() || !m_in)
        return false;
    errno = 0;
    m_in.read(buffer.data() + end, static_cast<std::streamsize>(buffer.size() - end));
    const auto got = static_cast<std::size_t>(m_in.gcount());
    if (m_in.bad())
        throw InputError{true, false, errno != 0 ? std::strerror(errno) : "read error"};
    end += got;
    return got > 0;
}

std::string_view TextInput::next()
{
    if (m_encoding == Encoding::Gb18030)
        return nextConverted();
    // UTF-8: what the constructor gathered, then buffer after buffer.
    if (m_end == 0)
        read(m_bytes, m_end);
    std::string_view piece(m_bytes.data(), m_end);
    m_end = 0;
    return withoutMark(piece);
}

std::string_view TextInput::withoutMark(std::string_view piece)
{
    if (!m_first)
        return piece;
    m_first = false;
    if (!piece.starts_with(kByteOrderMark))
        return piece;
    // A GB18030 file may start with the mark too, in its own four bytes.
    m_byteOrderMark = true;
    piece.remove_prefix(kByteOrderMark.size());
    return piece.empty() ? next() : piece;
}

std::string_view TextInput::nextConverted()
{
    if (m_invalid)
        throw InputError{false, gb18030Length(std::string_view(m_bytes.data(), m_end)) == 0, "invalid GB18030"};
    while (read(m_bytes, m_end)) {
    }
    // Whole characters only, unless the stream has ended: a character cut
    // short there is an error, not the start of the next piece.
    const std::string_view bytes(m_bytes.data(), m_end);
    std::size_t whole = 0;
    for (std::size_t length; whole < bytes.size() && (length = gb18030Length(bytes.substr(whole))) != 0;)
        whole += length;
    if (m_end < m_bytes.size())
        whole = bytes.size();

    m_text.clear();
    const std::size_t done = gb18030ToUtf8(bytes.substr(0, whole), m_text);
    m_invalid = done < whole;
    std::memmove(m_bytes.data(), m_bytes.data() + done, m_end - done);
    m_end -= done;
    if (m_invalid && m_text.empty())
        return nextConverted();

    return withoutMark(m_text);
}

} // namespace roadworks
