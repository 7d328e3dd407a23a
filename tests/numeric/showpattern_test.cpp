/*
 * Checks showpattern, which writes a number with a fixed count of decimals and one more only when
 * that one is not zero. A table fixes exact texts for both patterns, including rounding, carries
 * and negative values that round to zero. A seeded random sweep then checks the shape of the text
 * and reads it back with readnum to bound the rounding error.
 */
#include "numeric/readnum.h"
#include "numeric/showpattern.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <string>

namespace roadworks {
namespace {

struct PatternCase {
    const char *tag;
    double value;
    Pattern pattern;
    const char *text;
};

void PrintTo(const PatternCase &c, std::ostream *os) { *os << c.tag; }

class ShowpatternShows : public testing::TestWithParam<PatternCase>
{};

TEST_P(ShowpatternShows, the_fixed_and_the_optional_decimals)
{
    EXPECT_EQ(showpattern(GetParam().value, GetParam().pattern), GetParam().text);
}

// The third decimal shows only if it is nonzero after rounding: 1.2346 gives 1.235, while
// 1.2299999 rounds to 1.230 and is written 1.23.
constexpr Pattern k2 = Pattern::TwoToThreeDecimals;
constexpr Pattern k3 = Pattern::ThreeToFourDecimals;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ShowpatternShows, testing::Values(
    PatternCase{"two_whole", 1036.0, k2, "1036.00"},
    PatternCase{"two_one_decimal", 1.2, k2, "1.20"},
    PatternCase{"two_three_decimals", 1.234, k2, "1.234"},
    PatternCase{"two_rounds_to_three", 1.2346, k2, "1.235"},
    PatternCase{"two_below_one", 0.5, k2, "0.50"},
    PatternCase{"two_negative", -3.1, k2, "-3.10"},
    PatternCase{"two_zero", 0.0, k2, "0.00"},
    PatternCase{"two_rounds_to_two_decimals", 1.2299999, k2, "1.23"},
    PatternCase{"two_negative_rounding_to_zero", -0.0004, k2, "0.00"},
    PatternCase{"two_negative_zero", -0.0, k2, "0.00"},
    PatternCase{"two_carry_into_whole", 9.9996, k2, "10.00"},
    PatternCase{"two_big_without_separator", 1234567.0, k2, "1234567.00"},
    PatternCase{"three_whole", 2.0, k3, "2.000"},
    PatternCase{"three_half", 2.5, k3, "2.500"},
    PatternCase{"three_tenth", 0.1, k3, "0.100"},
    PatternCase{"three_four_decimals", 1.23456, k3, "1.2346"},
    PatternCase{"three_negative", -0.25, k3, "-0.250"},
    PatternCase{"three_backfill_level", (5.2 - 0.505) - 0.4, k3, "4.295"},
    PatternCase{"three_cleared_level", (0 - 0.505) - 0.4, k3, "-0.905"},
    PatternCase{"three_level_with_fifth_decimal", (5.20057 - 0.505) - 0.4, k3, "4.2956"},
    PatternCase{"three_negative_rounding_to_zero", -0.00004, k3, "0.000"}
), [](const testing::TestParamInfo<PatternCase> &info) { return std::string(info.param.tag); });
// clang-format on

TEST(Showpattern, shows_a_short_whole_number_with_its_fixed_decimals)
{
    EXPECT_EQ(showpattern(std::int16_t{1036}, k2), "1036.00");
    EXPECT_EQ(showpattern(std::int16_t{-32768}, k2), "-32768.00");
    EXPECT_EQ(showpattern(std::int16_t{0}, k3), "0.000");
}

TEST(Showpattern, every_text_has_the_pattern_shape_and_reads_back_to_its_value)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> magnitude(-12.0, 12.0);
    for (int i = 0; i < 50'000; ++i) {
        // The exponent is drawn evenly from -12 to 12, so small and large magnitudes come up
        // equally often; the sign alternates with i.
        const double x = std::copysign(std::pow(10.0, magnitude(random)), (i % 2) ? 1.0 : -1.0);
        for (Pattern p : {k2, k3}) {
            const std::string text = showpattern(x, p);
            const std::size_t point = text.find('.');
            ASSERT_NE(point, std::string::npos) << text;
            const std::size_t decimals = text.size() - point - 1;
            const std::size_t least = p == k2 ? 2 : 3;
            ASSERT_TRUE(decimals == least || (decimals == least + 1 && text.back() != '0')) << text;
            // At least one digit stands before the point, so after a minus sign the point is at
            // index 2 or later.
            ASSERT_GE(point, text.front() == '-' ? 2u : 1u) << text;
            const double back = readnum(text);
            // Rounding may move the value by half a unit of the last optional decimal: 0.0005 for
            // three decimals, 0.00005 for four. The factor and the relative term leave room for
            // floating-point error, which at 1e12 allows a further 0.001.
            ASSERT_LE(std::fabs(back - x), (p == k2 ? 0.0005 : 0.00005) * (1 + 1e-9) + std::fabs(x) * 1e-15) << text;
        }
    }
    // DBL_MAX has 309 digits before the point; the point and two decimals add three.
    EXPECT_EQ(showpattern(DBL_MAX, k2).size(), 309u + 3u);
}

} // namespace
} // namespace roadworks
