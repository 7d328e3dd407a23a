// A 合计 is the exact decimal sum of the texts as shown, as a user adding up
// the column by hand gets it, never a binary sum's tail.

#include "numeric/readnum.h"
#include "numeric/shownum.h"
#include "sheets/shown_sum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace roadworks {
namespace {

struct Sum {
    const char *tag;
    std::vector<std::string> texts;
    std::string exact;
    std::string shown;
};

void PrintTo(const Sum &c, std::ostream *os) { *os << c.tag; }

class Sums : public testing::TestWithParam<Sum>
{};

TEST_P(Sums, are_exact_decimals_of_the_texts_as_shown)
{
    ShownSum sum;
    for (const std::string &text : GetParam().texts)
        sum.add(text);
    EXPECT_EQ(sum.exact(), GetParam().exact);
    EXPECT_EQ(sum.shown(), GetParam().shown);
    EXPECT_EQ(sum.finite(), !GetParam().shown.empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Sums, testing::Values(
    Sum{"hundred_times_0_7", std::vector<std::string>(100, "0.7"), "70", "70"},
    Sum{"tenths_that_binary_leaves_a_tail", {"-10.5", "0.7", "0.7", "0.7", "0.1", "0.1", "0.2"}, "-8", "-8"},
    Sum{"cancelling_to_zero", {"0.1", "0.2", "-0.3"}, "0", "0"},
    Sum{"a_small_negative", {"0.0001", "-0.0004"}, "-0.0003", "-0.0003"},
    Sum{"full_width_and_read_in_part", {"１２．５", "12m", "1,500"}, "25.5", "25.5"},
    Sum{"no_number_at_all", {"", "abc", "-", "  "}, "0", "0"},
    Sum{"exponents", {"1.5e3", "2E-2", "-1e0"}, "1499.02", "1499.02"},
    Sum{"more_digits_than_shown", {"100000000000000", "0.01"}, "100000000000000.01", shownum(100000000000000.01)},
    Sum{"beyond_the_range", {"1e308", "1e308"}, "2" + std::string(308, '0'), ""},
    Sum{"an_addend_beyond_the_range", {"1e400", "-1e400"}, "0", ""},
    Sum{"below_every_double", {"1", "1e-500"}, "1", "1"}
));
// clang-format on

// Totals of random columns as a sheet shows them (one to four decimals, some
// negative) against the same sums in whole units of the last decimal. Added
// in binary, about one in fifty of these shows a tail.
TEST(ShownSum, random_columns_add_up_as_their_whole_last_decimals_do)
{
    std::mt19937_64 random(20270104);
    std::uniform_int_distribution<int> decimals(1, 4);
    std::uniform_int_distribution<int> rows(2, 300);
    std::uniform_int_distribution<std::int64_t> units(-99'999, 999'999);
    for (int column = 0; column < 2000; ++column) {
        const int places = decimals(random);
        const double scale = std::pow(10.0, places);
        ShownSum sum;
        std::int64_t expected = 0;
        for (int row = rows(random); row > 0; --row) {
            const std::int64_t value = units(random);
            expected += value;
            sum.add(shownum(double(value) / scale));
        }
        std::string digits = std::to_string(expected < 0 ? -expected : expected);
        if (digits.size() <= std::size_t(places))
            digits.insert(0, std::size_t(places) + 1 - digits.size(), '0');
        std::string text = (expected < 0 ? "-" : "") + digits.substr(0, digits.size() - std::size_t(places));
        std::string fraction = digits.substr(digits.size() - std::size_t(places));
        fraction.erase(fraction.find_last_not_of('0') + 1);
        if (!fraction.empty())
            text += "." + fraction;
        ASSERT_EQ(sum.exact(), text) << "column " << column;
        ASSERT_EQ(sum.shown(), shownum(readnum(text))) << "column " << column;
    }
}

} // namespace
} // namespace roadworks
