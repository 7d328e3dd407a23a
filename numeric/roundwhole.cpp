#include "numeric/roundwhole.h"

#include <cmath>

namespace roadworks {

std::optional<double> roundwhole(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    double whole = std::trunc(value);
    const double rest = std::fabs(value - whole); // exact: value and whole share their sign and scale
    const double half = whole * 0.5;              // exact for a whole number
    const bool odd = std::trunc(half) != half;
    if (rest > 0.5 || (rest == 0.5 && odd))
        whole += value < 0 ? -1.0 : 1.0;
    return whole;
}

} // namespace roadworks
