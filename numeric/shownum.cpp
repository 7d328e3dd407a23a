#include "numeric/shownum.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace roadworks {
namespace {

// Plain decimals are shown for decimal exponents in this range, as a 15-digit
// general format would; outside it the text takes an exponent.
constexpr int kLowestPlainExponent = -5;
constexpr int kSignificantDigits = 15;

__extension__ typedef unsigned __int128 Wide;

// clang-format off
constexpr std::uint64_t kPowersOfTen[] = {
    1u, 10u, 100u, 1000u, 10000u, 100000u, 1000000u, 10000000u, 100000000u, 1000000000u, 10000000000u,
    100000000000u, 1000000000000u, 10000000000000u, 100000000000000u, 1000000000000000u,
    10000000000000000u, 100000000000000000u, 1000000000000000000u, 10000000000000000000u};
// clang-format on
constexpr std::uint64_t kFifteenDigits = 1000000000000000u; // 10^15
// The doubles nearest 1E-5 to 1E+14, the plain range's decades.
constexpr double kTens[] = {1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,
                            1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14};

// |value| x 10^scale as a whole number, truncated and rounded (an exact half
// to even): the double is mantissa x 2^-shift exactly, so the product is a
// whole number of at most 117 bits, shifted right with its exact remainder.
struct Scaled {
    std::uint64_t truncated;
    std::uint64_t rounded;
};

Scaled scaledBy(std::uint64_t mantissa, int shift, int scale)
{
    const Wide product = Wide(mantissa) * kPowersOfTen[scale];
    const Wide quotient = product >> shift;
    const Wide remainder = product - (quotient << shift);
    const Wide half = Wide(1) << (shift - 1);
    const auto q = static_cast<std::uint64_t>(quotient);
    const bool up = remainder > half || (remainder == half && (q & 1u));
    return {q, q + (up ? 1u : 0u)};
}

// A finite, nonzero value rounded to fifteen significant digits:
// ±d.dddddddddddddd x 10^exponent.
struct Rounded {
    bool negative;
    char digits[kSignificantDigits];
    int exponent;
};

// The rounding of 1E-5 <= |value| < 1E+15 by whole-number arithmetic of our
// own, exactly as the scientific reading below gives it; false when the
// rounded value leaves the plain range (999999999999999.5 is 1E+15).
bool roundedPlain(double value, Rounded &out)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t mantissa = (bits & 0xF'FFFF'FFFF'FFFFu) | (std::uint64_t(1) << 52);
    const int binary = biased - 1075; // |value| = mantissa x 2^binary; negative here
    // floor(log10 |value|): 78913 / 2^18 is log10 2 from below, which gives it
    // or one less, and the next power of ten tells which. Its double may be a
    // hair off the exact power; the whole number's digits then set it right.
    int decimal = std::max(kLowestPlainExponent, ((binary + 52) * 78913) >> 18);
    if (decimal < kSignificantDigits - 1 && std::fabs(value) >= kTens[decimal + 1 - kLowestPlainExponent])
        ++decimal;
    Scaled n = scaledBy(mantissa, -binary, kSignificantDigits - 1 - decimal);
    if (n.truncated >= kFifteenDigits || n.truncated < kFifteenDigits / 10) {
        decimal += n.truncated >= kFifteenDigits ? 1 : -1;
        if (decimal < kLowestPlainExponent || decimal >= kSignificantDigits)
            return false;
        n = scaledBy(mantissa, -binary, kSignificantDigits - 1 - decimal);
    }
    if (n.rounded == kFifteenDigits) { // 9.99...995 rounds up to the next power
        ++decimal;
        n.rounded /= 10;
    }
    if (decimal < kLowestPlainExponent || decimal >= kSignificantDigits)
        return false;

    out.negative = (bits >> 63) != 0;
    // Fifteen digits exactly: 10^14 <= n.rounded < 10^15.
    std::to_chars(out.digits, out.digits + kSignificantDigits, n.rounded);
    out.exponent = decimal;
    return true;
}

// The rounding of any finite value, read from to_chars's
// "-d.dddddddddddddde+XX", the exact value rounded to 15 significant digits.
Rounded roundedScientific(double value)
{
    char buffer[40];
    const char *const end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, kSignificantDigits - 1).ptr;
    Rounded out{};
    out.negative = buffer[0] == '-';
    const char *const scientific = buffer + (out.negative ? 1 : 0);
    out.digits[0] = scientific[0];
    std::copy_n(scientific + 2, kSignificantDigits - 1, out.digits + 1);
    const char *const mark = scientific + 1 + kSignificantDigits; // the "e"
    std::from_chars(mark + 1 + (mark[1] == '+' ? 1 : 0), end, out.exponent);
    return out;
}

// The text of `count` significant digits, d.ddd x 10^exponent, the one layout
// of every number shown: trailing zeros dropped; plain decimals for exponents
// in the plain range, else "d.dddE+XX" with at least two exponent digits.
// Plain character buffers: a sheet shows a few dozen numbers per Calculate
// and roadcalc millions, so nothing allocates but the text returned.
std::string laidOut(bool negative, const char *digits, int count, int exponent)
{
    while (count > 1 && digits[count - 1] == '0')
        --count;
    // At most "-0.0000" and seventeen digits, or "-d." sixteen digits "E-308".
    char text[40];
    char *t = text;
    if (negative)
        *t++ = '-';
    if (exponent >= kLowestPlainExponent && exponent < kSignificantDigits) {
        if (exponent < 0) {
            *t++ = '0';
            *t++ = '.';
            t = std::fill_n(t, -exponent - 1, '0');
            t = std::copy_n(digits, count, t);
        } else if (count <= exponent + 1) {
            t = std::copy_n(digits, count, t);
            t = std::fill_n(t, exponent + 1 - count, '0');
        } else {
            t = std::copy_n(digits, exponent + 1, t);
            *t++ = '.';
            t = std::copy_n(digits + exponent + 1, count - exponent - 1, t);
        }
        return std::string(text, t);
    }
    *t++ = digits[0];
    if (count > 1) {
        *t++ = '.';
        t = std::copy_n(digits + 1, count - 1, t);
    }
    *t++ = 'E';
    *t++ = exponent < 0 ? '-' : '+';
    const int magnitude = std::abs(exponent);
    if (magnitude < 10)
        *t++ = '0';
    return std::string(text, std::to_chars(t, text + sizeof text, magnitude).ptr);
}

std::string laidOut(const Rounded &r) { return laidOut(r.negative, r.digits, kSignificantDigits, r.exponent); }

} // namespace

std::string shownum(double value)
{
    if (!std::isfinite(value) || value == 0.0)
        return "0";
    // Nearly every number a sheet shows lies in the plain range; the rest, and
    // the edges of the range, take to_chars's rounding.
    Rounded r;
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 1e-5 && magnitude < 1e15 && roundedPlain(value, r)))
        r = roundedScientific(value);
    return laidOut(r);
}

std::string shownumExact(double value)
{
    std::string shown = shownum(value);
    // Read back as any IEEE reader would: readnum takes a text above the
    // largest double for the largest double, from_chars for an overflow.
    double back = 0;
    const auto read = std::from_chars(shown.data(), shown.data() + shown.size(), back);
    if (!std::isfinite(value) || (read.ec == std::errc() && back == value))
        return shown;
    // The shortest digits that give the double back, "d.dddde+XX" from
    // to_chars, laid out as shownum lays out its fifteen.
    char buffer[40];
    const char *const end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    const bool negative = buffer[0] == '-';
    const char *const scientific = buffer + (negative ? 1 : 0);
    const char *const mark = std::find(scientific, end, 'e');
    char digits[20];
    digits[0] = scientific[0];
    int count = 1;
    for (const char *d = scientific + 2; d < mark; ++d)
        digits[count++] = *d;
    int exponent = 0;
    std::from_chars(mark + 1 + (mark[1] == '+' ? 1 : 0), end, exponent);
    return laidOut(negative, digits, count, exponent);
}

std::string shownum(std::int16_t value) { return std::to_string(value); }

} // namespace roadworks
