/*
 * Turns a text from outside into one that fits in a single message line. messageText() walks it
 * one UTF-8 character at a time, copies what can be shown, escapes control characters and bad
 * bytes, and stops at a limit. The file name and input note forms both go through it.
 */
#include "cli/message_text.h"

#include "sheets/utf8.h"

#include <algorithm>

namespace roadworks {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void appendHex(std::string &out, char32_t value, int digits)
{
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += kHex[(value >> shift) & 0xF];
}

// The length of the UTF-8 character at the text's start, or 0 when its bytes
// are not one.
std::size_t characterLength(std::string_view text)
{
    // The text must not be empty. A stray continuation byte such as 0x80 is given length 2 here,
    // and validUtf8() then turns it down.
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return length <= text.size() && validUtf8(text.substr(0, length)) ? length : 0;
}

char32_t codePoint(std::string_view character)
{
    // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three. For C3 A9, 3
    // shifted by 6 plus 0x29 gives 0xE9.
    const auto lead = static_cast<unsigned char>(character[0]);
    char32_t c = character.size() == 1 ? lead : lead & (0x7F >> character.size());
    for (std::size_t k = 1; k < character.size(); ++k)
        c = (c << 6) | (static_cast<unsigned char>(character[k]) & 0x3F);
    return c;
}

bool hidden(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

} // namespace

std::string messageText(std::string_view text, std::size_t characters)
{
    std::string out;
    out.reserve(std::min(text.size(), characters));
    std::size_t shown = 0;
    for (std::size_t i = 0; i < text.size(); ++shown) {
        // Tested before a character is added, so exactly 40 characters stay whole and a 41st
        // brings the "…". An escape counts as one character, however long it prints.
        if (shown == characters)
            return out + "…";
        // Printable ASCII, most of any text here, as it is.
        if (const auto byte = static_cast<unsigned char>(text[i]); byte >= 0x20 && byte < 0x7F) {
            out += text[i++];
            continue;
        }
        const std::size_t length = characterLength(text.substr(i));
        if (length == 0) {
            out += "\\x";
            appendHex(out, static_cast<unsigned char>(text[i]), 2);
            ++i;
            continue;
        }
        const std::string_view character = text.substr(i, length);
        i += length;
        const char32_t c = codePoint(character);
        if (!hidden(c))
            out += character;
        else if (c == '\t' || c == '\n' || c == '\r')
            out += c == '\t' ? "\\t" : c == '\n' ? "\\n" : "\\r";
        else if (c < 0x80)
            appendHex(out += "\\x", c, 2);
        else
            appendHex(out += "\\u", c, 4);
    }
    return out;
}

std::string messageName(std::string_view name) { return messageText(name, kNameCharacters); }

std::string noteMessage(const InputNotes &notes, const Texts &given, const InputNote &note)
{
    // Only this copy is escaped; the caller's texts stay as given.
    Texts shown = given;
    shown[note.slot] = messageText(given[note.slot]);
    return notes.message(shown, note);
}

} // namespace roadworks
