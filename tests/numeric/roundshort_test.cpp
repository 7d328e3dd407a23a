/*
 * Checks roundshort, which rounds a double to a 16-bit whole number, with halves going to the even
 * neighbour, and gives no value when the result does not fit. A table covers ties, the edges of
 * the range and values that are not finite; a last test changes the processor's rounding mode
 * around the calls.
 */
#include "numeric/roundshort.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <string>

namespace roadworks {
namespace {

struct RoundCase {
    const char *tag;
    double value;
    // Empty when the rounded value lies outside -32768 to 32767. The range applies after rounding:
    // 32767.5 ties to 32768 and has none, while -32768.5 ties to -32768 and still fits.
    std::optional<std::int16_t> whole;
};

void PrintTo(const RoundCase &c, std::ostream *os) { *os << c.tag; }

class RoundshortGives : public testing::TestWithParam<RoundCase>
{};

TEST_P(RoundshortGives, the_nearest_whole_number_halves_to_even)
{
    EXPECT_EQ(roundshort(GetParam().value), GetParam().whole);
}

constexpr auto kNone = std::nullopt;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, RoundshortGives, testing::Values(
    RoundCase{"half_down_to_even", 2.5, 2},
    RoundCase{"half_up_to_even", 3.5, 4},
    RoundCase{"negative_half_to_even", -2.5, -2},
    RoundCase{"negative_half_up_to_even", -3.5, -4},
    RoundCase{"half_of_zero", 0.5, 0},
    RoundCase{"negative_half_of_zero", -0.5, 0},
    RoundCase{"thousand_and_a_half", 1000.5, 1000},
    RoundCase{"thousand_one_and_a_half", 1001.5, 1002},
    RoundCase{"base_area_tie", 1036.5, 1036},
    RoundCase{"nearer_up", 2.7, 3},
    RoundCase{"nearer_down_negative", -2.7, -3},
    RoundCase{"just_below_half", 2.4999, 2},
    RoundCase{"just_below_half_exactly", std::nextafter(0.5, 0.0), 0},
    RoundCase{"just_above_half", std::nextafter(0.5, 1.0), 1},
    RoundCase{"upper_in_range", 32767.4, 32767},
    RoundCase{"upper_just_below_limit", std::nextafter(32767.5, 0.0), 32767},
    RoundCase{"upper_limit_has_none", 32767.5, kNone},
    RoundCase{"above_range", 40000.0, kNone},
    RoundCase{"lower_limit", -32768.5, -32768},
    RoundCase{"lower_whole", -32768.0, -32768},
    RoundCase{"below_lower_limit", std::nextafter(-32768.5, -40000.0), kNone},
    RoundCase{"far_below", -1e300, kNone},
    RoundCase{"infinity", std::numeric_limits<double>::infinity(), kNone},
    RoundCase{"nan", std::numeric_limits<double>::quiet_NaN(), kNone},
    RoundCase{"negative_zero", -0.0, 0}
), [](const testing::TestParamInfo<RoundCase> &info) { return std::string(info.param.tag); });
// clang-format on

TEST(Roundshort, does_not_depend_on_the_rounding_mode)
{
    // Rounding upward would turn 2.5 into 3 and -2.7 into -2 in a function that followed the mode.
    std::fesetround(FE_UPWARD);
    const auto half = roundshort(2.5);
    const auto negative = roundshort(-2.7);
    // The results are kept and the default mode is set again before anything is compared, so the
    // checks and later tests in this thread do not run under the changed mode.
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(half, 2);
    EXPECT_EQ(negative, -3);
}

} // namespace
} // namespace roadworks
