#pragma once

#include <cstdint>
#include <string>

namespace roadworks {

// The two fixed display patterns.
enum class Pattern {
    TwoToThreeDecimals,  // "#0.00#": at least one whole digit, two or three decimals
    ThreeToFourDecimals, // "#0.000#": at least one whole digit, three or four decimals
};

// The number rounded to the pattern's largest number of decimals (ties of the
// exact binary value to even); the last decimal is dropped when it is zero, the
// others always show. Negative values begin with "-", except a value that
// rounds to zero, which shows without a sign. No thousands separator, always
// ".". Takes a finite double; infinity and NaN show as zero.
std::string showpattern(double value, Pattern pattern);
std::string showpattern(std::int16_t value, Pattern pattern);

} // namespace roadworks
