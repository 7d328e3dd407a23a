#include "numeric/shownum.h"

#include <algorithm>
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

    // "-d.dddddddddddddde+XX": the exact value rounded to 15 significant digits,
    // always in that layout. Plain character buffers throughout: a sheet shows
    // a few dozen numbers per Calculate and roadcalc millions, so no step
    // allocates but the text returned.
    char buffer[40];
    const char *const end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, kSignificantDigits - 1).ptr;
    const bool negative = buffer[0] == '-';
    const char *const scientific = buffer + (negative ? 1 : 0);

    char digits[kSignificantDigits];
    digits[0] = scientific[0];
    std::copy_n(scientific + 2, kSignificantDigits - 1, digits + 1);
    std::size_t count = kSignificantDigits;
    while (count > 1 && digits[count - 1] == '0')
        --count;
    const char *const mark = scientific + 1 + kSignificantDigits; // the "e"
    int exponent = 0;
    std::from_chars(mark + 1 + (mark[1] == '+' ? 1 : 0), end, exponent);

    // At most "-0.0000" and fifteen digits, or "-d." fourteen digits "E-308".
    char text[32];
    std::size_t n = 0;
    const auto put = [&](char c) { text[n++] = c; };
    const auto putDigits = [&](std::size_t from, std::size_t to) {
        std::copy(digits + from, digits + to, text + n);
        n += to - from;
    };
    if (negative)
        put('-');
    if (exponent >= kLowestPlainExponent && exponent < kSignificantDigits) {
        if (exponent < 0) {
            put('0');
            put('.');
            for (int k = 0; k < -exponent - 1; ++k)
                put('0');
            putDigits(0, count);
        } else {
            const auto whole = static_cast<std::size_t>(exponent) + 1;
            if (count <= whole) {
                putDigits(0, count);
                for (std::size_t k = count; k < whole; ++k)
                    put('0');
            } else {
                putDigits(0, whole);
                put('.');
                putDigits(whole, count);
            }
        }
        return std::string(text, n);
    }

    put(digits[0]);
    if (count > 1) {
        put('.');
        putDigits(1, count);
    }
    put('E');
    put(exponent < 0 ? '-' : '+');
    const int magnitude = std::abs(exponent);
    if (magnitude < 10)
        put('0');
    n = static_cast<std::size_t>(std::to_chars(text + n, text + sizeof text, magnitude).ptr - text);
    return std::string(text, n);
}

std::string shownum(std::int16_t value) { return std::to_string(value); }

} // namespace roadworks
