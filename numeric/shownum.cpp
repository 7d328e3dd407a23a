#include "numeric/shownum.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace roadworks {
namespace {

// Plain decimals are shown for decimal exponents in this range, as a 15-digit
// general format would; outside it the text takes an exponent.
constexpr int kLowestPlainExponent = -5;
constexpr int kSignificantDigits = 15;

} // namespace

std::string shownum(double value)
{
    if (!std::isfinite(value) || value == 0.0)
        return "0";

    // "-d.dddddddddddddde+XX": the exact value rounded to 15 significant digits.
    char buffer[40];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, kSignificantDigits - 1);
    const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));

    const bool negative = scientific.front() == '-';
    const std::size_t mark = scientific.find('e');
    std::string digits;
    for (char c : scientific.substr(negative ? 1 : 0, mark - (negative ? 1 : 0)))
        if (c != '.')
            digits.push_back(c);
    digits.erase(digits.find_last_not_of('0') + 1);
    const int exponent = std::atoi(std::string(scientific.substr(mark + 1)).c_str());

    std::string text = negative ? "-" : "";
    if (exponent >= kLowestPlainExponent && exponent < kSignificantDigits) {
        if (exponent < 0) {
            text += "0.";
            text.append(static_cast<std::size_t>(-exponent - 1), '0');
            text += digits;
        } else {
            const auto whole = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= whole) {
                text += digits;
                text.append(whole - digits.size(), '0');
            } else {
                text.append(digits, 0, whole);
                text.push_back('.');
                text.append(digits, whole);
            }
        }
        return text;
    }

    text.push_back(digits.front());
    if (digits.size() > 1) {
        text.push_back('.');
        text.append(digits, 1);
    }
    text += exponent < 0 ? "E-" : "E+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10)
        text.push_back('0');
    text += std::to_string(magnitude);
    return text;
}

std::string shownum(std::int16_t value) { return std::to_string(value); }

} // namespace roadworks
