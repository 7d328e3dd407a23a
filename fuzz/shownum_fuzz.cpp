// shownum, showpattern and roundshort on any double: every 8 bytes of the
// input are one bit pattern, and the whole input read as field text gives one
// more, so that the fuzzer can also reach decimals such as 2.0005 or 32767.5.
// Each value is checked with its two neighbours, where the roundings turn.

#include "fuzz/expect.h"
#include "numeric/readnum.h"
#include "numeric/roundshort.h"
#include "numeric/shownum.h"
#include "numeric/showpattern.h"

#include <cfenv>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>
#include <string_view>

namespace {

using roadworks::Pattern;
using roadworks::readnum;
using roadworks::roundshort;
using roadworks::shownum;
using roadworks::showpattern;
using roadworks::fuzz::quoted;
using roadworks::fuzz::show;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t digitsAt(std::string_view text, std::size_t &i)
{
    std::size_t count = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        ++count;
    return count;
}

// x rounded to 15 significant digits, apart from shownum: to_chars in
// scientific form with 14 decimals, read back by the C library. A decimal
// beyond the double range reads as the largest finite double of its sign.
double roundedToFifteenDigits(double x)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    if (x == 0)
        return 0.0;
    char buffer[64];
    *std::to_chars(buffer, buffer + sizeof buffer - 1, x, std::chars_format::scientific, 14).ptr = '\0';
    const double back = strtod_l(buffer, nullptr, cLocale);
    return std::isinf(back) ? std::copysign(DBL_MAX, back) : back;
}

// The two forms shownum writes: plain "-123.45", and "1.5E+20" / "-2.5E-07".
// Neither has a leading zero of the whole part, a trailing zero of the
// decimals, a bare point, a "+" or a thousands separator.
struct Shape {
    bool valid = false;
    bool exponent = false;
    std::size_t significant = 0;
};

Shape shapeOf(std::string_view t)
{
    Shape shape;
    std::size_t i = t.starts_with('-') ? 1 : 0;
    const std::size_t wholeStart = i;
    const std::size_t whole = digitsAt(t, i);
    if (whole == 0 || (whole > 1 && t[wholeStart] == '0'))
        return shape;
    std::string digits(t.substr(wholeStart, whole));
    if (i < t.size() && t[i] == '.') {
        const std::size_t decimalsStart = ++i;
        if (digitsAt(t, i) == 0 || t[i - 1] == '0')
            return shape;
        digits += t.substr(decimalsStart, i - decimalsStart);
    }
    if (i < t.size() && t[i] == 'E') {
        if (whole != 1 || t[wholeStart] == '0' || i + 1 >= t.size() || (t[i + 1] != '+' && t[i + 1] != '-'))
            return shape;
        i += 2;
        const std::size_t exponentDigits = digitsAt(t, i);
        if (exponentDigits < 2 || exponentDigits > 3 || (exponentDigits == 3 && t[i - 3] == '0'))
            return shape;
        shape.exponent = true;
    }
    if (i != t.size())
        return shape;
    const std::size_t firstSignificant = digits.find_first_not_of('0');
    shape.significant = firstSignificant == std::string::npos ? 0 : digits.size() - firstSignificant;
    shape.valid = true;
    return shape;
}

void checkShownum(double x)
{
    const std::string text = shownum(x);
    if (!std::isfinite(x)) {
        FUZZ_EXPECT(text == "0", show(x) + " shown " + quoted(text));
        return;
    }
    const Shape shape = shapeOf(text);
    FUZZ_EXPECT(shape.valid && shape.significant <= 15, show(x) + " shown " + quoted(text));
    FUZZ_EXPECT(text != "-0", show(x) + " shown " + quoted(text));

    const double back = readnum(text);
    const double expected = roundedToFifteenDigits(x);
    FUZZ_EXPECT(back == expected,
                show(x) + " shown " + quoted(text) + " reads back as " + show(back) + ", expected " + show(expected));
    FUZZ_EXPECT(!text.starts_with('-') || back < 0, show(x) + " shown " + quoted(text));
    const double magnitude = std::fabs(back);
    FUZZ_EXPECT(shape.exponent == (back != 0 && (magnitude < 1e-5 || magnitude >= 1e15)),
                show(x) + " shown " + quoted(text));
    const std::string again = shownum(back);
    FUZZ_EXPECT(again == text, show(x) + " shown " + quoted(text) + ", read back and shown again " + quoted(again));
}

// "#0.00#": whole digits, a point, two decimals and a third one only when it is
// not zero; "#0.000#" the same with three and four.
void checkShowpattern(double x, Pattern pattern)
{
    const std::size_t least = pattern == Pattern::TwoToThreeDecimals ? 2 : 3;
    const double halfUnit = pattern == Pattern::TwoToThreeDecimals ? 0.0005 : 0.00005;
    const std::string text = showpattern(x, pattern);
    const std::string context = show(x) + " shown " + quoted(text) + " under " + (least == 2 ? "#0.00#" : "#0.000#");

    std::size_t i = text.starts_with('-') ? 1 : 0;
    const std::size_t wholeStart = i;
    const std::size_t whole = digitsAt(text, i);
    FUZZ_EXPECT(whole >= 1 && (whole == 1 || text[wholeStart] != '0'), context);
    FUZZ_EXPECT(i < text.size() && text[i] == '.', context);
    ++i;
    const std::size_t decimals = digitsAt(text, i);
    FUZZ_EXPECT(i == text.size() && (decimals == least || (decimals == least + 1 && text.back() != '0')), context);
    FUZZ_EXPECT(!text.starts_with('-') || text.find_first_of("123456789") != std::string::npos, context);

    if (!std::isfinite(x)) {
        FUZZ_EXPECT(readnum(text) == 0, context);
        return;
    }
    // Within half a unit of the last decimal, and a rounding error of the read-back.
    const double back = readnum(text);
    FUZZ_EXPECT(std::fabs(back - x) <= halfUnit + std::nextafter(std::fabs(x), INFINITY) - std::fabs(x),
                context + " reads back as " + show(back));
}

// Halves to even, the range -32768.5 up to below 32767.5, whatever the
// floating-point rounding mode; nearbyint in the default mode is the reference.
void checkRoundshort(double x)
{
    const double nearest = std::nearbyint(x);
    const bool inRange = nearest >= -32768 && nearest <= 32767;
    for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        std::fesetround(mode);
        const auto rounded = roundshort(x);
        std::fesetround(FE_TONEAREST);
        FUZZ_EXPECT(rounded.has_value() == inRange, show(x) + " in rounding mode " + std::to_string(mode));
        FUZZ_EXPECT(!rounded || *rounded == nearest,
                    show(x) + " rounds to " + std::to_string(*rounded) + " in rounding mode " + std::to_string(mode));
    }
}

void checkShort(std::int16_t whole)
{
    const std::string text = shownum(whole);
    FUZZ_EXPECT(readnum(text) == whole && text == shownum(static_cast<double>(whole)),
                std::to_string(whole) + " shown " + quoted(text));
    const std::string pattern = showpattern(whole, Pattern::TwoToThreeDecimals);
    FUZZ_EXPECT(pattern == text + ".00", std::to_string(whole) + " shown " + quoted(pattern));
    FUZZ_EXPECT(showpattern(whole, Pattern::ThreeToFourDecimals) == text + ".000", std::to_string(whole));
}

void check(double x)
{
    for (const double y : {x, std::nextafter(x, -INFINITY), std::nextafter(x, INFINITY)}) {
        checkShownum(y);
        checkShowpattern(y, Pattern::TwoToThreeDecimals);
        checkShowpattern(y, Pattern::ThreeToFourDecimals);
        checkRoundshort(y);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    for (std::size_t i = 0; i + sizeof(double) <= size; i += sizeof(double)) {
        double x;
        std::memcpy(&x, data + i, sizeof x);
        check(x);
    }
    check(readnum(std::string_view(reinterpret_cast<const char *>(data), size)));
    if (size >= 2) {
        std::int16_t whole;
        std::memcpy(&whole, data, sizeof whole);
        checkShort(whole);
    }
    return 0;
}
