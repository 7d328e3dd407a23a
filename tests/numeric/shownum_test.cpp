/*
 * Checks that shownum writes a double with fifteen significant digits and that readnum turns the
 * text back into that rounded value. A table fixes exact texts. Two random sweeps then compare
 * shownum with the standard to_chars and from_chars, one over the whole range of doubles and one
 * over the decades written without an exponent. shownumExact is held to a stricter rule: its text
 * must read back to the very same double. The random engines have fixed seeds, so a failure comes
 * up again on the next run.
 */
#include "numeric/readnum.h"
#include "numeric/shownum.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace roadworks {
namespace {

struct ShowCase {
    const char *tag;
    double value;
    const char *text;
};

void PrintTo(const ShowCase &c, std::ostream *os) { *os << c.tag; }

class ShownumShows : public testing::TestWithParam<ShowCase>
{};

TEST_P(ShownumShows, fifteen_significant_digits_without_trailing_zeros)
{
    EXPECT_EQ(shownum(GetParam().value), GetParam().text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ShownumShows, testing::Values(
    ShowCase{"whole", 12.0, "12"},
    ShowCase{"decimal", 12.5, "12.5"},
    ShowCase{"negative_whole", -20.0, "-20"},
    ShowCase{"sum_rounded_to_fifteen_digits", 1.1 + 2.2, "3.3"},
    ShowCase{"twenty_thirds", 20.0 / 3.0, "6.66666666666667"},
    ShowCase{"product_with_noise", 96 * 0.4, "38.4"},
    ShowCase{"zero", 0.0, "0"},
    ShowCase{"negative_zero", 0.0 * -0.905, "0"},
    ShowCase{"below_one", 0.25, "0.25"},
    ShowCase{"negative_below_one", -0.905, "-0.905"},
    ShowCase{"hundred_thousandth", 0.00001, "0.00001"},
    ShowCase{"millionth_takes_an_exponent", 0.000001, "1E-06"},
    ShowCase{"tiny_with_digits", -2.5e-7, "-2.5E-07"},
    ShowCase{"fifteen_digit_whole", 999999999999999.0, "999999999999999"},
    ShowCase{"rounds_up_into_an_exponent", 999999999999999.9, "1E+15"},
    ShowCase{"big", 1.5e20, "1.5E+20"},
    ShowCase{"largest_finite", DBL_MAX, "1.79769313486232E+308"},
    ShowCase{"smallest_subnormal", 4.9406564584124654e-324, "4.94065645841247E-324"},
    ShowCase{"thousands_without_separator", 1234567.125, "1234567.125"},
    ShowCase{"sixteenth_digit_rounds", 0.1 + 0.2, "0.3"},
    ShowCase{"infinity_never_shown", std::numeric_limits<double>::infinity(), "0"}
), [](const testing::TestParamInfo<ShowCase> &info) { return std::string(info.param.tag); });
// clang-format on

TEST(Shownum, shows_a_short_whole_number_as_its_digits)
{
    EXPECT_EQ(shownum(std::int16_t{200}), "200");
    // The lowest value of the type; its magnitude, 32768, does not fit in a signed 16-bit number.
    EXPECT_EQ(shownum(std::int16_t{-32768}), "-32768");
    EXPECT_EQ(shownum(std::int16_t{32767}), "32767");
    EXPECT_EQ(shownum(std::int16_t{0}), "0");
}

// x rounded to 15 significant digits, worked out apart from shownum.
double roundedToFifteenDigits(double x)
{
    char buffer[64];
    // One digit before the point and fourteen after it make fifteen. to_chars writes no
    // terminating null, so the returned end marks where the text stops.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 14).ptr;
    double back = 0;
    const auto result = std::from_chars(buffer, end, back);
    // Fifteen digits round DBL_MAX, about 1.7976931348623157E+308, up to 1.79769313486232E+308,
    // which no double can hold. from_chars then leaves back at 0, so the expected value is the
    // largest double with the sign of x.
    if (result.ec == std::errc::result_out_of_range)
        return std::copysign(DBL_MAX, x);
    return back;
}

// The double nearest to a decimal text, for the values the loops below build.
double parsed(const std::string &text)
{
    // Stays 0 when the text is too small for a double, as with 1e-324, the first power of ten
    // built below.
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

TEST(Shownum, every_text_reads_back_to_the_value_shown_and_shows_again_the_same)
{
    std::mt19937_64 random(20261221);
    int checked = 0;
    // An ASSERT in a lambda leaves only the lambda, so after a failure the loops go on with the
    // next value and the failed one is not counted.
    const auto check = [&](double x) {
        if (!std::isfinite(x))
            return;
        const std::string text = shownum(x);
        const double back = readnum(text);
        // Negative zero equals 0 as well, and the comparison below cannot tell the two zeros
        // apart. A minus sign left on zero is caught by the check for the text -0.
        const double expected = x == 0 ? 0.0 : roundedToFifteenDigits(x);
        ASSERT_EQ(back, expected) << "x " << x << " shown \"" << text << "\"";
        ASSERT_EQ(shownum(back), text) << "x " << x;
        ASSERT_EQ(text.find(','), std::string::npos);
        ASSERT_NE(text, "-0");
        ++checked;
    };
    const auto fromBits = [](std::uint64_t bits) {
        double x;
        std::memcpy(&x, &bits, sizeof x);
        return x;
    };
    // Any bit pattern, so every exponent and sign comes up.
    for (int i = 0; i < 1'000'000; ++i)
        check(fromBits(random()));
    // Subnormals: the exponent field zero, fewer significant bits than 15 digits need.
    for (int i = 0; i < 100'000; ++i)
        check(fromBits(random() & 0x800F'FFFF'FFFF'FFFFu));
    // Halfway between two 15-digit decimals, where the rounding turns, and the
    // doubles on either side.
    for (int i = 0; i < 50'000; ++i) {
        const std::string digits = std::to_string(100'000'000'000'000 + random() % 900'000'000'000'000);
        const int exponent = static_cast<int>(random() % 600) - 300;
        // The digits 123456789012345 with exponent 7 become 1.234567890123455e7, whose sixteenth
        // digit puts it halfway between two fifteen-digit decimals. The nearest double can fall on
        // either side of that point, so its neighbours are checked too.
        const double x = parsed(digits.substr(0, 1) + "." + digits.substr(1) + "5e" + std::to_string(exponent));
        for (double y : {x, std::nextafter(x, 0.0), std::nextafter(x, INFINITY), -x})
            check(y);
    }
    for (int e = -324; e <= 308; ++e) {
        const double p = std::pow(10.0, e);
        for (double x : {p, std::nextafter(p, 0.0), std::nextafter(p, INFINITY), -p})
            check(x);
        // pow may miss the double nearest to a power of ten, so the parsed power is checked beside
        // it.
        const double q = parsed("1e" + std::to_string(e));
        for (double x : {q, std::nextafter(q, 0.0), std::nextafter(q, INFINITY), -q, -std::nextafter(q, INFINITY)})
            check(x);
    }
    for (double x : {0.0, -0.0, DBL_MAX, -DBL_MAX, std::nextafter(DBL_MAX, 0.0), DBL_MIN, -DBL_MIN, DBL_TRUE_MIN,
                     -DBL_TRUE_MIN, 2 * DBL_TRUE_MIN, std::nextafter(DBL_MIN, 0.0)})
        check(x);
    // Infinities and NaNs among the random bit patterns are skipped; this floor shows that they
    // did not empty the sweep.
    EXPECT_GE(checked, 1'000'000);
}

// In the plain range shownum writes what to_chars's general form with 15
// significant digits writes, which switches to an exponent one decade
// earlier (below 1E-4): random doubles of every decade, halfway points and
// their neighbours, and the decades' edges.
TEST(Shownum, writes_the_plain_range_as_to_chars_writes_fifteen_digits)
{
    std::mt19937_64 random(15);
    const auto general = [](double x) {
        char buffer[64];
        return std::string(buffer,
                           std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 15).ptr);
    };
    // From 1E-5 to 1E-4: fifteen digits are nineteen decimals.
    const auto fixed = [](double x) {
        char buffer[64];
        // In 0.0000123456789012345 the first significant digit is the fifth decimal and the
        // fifteenth is the nineteenth.
        std::string text(buffer, std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 19).ptr);
        // The fixed form pads with zeros: 0.0000200000000000000 is cut to 0.00002. A value above
        // 1e-5 has a nonzero decimal, so the cut cannot reach the point.
        return text.erase(text.find_last_not_of('0') + 1);
    };
    int compared = 0;
    const auto check = [&](double x) {
        const double magnitude = std::fabs(x);
        const std::string reference = magnitude > 1e-5 && magnitude < 1e-4 ? fixed(x) : general(x);
        // Rounding can lift a value just under 1e15 to 1e+15, and 1e-5 itself comes out of the
        // general form as 1e-05; both are skipped here.
        if (reference.find('e') != std::string::npos)
            return; // outside to_chars's plain range
        ASSERT_EQ(shownum(x), reference) << "x " << x;
        ++compared;
    };
    std::uniform_real_distribution<double> unit(1.0, 10.0);
    for (int decade = -5; decade < 15; ++decade) {
        const double scale = std::pow(10.0, decade);
        for (int i = 0; i < 100'000; ++i) {
            const double x = unit(random) * scale;
            for (double y : {x, -x, std::nextafter(x, 0.0)})
                check(y);
        }
        for (int i = 0; i < 5'000; ++i) {
            const std::string digits = std::to_string(100'000'000'000'000 + random() % 900'000'000'000'000);
            const double x = parsed(digits.substr(0, 1) + "." + digits.substr(1) + "5e" + std::to_string(decade));
            for (double y : {x, std::nextafter(x, 0.0), std::nextafter(x, INFINITY)})
                check(y);
        }
        const double edge = parsed("1e" + std::to_string(decade));
        for (double y : {edge, std::nextafter(edge, 0.0), std::nextafter(edge, INFINITY),
                         parsed("9.999999999999995e" + std::to_string(decade)),
                         parsed("9.999999999999994e" + std::to_string(decade))})
            check(y);
    }
    // The loops offer 20 x (300,000 + 15,000 + 5) = 6,300,100 values, so the floor proves that the
    // early return left most of them compared.
    EXPECT_GE(compared, 5'000'000);
}

TEST(ShownumExact, writes_what_shownum_writes_unless_it_would_lose_the_double_in_the_same_notation)
{
    // Fifteen digits turn 0.1 + 0.2 into 0.3, which reads back as a different double, so that row
    // needs seventeen digits. The first four rows survive fifteen digits and keep the short text.
    const std::pair<double, const char *> kCases[] = {
        {930, "930"},
        {0.35, "0.35"},
        {-20, "-20"},
        {2.5e-7, "2.5E-07"},
        {0.1 + 0.2, "0.30000000000000004"},
        {8099698359926404.0, "8.099698359926404E+15"},
        {1200.1234567890124, "1200.1234567890124"},
        {123456789012345.67, "123456789012345.67"},
        {1.2345678901234567e300, "1.2345678901234567E+300"},
        {1.0000000000000002e-7, "1.0000000000000002E-07"},
        {-1.2345678901234568e22, "-1.2345678901234568E+22"},
        // shownum's fifteen digits round above the largest double.
        {DBL_MAX, "1.7976931348623157E+308"},
        {-DBL_MAX, "-1.7976931348623157E+308"},
    };
    for (const auto &[value, text] : kCases) {
        EXPECT_EQ(shownumExact(value), text);
        EXPECT_EQ(readnum(shownumExact(value)), value) << text;
    }
}

TEST(Shownum, ignores_the_c_locale)
{
    // The German locale by its Linux name, else by its Windows one.
    const char *german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    if (!german)
        german = std::setlocale(LC_ALL, "German_Germany.1252");
    if (!german)
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not generated on this machine";
    EXPECT_EQ(shownum(1234.5), "1234.5");
    EXPECT_EQ(readnum("1234.5"), 1234.5);
    // Reading stops at the comma, even in a locale that uses it as the decimal point.
    EXPECT_EQ(readnum("1,5"), 1.0);
    // The locale belongs to the whole process, so it is set back for tests that run later. The
    // checks above are EXPECT, not ASSERT, so a failed one still reaches this line.
    std::setlocale(LC_ALL, "C");
}

} // namespace
} // namespace roadworks
