#include "cli/text_input.h"

#include "cli/device.h"
#include "cli/gb18030.h"
#include "cli/utf16.h"
#include "sheets/byte_words.h"
#include "sheets/utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace roadworks {

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16Le = "\xFF\xFE";
constexpr std::string_view kUtf16Be = "\xFE\xFF";

// Of a text's letters beyond ASCII, how many are East Asian (the CJK
// ideographs, radicals, punctuation, kana, Hangul and full-width forms: a
// Korean name among Chinese ones is no sign of a misreading); a cut-short
// last character is left out, and so are the marks and symbols that any
// text may hold (U+FEFF, general punctuation, arrows, box drawing).
struct Share {
    long long cjk = 0;
    long long beyondAscii = 0;
};

bool eastAsian(char32_t c)
{
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

bool neutral(char32_t c)
{
    return (c >= 0x2000 && c <= 0x2BFF) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || (c >= 0xFFF0 && c <= 0xFFFF);
}

Share shareOf(std::string_view utf8)
{
    Share share;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (i + length > utf8.size())
            break;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        if (c < 0x80 || neutral(c))
            continue;
        ++share.beyondAscii;
        share.cjk += eastAsian(c) ? 1 : 0;
    }
    return share;
}

// Whether a gives a larger part of East Asian characters than b.
bool moreChinese(const Share &a, const Share &b) { return a.cjk * b.beyondAscii > b.cjk * a.beyondAscii; }

} // namespace

TextInput::TextInput(std::istream &in, Encoding encoding, std::size_t window)
    : m_in(in), m_encoding(encoding), m_window(std::max(window, kMinWindow))
{
    // A pipe may deliver fewer bytes than a mark at first, so gather three;
    // detection looks at a whole window.
    const std::size_t wanted = m_encoding == Encoding::Detect ? m_window : kByteOrderMark.size();
    while (m_end < wanted && read()) {
    }
    const std::string_view start(m_bytes.get(), m_end);
    if (start.starts_with(kUtf16Le) || start.starts_with(kUtf16Be)) {
        m_encoding = start.starts_with(kUtf16Le) ? Encoding::Utf16Le : Encoding::Utf16Be;
        m_byteOrderMark = true;
        return;
    }
    if (m_encoding == Encoding::Gb18030)
        return;
    m_byteOrderMark = start.starts_with(kByteOrderMark);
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
        // Eight ASCII bytes at a time between characters, counting their
        // line feeds (seven here, and the loop's own one).
        if (check.complete() && i + 8 <= m_end) {
            if (const std::uint64_t word = words::at(m_bytes.get() + i); words::ascii(word)) {
                line += words::count(word, '\n');
                i += 7;
                continue;
            }
        }
        const auto byte = static_cast<unsigned char>(m_bytes[i]);
        if (!check.feed(byte)) {
            m_encoding = Encoding::Gb18030;
            m_notUtf8Line = line;
            m_nonAscii = true;
            return;
        }
        m_nonAscii = m_nonAscii || byte >= 0x80;
        line += byte == '\n' ? 1 : 0;
    }
    // A character cut short by the window's end may go on after it.
    // So may one cut short by a read error: that error is the fault.
    const bool windowFull = m_end == m_window || m_failure;
    if (!check.complete() && !windowFull) {
        m_encoding = Encoding::Gb18030;
        m_notUtf8Line = line;
        return;
    }
    if (!m_nonAscii)
        return;
    const std::string_view window(m_bytes.get(), m_end);
    const Share asUtf8 = shareOf(window);
    m_otherLetters = asUtf8.cjk < asUtf8.beyondAscii;

    // Short GB18030 texts are often valid UTF-8 as well ("小一路" is
    // "Сһ·"): where both read, the one that gives Chinese text wins.
    std::size_t whole = 0;
    for (std::size_t length; whole < window.size() && (length = gb18030Length(window.substr(whole))) != 0;)
        whole += length;
    if (!windowFull && whole < window.size())
        return;
    std::string gb;
    if (gb18030ToUtf8(window.substr(0, whole), gb) < whole)
        return;
    m_validBoth = true;
    if (moreChinese(shareOf(gb), asUtf8))
        m_encoding = Encoding::Gb18030;
}

bool TextInput::read()
{
    if (m_end == m_window || m_ended)
        return false;
    errno = 0;
    m_in.read(m_bytes.get() + m_end, static_cast<std::streamsize>(m_window - m_end));
    const auto got = static_cast<std::size_t>(m_in.gcount());
    m_end += got;
    m_ended = !m_in;
    if (const std::string failure = readFailure(m_in); !failure.empty())
        m_failure = InputError{true, false, failure};
    else if (m_in.bad())
        m_failure = InputError{true, false, errno != 0 ? std::strerror(errno) : "read error"};
    return got > 0 && !m_ended;
}

std::string_view TextInput::next()
{
    if (m_encoding != Encoding::Utf8)
        return nextConverted();
    // UTF-8: what the constructor gathered, then buffer after buffer.
    if (m_end == 0)
        read();
    if (m_end == 0 && m_failure)
        throw *m_failure;
    std::string_view piece(m_bytes.get(), m_end);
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
    // A GB18030 file may start with the mark too, in its own four bytes, and
    // UTF-16's converts to it.
    m_byteOrderMark = true;
    piece.remove_prefix(kByteOrderMark.size());
    return piece.empty() ? next() : piece;
}

std::size_t TextInput::characterLength(std::string_view bytes) const
{
    if (m_encoding == Encoding::Gb18030)
        return gb18030Length(bytes);
    return utf16Length(bytes, m_encoding == Encoding::Utf16Be);
}

std::size_t TextInput::convert(std::string_view bytes, std::string &text) const
{
    if (m_encoding == Encoding::Gb18030)
        return gb18030ToUtf8(bytes, text);
    return utf16ToUtf8(bytes, m_encoding == Encoding::Utf16Be, text);
}

std::string_view TextInput::nextConverted()
{
    // A character cut short by a read error is that error's.
    if ((m_invalid || m_end == 0) && m_failure)
        throw *m_failure;
    if (m_invalid)
        throw InputError{false, characterLength(std::string_view(m_bytes.get(), m_end)) == 0,
                         m_encoding == Encoding::Gb18030 ? "invalid GB18030" : "invalid UTF-16"};
    while (read()) {
    }
    // Whole characters only, unless the stream has ended: a character cut
    // short there is an error, not the start of the next piece.
    const std::string_view bytes(m_bytes.get(), m_end);
    std::size_t whole = 0;
    const bool gb18030 = m_encoding == Encoding::Gb18030;
    while (whole < bytes.size()) {
        // A run of ASCII, most of a CSV file, passes eight bytes or one at a
        // time.
        if (gb18030 && whole + 8 <= bytes.size() && words::ascii(words::at(bytes.data() + whole))) {
            whole += 8;
            continue;
        }
        if (gb18030 && gb18030Single(static_cast<unsigned char>(bytes[whole]))) {
            ++whole;
            continue;
        }
        const std::size_t length = characterLength(bytes.substr(whole));
        if (length == 0)
            break;
        whole += length;
    }
    if (m_end < m_window)
        whole = bytes.size();

    m_text.clear();
    const std::size_t done = convert(bytes.substr(0, whole), m_text);
    m_invalid = done < whole;
    std::memmove(m_bytes.get(), m_bytes.get() + done, m_end - done);
    m_end -= done;
    if (m_invalid && m_text.empty())
        return nextConverted();

    return withoutMark(m_text);
}

} // namespace roadworks
