#pragma once

#include <optional>

namespace roadworks {

// Rounds to the nearest whole number, an exact half to the even neighbour,
// at any magnitude: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2, and a double of
// 2^52 or more is whole already. Gives nothing for an infinity or NaN.
// Independent of the floating-point rounding mode.
std::optional<double> roundwhole(double value);

} // namespace roadworks
