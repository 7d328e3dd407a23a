#include "numeric/showpattern.h"

#include <charconv>
#include <cmath>

namespace roadworks {

std::string showpattern(double value, Pattern pattern)
{
    if (!std::isfinite(value))
        value = 0.0;
    const int decimals = pattern == Pattern::TwoToThreeDecimals ? 3 : 4;

    // The largest double has 309 whole digits.
    char buffer[330];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);

    // The pattern's last "#": one more decimal, shown only when it is not zero.
    if (text.back() == '0')
        text.pop_back();
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

std::string showpattern(std::int16_t value, Pattern pattern)
{
    return showpattern(static_cast<double>(value), pattern);
}

} // namespace roadworks
