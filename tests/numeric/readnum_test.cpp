/*
 * Checks readnum, which takes the number a text begins with, and readsEntirely, which tells
 * whether the text is nothing but that number. Two tables of cases drive the parameterized tests,
 * and the second also holds readnumFully to the answers of the other two functions. The single
 * tests after them use very long texts, where digits and exponent must be weighed together and
 * rounding depends on digits far to the right.
 */
#include "numeric/readnum.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace roadworks {
namespace {

// A text and the exact double expected from it. Reading does not fail: a text with no number gives
// 0, and one too large gives the largest finite double of its sign.
struct ReadCase {
    const char *tag;
    std::string text;
    double value;
};

void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.tag; }

class ReadnumReads : public testing::TestWithParam<ReadCase>
{};

// Reading stops at the first character that cannot continue the number, and what came before
// counts: "1,5" gives 1, "1。2。3" gives 1.2 and "12e+" gives 12. A plus sign in front is not
// accepted, so "+5" gives 0.
TEST_P(ReadnumReads, the_number_the_text_begins_with)
{
    const ReadCase &c = GetParam();
    const double got = readnum(c.text);
    EXPECT_EQ(got, c.value) << "text \"" << c.text << "\"";
    // Zero and negative zero compare equal, so the sign needs a check of its own. "-0" and the
    // underflowing "-1e-999999999999" must keep their minus, while a lone "-" gives a plain 0.
    EXPECT_EQ(std::signbit(got), std::signbit(c.value)) << "text \"" << c.text << "\"";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ReadnumReads, testing::Values(
    ReadCase{"empty", "", 0.0},
    ReadCase{"one_blank", " ", 0.0},
    ReadCase{"blanks_and_tabs", " \t  ", 0.0},
    ReadCase{"tab_alone", "\t", 0.0},
    ReadCase{"blank_then_tab", " \t", 0.0},
    ReadCase{"tab_then_number", "\t5", 5.0},
    ReadCase{"whole", "12", 12.0},
    ReadCase{"decimal", "12.5", 12.5},
    ReadCase{"negative", "-3", -3.0},
    ReadCase{"leading_point", ".5", 0.5},
    ReadCase{"negative_leading_point", "-.5", -0.5},
    ReadCase{"trailing_point", "5.", 5.0},
    ReadCase{"small_fraction", "0.036875", 0.036875},
    ReadCase{"leading_blanks", "   42", 42.0},
    ReadCase{"unit_after", "12m", 12.0},
    ReadCase{"second_point_stops", "3.2.1", 3.2},
    ReadCase{"comma_stops", "1,5", 1.0},
    ReadCase{"letters", "abc", 0.0},
    ReadCase{"lone_minus", "-", 0.0},
    ReadCase{"lone_point", ".", 0.0},
    ReadCase{"minus_point", "-.", 0.0},
    ReadCase{"letter_first", "m12", 0.0},
    ReadCase{"blank_inside_stops", "1 000", 1.0},
    ReadCase{"minus_then_blank", "- 5", 0.0},
    ReadCase{"plus_is_not_a_number", "+5", 0.0},
    ReadCase{"inf", "inf", 0.0},
    ReadCase{"infinity", "Infinity", 0.0},
    ReadCase{"nan", "nan", 0.0},
    ReadCase{"negative_inf", "-inf", 0.0},
    ReadCase{"hex_prefix", "0x1A", 0.0},
    ReadCase{"octal_looking", "017", 17.0},
    ReadCase{"exponent", "1E3", 1000.0},
    ReadCase{"exponent_lower_signed", "2.5e-3", 0.0025},
    ReadCase{"exponent_plus", "1.5E+20", 1.5e20},
    ReadCase{"exponent_without_digits", "12e", 12.0},
    ReadCase{"exponent_sign_without_digits", "12e+", 12.0},
    ReadCase{"exponent_then_letters", "12em", 12.0},
    ReadCase{"negative_zero", "-0", -0.0},
    ReadCase{"full_width_digits", "１２．５", 12.5},
    ReadCase{"full_width_minus", "－３", -3.0},
    ReadCase{"chinese_full_stop", "1000。5", 1000.5},
    ReadCase{"chinese_full_stop_first", "。25", 0.25},
    ReadCase{"second_chinese_full_stop_stops", "1。2。3", 1.2},
    ReadCase{"mixed_widths", "1２.５m", 12.5},
    ReadCase{"ideographic_space_first", "\u3000７", 7.0},
    ReadCase{"full_width_comma_stops", "１，５", 1.0},
    ReadCase{"chinese_text", "一百", 0.0},
    ReadCase{"overflow_saturates", "1e400", DBL_MAX},
    ReadCase{"negative_overflow_saturates", "-1" + std::string(400, '0'), -DBL_MAX},
    ReadCase{"huge_exponent", "1e999999999999999999", DBL_MAX},
    ReadCase{"underflow_to_zero", "1e-400", 0.0},
    ReadCase{"negative_underflow", "-1e-999999999999", -0.0},
    ReadCase{"zero_with_huge_exponent", "0e999999", 0.0},
    ReadCase{"smallest_subnormal", "4.9406564584124654e-324", 4.9406564584124654e-324},
    ReadCase{"largest_finite", "1.7976931348623157e308", DBL_MAX},
    ReadCase{"nearest_double", "0.1", 0.1},
    ReadCase{"nul_stops", std::string("5\0" "6", 3), 5.0},
    ReadCase{"broken_utf8_stops", "7\xEF\xBC", 7.0}
), [](const testing::TestParamInfo<ReadCase> &info) { return std::string(info.param.tag); });
// clang-format on

struct WholeCase {
    // A text and whether the whole of it is a number. An empty or blank text counts as entire, and
    // so does "1e400", although its value has to be cut to the largest double.
    const char *tag;
    std::string text;
    bool entirely;
};

void PrintTo(const WholeCase &c, std::ostream *os) { *os << c.tag; }

class ReadsEntirely : public testing::TestWithParam<WholeCase>
{};

TEST_P(ReadsEntirely, only_a_text_that_is_one_number_with_blanks_around_it)
{
    const WholeCase &c = GetParam();
    EXPECT_EQ(readsEntirely(c.text), c.entirely) << "text \"" << c.text << "\"";
    // One reading gives both answers, the same.
    const NumberRead both = readnumFully(c.text);
    // The flag and the value are independent. "12m" is not entire, yet its value must still be the
    // 12 that readnum gives.
    EXPECT_EQ(both.entire, c.entirely) << "text \"" << c.text << "\"";
    EXPECT_EQ(both.value, readnum(c.text)) << "text \"" << c.text << "\"";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ReadsEntirely, testing::Values(
    WholeCase{"empty", "", true},
    WholeCase{"blanks", " \t\u3000 ", true},
    WholeCase{"plain", "1000", true},
    WholeCase{"blanks_around", "  12.5\t ", true},
    WholeCase{"trailing_point", "5.", true},
    WholeCase{"exponent", "1E3", true},
    WholeCase{"full_width", "１２．５\u3000", true},
    WholeCase{"chinese_full_stop", "1000。5", true},
    WholeCase{"overflow", "1e400", true},
    WholeCase{"thousands_comma", "1,000", false},
    WholeCase{"thousands_blank", "4 000", false},
    WholeCase{"unit", "12m", false},
    WholeCase{"letters", "abc", false},
    WholeCase{"lone_minus", "-", false},
    WholeCase{"lone_point", ".", false},
    WholeCase{"exponent_without_digits", "12e", false},
    WholeCase{"second_point", "3.2.1", false},
    WholeCase{"full_width_comma", "８，０００", false},
    WholeCase{"broken_utf8", "7\xEF\xBC", false}
), [](const testing::TestParamInfo<WholeCase> &info) { return std::string(info.param.tag); });
// clang-format on

TEST(Readnum, reads_a_text_of_a_hundred_thousand_digits)
{
    // A 1 and 99 999 zeros, which is 1E+99999 and far above the largest double, though no exponent
    // is written.
    const std::string longWhole = "1" + std::string(99'999, '0');
    EXPECT_EQ(readnum(longWhole), DBL_MAX);

    // The 1 stands in decimal place 99 991, so the value is 1E-99991, far below the smallest
    // subnormal.
    const std::string longFraction = "0." + std::string(99'990, '0') + "1";
    EXPECT_EQ(readnum(longFraction), 0.0);

    // The added ones begin at the 21st decimal. They change the value by less than 1E-20, while
    // doubles near 3 lie about 4E-16 apart, so the nearest double stays the same.
    const std::string manyDigitsOfPi = "3.14159265358979323846" + std::string(99'970, '1');
    EXPECT_EQ(readnum(manyDigitsOfPi), 3.14159265358979323846);
}

TEST(Readnum, weighs_a_huge_exponent_against_as_many_digits)
{
    // 1E+799999 and 1E-800000: the exponent outweighs the 200 000 digits.
    EXPECT_EQ(readnum("0." + std::string(200'000, '0') + "1e1000000"), DBL_MAX);
    // The digits alone are 1E+200000, and taking 1 000 000 from that exponent leaves it far too
    // small for a double.
    EXPECT_EQ(readnum("1" + std::string(200'000, '0') + "e-1000000"), 0.0);
    // 1E+99 and 1E-101: the digits bring a big exponent back into range.
    EXPECT_EQ(readnum("0." + std::string(200'000, '0') + "1e200100"), 1e99);
    // Here 200 000 - 200 101 = -101. The exponent alone would underflow and the digits alone would
    // overflow, so neither may be cut off before the two are added.
    EXPECT_EQ(readnum("1" + std::string(200'000, '0') + "e-200101"), 1e-101);
}

// An exact tie goes to the neighbour with the even last bit, which is 1. The second text only adds
// a final digit 1, which lifts it above the tie, so digits beyond the usual 17 must still count.
TEST(Readnum, rounds_a_long_decimal_to_the_nearest_double)
{
    // Halfway between 1 and the next double, plus a little far down the digits.
    EXPECT_EQ(readnum("1.00000000000000011102230246251565404236316680908203125"), 1.0);
    EXPECT_EQ(readnum("1.000000000000000111022302462515654042363166809082031251"), std::nextafter(1.0, 2.0));
}

} // namespace
} // namespace roadworks
