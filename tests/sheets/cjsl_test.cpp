/*
 * Feeds typed texts into the cjsl sheet and checks the result texts, the warning flag and the
 * refusals that come back. The cases are rows of data: a base set of inputs is overlaid with the
 * few fields a case changes, and one shared helper per suite runs them. The expected texts pin
 * rounding, number format and which results rest on others, so a change to a formula or a default
 * thickness shows up here as changed strings.
 */
#include "sheets/road/cjsl.h"

#include "sheet_cases.h"

#include <gtest/gtest.h>

#include <string>

namespace roadworks {
namespace {

using namespace cases;

// No thickness is listed here, yet the results depend on some: typing 0.3 into ehssdw moves ehsssl
// from 1073.00 to 1083.00. The expectations built on this set therefore also rest on the
// thicknesses the sheet starts with.
const Named kExample = {{"cdmj", "1000"}, {"cscd", "200"}, {"rxdmj", "500"}, {"zbpscd", "100"}};

const Named kExampleResults = {
    {"pssl", "200"},  {"cssl", "200"},       {"zbpssl", "100"}, {"xlslqsl", "930"},   {"zlslqsl", "930"},
    {"xfcsl", "930"}, {"ehsssl", "1073.00"}, {"htsl", "1113"},  {"hnthjsl", "9.475"}, {"dbmjsl", "463"},
    {"sjsl", "463"},  {"xshntsl", "463"},    {"shtsl", "500"},
};

// Single spaces rather than empty texts: they count as zero in the arithmetic, but a copied field
// must still hand the space on.
const Named kClearedInputs = {{"cdmj", " "}, {"cscd", " "}, {"rxdmj", " "}, {"zbpscd", " "}};
// zbpssl and shtsl are left out because they copy their input, so the two blank cases expect
// different texts there: a space in one, an empty text in the other. ehsssl keeps its two decimals
// even at zero.
const Named kBlankResults = {
    {"pssl", "0"}, {"cssl", "0"},    {"xlslqsl", "0"}, {"zlslqsl", "0"}, {"xfcsl", "0"},   {"ehsssl", "0.00"},
    {"htsl", "0"}, {"hnthjsl", "0"}, {"dbmjsl", "0"},  {"sjsl", "0"},    {"xshntsl", "0"},
};

// The rounding cases show where halves go to the even neighbour: cscd and cdmj are rounded before
// use, and the base after its sum. With cscd 100 the base is 1036.5, written as 1036.00, and htsl
// builds on the rounded number: 1036 + 20 = 1056. The asphalt result is not rounded to a whole
// number, so cscd -10 gives 1003.5.
class CjslCalculate : public testing::TestWithParam<CalculateCase>
{};

// The warning flag is compared too. A negative asphalt or paving result raises it and zero does
// not: cdmj 70 gives 70 - 70 = 0 without a warning. A negative kerb, base or lime soil leaves it
// down, as cscd -32768.6 shows with ehsssl at -10961.00.
TEST_P(CjslCalculate, writes_the_results_the_steps_give) { expectCalculates(cjslSheet(), GetParam()); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, CjslCalculate, testing::Values(
    CalculateCase{"worked_example", kExample, kExampleResults, false},
    CalculateCase{"negative_asphalt_area_warns", with(kExample, {{"cdmj", "50"}}),
             with(kExampleResults, {{"xlslqsl", "-20"}, {"zlslqsl", "-20"}, {"xfcsl", "-20"}, {"ehsssl", "123.00"}, {"htsl", "163"}}), true},
    CalculateCase{"two_negative_results_warn_once", with(kExample, {{"cdmj", "50"}, {"rxdmj", "20"}}),
             {{"dbmjsl", "-17"}, {"sjsl", "-17"}, {"xshntsl", "-17"}, {"shtsl", "20"}, {"xlslqsl", "-20"}}, true},
    CalculateCase{"zero_passes", with(kExample, {{"cdmj", "70"}}),
             {{"xlslqsl", "0"}, {"zlslqsl", "0"}, {"xfcsl", "0"}, {"ehsssl", "143.00"}, {"htsl", "183"}}, false},
    CalculateCase{"blank_inputs_after_clear", kClearedInputs,
             with(kBlankResults, {{"zbpssl", " "}, {"shtsl", " "}}), false},
    CalculateCase{"empty_inputs_of_a_fresh_sheet", {},
             with(kBlankResults, {{"zbpssl", ""}, {"shtsl", ""}}), false},
    CalculateCase{"kerb_half_to_even_down", with(kExample, {{"cscd", "2.5"}}), {{"pssl", "2"}, {"cssl", "2"}}, false},
    CalculateCase{"kerb_half_to_even_up", with(kExample, {{"cscd", "3.5"}}), {{"pssl", "4"}, {"cssl", "4"}}, false},
    CalculateCase{"lane_half_to_even_down", with(kExample, {{"cdmj", "1000.5"}}), kExampleResults, false},
    CalculateCase{"lane_half_to_even_up", with(kExample, {{"cdmj", "1001.5"}}),
             {{"xlslqsl", "932"}, {"ehsssl", "1075.00"}, {"htsl", "1115"}}, false},
    CalculateCase{"base_area_tie_goes_to_even", with(kExample, {{"cscd", "100"}}),
             {{"ehsssl", "1036.00"}, {"htsl", "1056"}, {"xlslqsl", "965"}, {"hnthjsl", "5.7875"}, {"dbmjsl", "475.5"}}, false},
    CalculateCase{"edge_length_copied_not_read", with(kExample, {{"zbpscd", "abc"}}),
             {{"zbpssl", "abc"}, {"hnthjsl", "7.375"}, {"dbmjsl", "475"}}, false},
    CalculateCase{"upper_end_of_lane_area", with(kExample, {{"cdmj", "32767.4"}, {"cscd", "0"}}),
             {{"xlslqsl", "32767"}, {"zlslqsl", "32767"}, {"xfcsl", "32767"}, {"ehsssl", "32767.00"},
              {"htsl", "32767"}, {"hnthjsl", "2.1"}, {"dbmjsl", "488"}}, false},
    CalculateCase{"base_thickness_changes_base_and_lime_soil", with(kExample, {{"ehssdw", "0.3"}}),
             {{"ehsssl", "1083.00"}, {"htsl", "1123"}}, false},
    CalculateCase{"lime_soil_thickness_changes_lime_soil_only", with(kExample, {{"htdw", "0.3"}}),
             {{"ehsssl", "1073.00"}, {"htsl", "1123"}}, false},
    CalculateCase{"sidewalk_thicknesses_enter_nothing",
             with(kExample, {{"dbdw", "abc"}, {"sjdw", ""}, {"xshntdw", "99"}, {"shtdw", "-1"}}), kExampleResults, false},
    CalculateCase{"negative_kerb_is_not_tested", with(kExample, {{"cscd", "-10"}}),
             {{"pssl", "-10"}, {"cssl", "-10"}, {"xlslqsl", "1003.5"}, {"zlslqsl", "1003.5"}, {"xfcsl", "1003.5"},
              {"ehsssl", "996.00"}, {"htsl", "994"}, {"hnthjsl", "1.73125"}, {"dbmjsl", "489.25"}}, false},
    CalculateCase{"base_rests_on_the_whole_number_not_its_text", with(kExample, {{"ehsssl", "9999"}}), {{"htsl", "1113"}}, false},
    CalculateCase{"typed_results_are_overwritten", with(kExample, {{"dbmjsl", "-5"}, {"sjsl", "x"}}),
             {{"dbmjsl", "463"}, {"sjsl", "463"}}, false},
    CalculateCase{"full_width_digits_read_as_digits", {{"cdmj", "１０００"}, {"cscd", "２００"}, {"rxdmj", "500"}, {"zbpscd", "100"}},
             with(kExampleResults, {}), false},
    CalculateCase{"lowest_kerb_and_lane", {{"cdmj", "-32768.5"}, {"cscd", "0"}}, {{"xlslqsl", "-32768"}, {"ehsssl", "-32768.00"}}, true},
    // Beyond the 16-bit range the whole numbers go on, rounded the same way.
    CalculateCase{"road_of_two_and_a_half_kilometres", {{"cdmj", "40000"}, {"cscd", "4000"}},
             {{"pssl", "4000"}, {"cssl", "4000"}, {"xlslqsl", "38600"}, {"ehsssl", "41460.00"}, {"htsl", "42260"},
              {"hnthjsl", "147.5"}, {"dbmjsl", "-500"}}, true},
    CalculateCase{"kerb_tie_beyond_the_range_goes_to_even", with(kExample, {{"cscd", "32767.5"}}),
             {{"pssl", "32768"}, {"cssl", "32768"}, {"xlslqsl", "-10468.8"}, {"ehsssl", "12960.00"}, {"htsl", "19513.6"}}, true},
    CalculateCase{"kerb_below_the_range", with(kExample, {{"cscd", "-32768.6"}}),
             {{"pssl", "-32769"}, {"ehsssl", "-10961.00"}, {"htsl", "-17514.8"}}, false},
    CalculateCase{"lane_tie_beyond_the_range_goes_to_even", with(kExample, {{"cdmj", "32768.5"}}),
             {{"xlslqsl", "32698"}, {"ehsssl", "32841.00"}}, false},
    CalculateCase{"base_above_the_range", with(kExample, {{"cdmj", "32767"}, {"cscd", "100"}}),
             {{"xlslqsl", "32732"}, {"ehsssl", "32804.00"}, {"htsl", "32824"}}, false},
    CalculateCase{"kerb_and_lane_of_a_billion", with(kExample, {{"cscd", "1e9"}, {"cdmj", "1e9"}}),
             {{"pssl", "1000000000"}, {"xlslqsl", "650000000"}, {"ehsssl", "1365000000.00"}, {"htsl", "1565000000"}}, true},
    CalculateCase{"base_from_a_huge_thickness_is_whole_already", with(kExample, {{"xlsdw", "1e300"}}),
             {{"htsl", "1E+302"}, {"xlslqsl", "930"}}, false}
), [](const auto &info) { return tagOf(info); });
// clang-format on

TEST(Cjsl, copies_and_writes_only_the_thirteen_results)
{
    // The edited thicknesses are there to reveal a write outside the result list, which is taken
    // from the keys of kExampleResults. A result added to the sheet must be added there as well.
    expectWritesExactly(cjslSheet(), with(kExample, {{"dbdw", "7"}, {"xlsdw", "0.04"}}), namesOf(kExampleResults));
}

// Huge texts are not refused as such: 1e400 reads as the largest double, and the usual factor of
// 0.365 would keep the base finite. Raising ehssdw to 10 adds 5 times the kerb length, and only
// then does the base overflow.
class CjslRefuses : public testing::TestWithParam<RefusalCase>
{};

TEST_P(CjslRefuses, a_value_it_cannot_compute_and_changes_no_field) { expectRefuses(cjslSheet(), GetParam()); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, CjslRefuses, testing::Values(
    RefusalCase{"base_from_infinite_thickness_sum", with(kExample, {{"xlsdw", "1e308"}, {"zlsdw", "1e308"}})},
    RefusalCase{"base_of_the_largest_kerb_overflows", with(kExample, {{"cscd", "1e400"}, {"ehssdw", "10"}})},
    RefusalCase{"lime_soil_overflows", with(kExample, {{"htdw", "1e308"}})},
    RefusalCase{"paving_overflows", with(kExample, {{"rxdmj", "-1.7e308"}, {"zbpscd", "1e308"}})}
), [](const auto &info) { return tagOf(info); });
// clang-format on

} // namespace
} // namespace roadworks
