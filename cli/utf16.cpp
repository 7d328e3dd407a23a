/*
 * Turns UTF-16 of either byte order into UTF-8, one character at a time, joining surrogate pairs
 * into one code point. The length function looks only at the first unit, so whether a pair is
 * sound is settled in the conversion, which stops in front of a bad character.
 */
#include "cli/utf16.h"

namespace roadworks {
namespace {

// Needs two bytes from `at` on; callers check the size first.
char32_t unit(std::string_view bytes, std::size_t at, bool bigEndian)
{
    // Unsigned, as a negative char would spread its sign over the other byte.
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return bigEndian ? (first << 8) | second : (second << 8) | first;
}

bool high(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool low(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Surrogates must not get here. U+4E2D takes the three-byte branch: E4 B8 AD.
void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::size_t utf16Length(std::string_view bytes, bool bigEndian)
{
    if (bytes.size() < 2)
        return 0;
    const std::size_t length = high(unit(bytes, 0, bigEndian)) ? 4 : 2;
    return bytes.size() < length ? 0 : length;
}

std::size_t utf16ToUtf8(std::string_view bytes, bool bigEndian, std::string &utf8)
{
    std::size_t done = 0;
    while (done + 2 <= bytes.size()) {
        const char32_t first = unit(bytes, done, bigEndian);
        if (low(first))
            break;
        if (!high(first)) {
            appendUtf8(utf8, first);
            done += 2;
            continue;
        }
        // `done` still points at the high surrogate, so an unfinished pair is not counted.
        if (done + 4 > bytes.size())
            break;
        const char32_t second = unit(bytes, done + 2, bigEndian);
        if (!low(second))
            break;
        // D83D DE00: 0x10000 + 0xF400 + 0x200 = U+1F600.
        appendUtf8(utf8, 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
        done += 4;
    }
    return done;
}

} // namespace roadworks
