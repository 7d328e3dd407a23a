/*
 * Checks roundwhole against a table of doubles and their expected whole numbers, with one test per
 * row, named by its tag. The rows cover ties, both ends of the 16-bit range, doubles just below
 * 2^52 and 2^53, and values that have no whole number.
 */
#include "numeric/roundwhole.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

namespace roadworks {
namespace {

struct WholeCase {
    const char *tag;
    double value;
    // Empty for the infinities and NaN. Two empty optionals compare equal, so the NaN row can pass
    // although NaN itself equals nothing.
    std::optional<double> whole;
};

// GoogleTest calls this to print a parameter, so a failing row shows its tag.
void PrintTo(const WholeCase &c, std::ostream *os) { *os << c.tag; }

class RoundwholeGives : public testing::TestWithParam<WholeCase>
{};

TEST_P(RoundwholeGives, the_nearest_whole_number_halves_to_even_at_any_size)
{
    EXPECT_EQ(roundwhole(GetParam().value), GetParam().whole);
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, RoundwholeGives, testing::Values(
    WholeCase{"half_down_to_even", 2.5, 2.0},
    WholeCase{"half_up_to_even", 3.5, 4.0},
    WholeCase{"negative_half_to_even", -2.5, -2.0},
    WholeCase{"nearer_up", 2.7, 3.0},
    WholeCase{"nearer_down", -2.4999, -2.0},
    WholeCase{"past_the_16_bit_top_to_even", 32767.5, 32768.0},
    WholeCase{"past_the_16_bit_bottom", -32768.6, -32769.0},
    WholeCase{"lane_of_a_long_road", 40000.5, 40000.0},
    WholeCase{"odd_below_two_to_the_53", 9007199254740991.0, 9007199254740991.0},
    WholeCase{"last_half_below_two_to_the_52", 4503599627370495.5, 4503599627370496.0},
    WholeCase{"last_odd_half_below_two_to_the_52", 4503599627370494.5, 4503599627370494.0},
    WholeCase{"huge_is_whole_already", 1e300, 1e300},
    WholeCase{"largest_double", DBL_MAX, DBL_MAX},
    WholeCase{"smallest_subnormal", 4.9406564584124654e-324, 0.0},
    WholeCase{"infinity", kInf, std::nullopt},
    WholeCase{"minus_infinity", -kInf, std::nullopt},
    WholeCase{"nan", std::nan(""), std::nullopt}
), [](const testing::TestParamInfo<WholeCase> &info) { return std::string(info.param.tag); });
// clang-format on

} // namespace
} // namespace roadworks
