/*
 * Narrows roundwhole's result to sixteen bits, or gives nothing.
 */
#include "numeric/roundshort.h"

#include "numeric/roundwhole.h"

namespace roadworks {

std::optional<std::int16_t> roundshort(double value)
{
    const std::optional<double> whole = roundwhole(value);
    // Tested after rounding: 32767.4 becomes 32767 and passes, 32767.5 becomes 32768 and gives
    // nothing.
    if (!whole || *whole < -32768.0 || *whole > 32767.0)
        return std::nullopt;
    return static_cast<std::int16_t>(*whole);
}

} // namespace roadworks
