#pragma once

#include <string_view>

namespace roadworks {

// Checks UTF-8 one byte at a time, as strictly as the standard defines it:
// no overlong forms, no surrogates (U+D800..U+DFFF), nothing above U+10FFFF.
// Fed a whole text, complete() then says whether it ended on a character
// boundary. Inline, because the CSV reader calls it for every byte it reads.
class Utf8Check
{
public:
    // False at the first byte that cannot continue valid UTF-8; the check is
    // then spent and tells nothing more.
    bool feed(unsigned char byte)
    {
        if (m_pending == 0) {
            if (byte < 0x80)
                return true;
            if (byte < 0xC2) // a continuation byte, or the lead of an overlong pair
                return false;
            if (byte < 0xE0)
                return expect(1, 0x80, 0xBF);
            if (byte < 0xF0)
                return expect(2, byte == 0xE0 ? 0xA0 : 0x80, byte == 0xED ? 0x9F : 0xBF);
            if (byte < 0xF5)
                return expect(3, byte == 0xF0 ? 0x90 : 0x80, byte == 0xF4 ? 0x8F : 0xBF);
            return false;
        }
        if (byte < m_low || byte > m_high)
            return false;
        m_low = 0x80;
        m_high = 0xBF;
        --m_pending;
        return true;
    }

    bool complete() const { return m_pending == 0; }

private:
    // Only the byte after the lead has a narrower range; the rest are plain
    // continuation bytes.
    bool expect(int pending, unsigned char low, unsigned char high)
    {
        m_pending = pending;
        m_low = low;
        m_high = high;
        return true;
    }

    int m_pending = 0;
    unsigned char m_low = 0x80;
    unsigned char m_high = 0xBF;
};

// Whether the whole text is valid UTF-8.
inline bool validUtf8(std::string_view text)
{
    Utf8Check check;
    for (const char c : text)
        if (!check.feed(static_cast<unsigned char>(c)))
            return false;
    return check.complete();
}

} // namespace roadworks
