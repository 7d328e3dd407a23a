#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace roadworks {

// How the bytes of a CSV file are read. Detect: UTF-8 when a byte-order mark
// says so or when the first kDetectWindow bytes are valid UTF-8, GB18030
// otherwise (what Excel and WPS save as "CSV" on a Chinese Windows).
enum class Encoding { Detect, Utf8, Gb18030 };

// Why the input gave no more text: the stream failed (readFailure), or its
// bytes are not GB18030 (cutShort: a character cut short at the end).
struct InputError {
    bool readFailure = false;
    bool cutShort = false;
    std::string what;
};

// A byte stream as UTF-8 text, piece by piece, without its byte-order mark.
// UTF-8 passes as it is (the CSV reader checks it, with the line); GB18030 is
// converted, its valid part first, and the next piece throws InputError.
class TextInput
{
public:
    static constexpr std::size_t kDetectWindow = std::size_t{1} << 16;

    TextInput(std::istream &in, Encoding encoding);

    // The next piece, empty at the end; its storage is reused by next().
    std::string_view next();

    // Utf8 or Gb18030: what the input is read as.
    Encoding encoding() const { return m_encoding; }
    // Whether Detect chose, rather than a byte-order mark or the caller.
    bool detected() const { return m_detected; }
    bool byteOrderMark() const { return m_byteOrderMark; }
    // When Detect chose GB18030: the line of the first byte that is not UTF-8.
    long long notUtf8Line() const { return m_notUtf8Line; }

private:
    // Reads into buffer[end...]; false at the end of the stream or when full.
    bool read(std::vector<char> &buffer, std::size_t &end);
    void detect();
    std::string_view nextConverted();
    // The first piece without the byte-order mark it starts with.
    std::string_view withoutMark(std::string_view piece);

    std::istream &m_in;
    Encoding m_encoding;
    bool m_detected = false;
    bool m_byteOrderMark = false;
    long long m_notUtf8Line = 0;
    bool m_first = true;

    std::vector<char> m_bytes = std::vector<char>(kDetectWindow);
    std::size_t m_end = 0;  // bytes in m_bytes not yet given or converted
    std::string m_text;     // GB18030: the last piece converted
    bool m_invalid = false; // GB18030: m_bytes starts with what is not GB18030
};

} // namespace roadworks
