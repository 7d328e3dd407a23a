#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace roadworks {

// The length of the GB18030 character that `bytes` starts with, from its
// structure alone: 1 for ASCII and for the bytes 0x80 and 0xFF (which no
// character starts with), 2, or 4 (when the second byte is a digit); 0 when
// `bytes` ends before the character does.
std::size_t gb18030Length(std::string_view bytes);

// Whether a GB18030 character that starts with this byte is that byte alone.
inline bool gb18030Single(unsigned char lead) { return lead < 0x81 || lead == 0xFF; }

// Appends the UTF-8 of `bytes`, whole GB18030 characters, to `utf8`. Returns
// how many bytes it converted: all of them, or those before the first one
// that is not GB18030 (an unassigned code, a byte no character starts with,
// a character cut short). The one place that knows the platform's converter.
std::size_t gb18030ToUtf8(std::string_view bytes, std::string &utf8);

} // namespace roadworks
