/*
 * Adds up the columns of UTF-8 text: eight ASCII bytes are counted at a time, and anything else is
 * decoded from its lead byte and looked up among the wide ranges.
 */
#include "sheets/text_width.h"

#include "sheets/byte_words.h"

namespace roadworks {
namespace {

bool wide(char32_t c)
{
    // The CJK ideographs first: most of what is wide is one of them.
    if (c >= 0x4E00 && c <= 0x9FFF)
        return true;
    // Below U+1100 nothing is wide, so × (U+00D7) skips the chain of ranges.
    if (c < 0x1100)
        return false;
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

} // namespace

std::size_t displayWidth(std::string_view utf8)
{
    std::size_t width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        // Eight ASCII characters at a time, a column each.
        if (i + 8 <= utf8.size() && words::ascii(words::at(utf8.data() + i))) {
            width += 8;
            i += 8;
            continue;
        }
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            ++width;
            ++i;
            continue;
        }
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask leaves the lead's payload bits: 宽 is E5 AE BD, so 0xE5 & 0x0F = 5, and two
        // rounds of six bits give U+5BBD, two columns.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        // The bound keeps a text cut inside its last character from being read past its end.
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        width += wide(c) ? 2 : 1;
        i += length;
    }
    return width;
}

} // namespace roadworks
