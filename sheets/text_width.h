#pragma once

#include <cstddef>
#include <string_view>

namespace roadworks {

// How many columns UTF-8 text takes in a terminal or a text file shown in a
// fixed-pitch font: a CJK or full-width character two, anything else one.
std::size_t displayWidth(std::string_view utf8);

} // namespace roadworks
