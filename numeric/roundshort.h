#pragma once

#include <cstdint>
#include <optional>

namespace roadworks {

// Rounds to the nearest whole number, an exact half to the even neighbour.
// Gives a 16-bit signed whole number, so every value from -32768.5 up to but
// not including 32767.5 has a result; outside that range, and for NaN, there
// is none. Independent of the floating-point rounding mode.
std::optional<std::int16_t> roundshort(double value);

} // namespace roadworks
