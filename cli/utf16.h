#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace roadworks {

// The length of the UTF-16 character that `bytes` starts with, from its
// structure alone: 4 for a high surrogate (it needs the low one after it),
// 2 otherwise; 0 when `bytes` ends before the character does.
std::size_t utf16Length(std::string_view bytes, bool bigEndian);

// Appends the UTF-8 of `bytes`, whole UTF-16 characters, to `utf8`. Returns
// how many bytes it converted: all of them, or those before the first that
// is not UTF-16 (a lone surrogate, a character cut short).
std::size_t utf16ToUtf8(std::string_view bytes, bool bigEndian, std::string &utf8);

} // namespace roadworks
