#include "numeric/roundshort.h"

#include <cmath>

namespace roadworks {

std::optional<std::int16_t> roundshort(double value)
{
    // The comparisons also turn NaN away.
    if (!(value >= -32768.5 && value < 32767.5))
        return std::nullopt;
    double whole = std::trunc(value);
    const double rest = std::fabs(value - whole); // exact: value and whole share their sign and scale
    const bool odd = std::fmod(whole, 2.0) != 0.0;
    if (rest > 0.5 || (rest == 0.5 && odd))
        whole += value < 0 ? -1.0 : 1.0;
    return static_cast<std::int16_t>(whole);
}

} // namespace roadworks
