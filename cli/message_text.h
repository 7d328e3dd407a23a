#pragma once

#include "sheets/input_notes.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace roadworks {

// How many characters of a text a message shows before it cuts the rest.
inline constexpr std::size_t kMessageCharacters = 40;

// A text from a file or the command line as a message shows it, so that no
// cell can break a line on standard error or make a message of its own size:
// tab, LF and CR as \t, \n and \r, the other control characters (C0, DEL, C1)
// and the line and direction controls (U+2028, U+2029, U+202A..U+202E,
// U+2066..U+2069) as \xNN or \uNNNN, a byte that is not UTF-8 as \xNN; after
// kMessageCharacters characters the rest is cut and "…" stands for it.
std::string messageText(std::string_view text, std::size_t characters = kMessageCharacters);

// How many characters of a file name a message shows: every one of any
// real path, yet a line of bounded length.
inline constexpr std::size_t kNameCharacters = 4096;

// A file name, or a message that another part made of one and of texts of
// a file, as a message shows it: escaped as messageText escapes, cut only
// after kNameCharacters.
std::string messageName(std::string_view name);

// InputNotes::message with the noted text as messageText shows it.
std::string noteMessage(const InputNotes &notes, const Texts &given, const InputNote &note);

} // namespace roadworks
