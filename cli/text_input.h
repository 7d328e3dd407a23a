#pragma once

#include <cstddef>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace roadworks {

// How the bytes of a CSV file are read. Detect: UTF-8 when a byte-order mark
// says so or when the first window of bytes (kDetectWindow) is valid UTF-8
// and not rather GB18030, GB18030 otherwise (what Excel and WPS save as "CSV" on a
// Chinese Windows). A UTF-16 byte-order mark (Excel's "Unicode 文本") reads
// UTF-16 in every mode: the mark is no UTF-8 and no GB18030.
enum class Encoding { Detect, Utf8, Gb18030, Utf16Le, Utf16Be };

// Why the input gave no more text: the stream failed (readFailure, with its
// reason), or its bytes are not GB18030 or UTF-16 (cutShort: a character cut
// short at the end).
struct InputError {
    bool readFailure = false;
    bool cutShort = false;
    std::string what;
};

// A byte stream as UTF-8 text, piece by piece, without its byte-order mark.
// UTF-8 passes as it is (the CSV reader checks it, with the line); GB18030 and
// UTF-16 are converted, the valid part first, and the next piece throws
// InputError. A read error throws InputError at once, with its reason.
class TextInput
{
public:
    static constexpr std::size_t kDetectWindow = std::size_t{1} << 16;
    // The smallest window: it holds any character whole.
    static constexpr std::size_t kMinWindow = 4;

    // window: the bytes read at a time, and those detection looks at. A
    // smaller one than kDetectWindow reads the same text in more pieces (and
    // detects from fewer bytes): the tests use one to end reads anywhere in a
    // short text. Less than kMinWindow is taken as kMinWindow.
    TextInput(std::istream &in, Encoding encoding, std::size_t window = kDetectWindow);

    std::size_t window() const { return m_window; }

    // The next piece, empty at the end; its storage is reused by next().
    std::string_view next();

    // Utf8, Gb18030, Utf16Le or Utf16Be: what the input is read as.
    Encoding encoding() const { return m_encoding; }
    // Whether Detect chose, rather than a byte-order mark or the caller.
    bool detected() const { return m_detected; }
    bool byteOrderMark() const { return m_byteOrderMark; }
    // When Detect chose GB18030 for bytes that are not UTF-8: the line of the
    // first of them; 0 when they are UTF-8.
    long long notUtf8Line() const { return m_notUtf8Line; }
    // When Detect chose: whether the window holds bytes beyond ASCII, and
    // whether it reads as UTF-8 and as GB18030 alike (the one that gives more
    // Chinese text, rather than Cyrillic or Latin letters, was chosen).
    bool nonAscii() const { return m_nonAscii; }
    bool validBoth() const { return m_validBoth; }
    // When Detect chose and the window is UTF-8: whether, read so, it holds
    // letters beyond ASCII that are not East Asian (Cyrillic, Latin, Vai…).
    // Only such a text, or a part of it, can give more Chinese as GB18030.
    bool otherLetters() const { return m_otherLetters; }

private:
    // Reads into m_bytes after m_end; false at the end of the stream, after a
    // read error (kept in m_failure) or when full.
    bool read();
    void detect();
    // GB18030 or UTF-16: the length of the character bytes start with (0:
    // cut short), and bytes as UTF-8 appended to text, as many as convert.
    std::size_t characterLength(std::string_view bytes) const;
    std::size_t convert(std::string_view bytes, std::string &text) const;
    std::string_view nextConverted();
    // The first piece without the byte-order mark it starts with.
    std::string_view withoutMark(std::string_view piece);

    std::istream &m_in;
    Encoding m_encoding;
    bool m_detected = false;
    bool m_byteOrderMark = false;
    long long m_notUtf8Line = 0;
    bool m_nonAscii = false;
    bool m_validBoth = false;
    bool m_otherLetters = false;
    bool m_first = true;
    bool m_ended = false; // the stream has ended: it is not read again
    // A read that failed after the bytes before it: thrown when they are
    // given, so that the text before the fault is read as it is.
    std::optional<InputError> m_failure;

    // A window's worth; never cleared, as only the bytes read are looked at.
    std::size_t m_window;
    std::unique_ptr<char[]> m_bytes = std::make_unique_for_overwrite<char[]>(m_window);
    std::size_t m_end = 0;  // bytes in m_bytes not yet given or converted
    std::string m_text;     // converted: the last piece
    bool m_invalid = false; // converted: m_bytes starts with what does not convert
};

} // namespace roadworks
