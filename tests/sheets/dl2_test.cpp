/*
 * Checks the dl2 sheet from two sides: what Calculate writes for given texts, and whether the
 * sheet's design data agrees with itself. The calculation cases overlay a common example with a
 * few changed fields, while the design tests walk the window's controls, tab order and clear
 * steps. Both sides share the tables of inputs, results and thicknesses below, so a field added to
 * the sheet or moved between groups has to be changed there first.
 */
#include "sheets/road/dl2.h"

#include "sheet_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace roadworks {
namespace {

using namespace cases;

// Text1 and Text3 drive the results Text6 to Text14, Text2 and Text4 drive Text16 to Text24, and
// the last four feed the sidewalk. Text27, Text28 and Text30 draw on both kerb lengths, Text3 and
// Text4.
const Named kExample = {
    {"Text1", "1000"}, {"Text2", "400"}, {"Text3", "200"},  {"Text4", "180"},
    {"Text25", "100"}, {"Text26", "90"}, {"Text39", "500"}, {"Text40", "150"},
};

// Text6 is 1000 - 0.35 * 200 = 930 and Text16 is 400 - 0.35 * 180 = 337. Text12 is 1000 + 200 *
// (0.2125 + half the layer sum 0.305) = 1073, and Text14 adds 200 * (0.1 + 0.2) for 1133. Text27
// is 200 + 180 and Text29 is 100 + 90. Text30 is 0.036875 * 380 + 0.021 * 190 = 18.0025. Text32 is
// 500 - 0.12 * 190 - 0.125 * 150 = 458.45.
const Named kExampleResults = {
    {"Text6", "930"},     {"Text8", "930"},     {"Text10", "930"}, {"Text12", "1073"},    {"Text14", "1133"},
    {"Text16", "337"},    {"Text18", "337"},    {"Text20", "337"}, {"Text22", "459.85"},  {"Text24", "504.85"},
    {"Text27", "380"},    {"Text28", "380"},    {"Text29", "190"}, {"Text30", "18.0025"}, {"Text32", "458.45"},
    {"Text34", "458.45"}, {"Text36", "458.45"}, {"Text38", "500"},
};

// These are the texts a fresh sheet must hold. The first five belong to the Text12 and Text14
// sums, the last five to Text22 and Text24. The fifth of each group counts in full and only in the
// sub-base, while the other four count by half in the base.
const Named kThicknesses = {
    {"Text5", "0.035"},  {"Text7", "0.065"},  {"Text9", "0.005"}, {"Text11", "0.2"},  {"Text13", "0.2"},
    {"Text15", "0.035"}, {"Text17", "0.045"}, {"Text19", "0.01"}, {"Text21", "0.15"}, {"Text23", "0.15"},
};

// Emptying all ten does not reduce the base to the lane area, because a fixed share of the kerb
// length remains: 1000 + 0.2125 * 200 = 1042.5.
const Named kEmptyThicknesses = {
    {"Text5", ""},  {"Text7", ""},  {"Text9", ""},  {"Text11", ""}, {"Text13", ""},
    {"Text15", ""}, {"Text17", ""}, {"Text19", ""}, {"Text21", ""}, {"Text23", ""},
};

// Must stay free of names found in the result or thickness tables, since the design tests merge
// these groups and count the fields.
const std::vector<std::string> kInputs = {"Text1", "Text2", "Text3", "Text4", "Text25", "Text26", "Text39", "Text40"};

// The eight inputs and the eighteen results, each counted once.
std::map<std::string, int> oncePerInputAndResult()
{
    std::map<std::string, int> once;
    // Assigned rather than incremented, so the expected count stays one; it is the maps built from
    // the sheet that count up and expose duplicates.
    for (const std::string &input : kInputs)
        once[input] = 1;
    for (const auto &[result, text] : kExampleResults)
        once[result] = 1;
    return once;
}

// Several cases exist because a later step reads an earlier result as its shown text of 15 digits.
// With Text1 0.1 and Text3 99999999999999.9 the base is about 36500000000000.06, shown as
// 36500000000000.1. Adding 29999999999999.97 to the shown value gives 66500000000000.1, whereas
// the unrounded base would end in .0.
class Dl2Calculate : public testing::TestWithParam<CalculateCase>
{};

// One negative result is enough for the warning, and here the sub-bases and the copied Text38
// count too. With Text39 -5 and Text40 -400 the paving is -5 - 22.8 + 50 = 22.2, so the copy alone
// raises the flag.
TEST_P(Dl2Calculate, writes_the_results_the_steps_give) { expectCalculates(dl2Sheet(), GetParam()); }

// Runs over the same cases, because Calculate reads some of its own results back: leftovers from
// one run must not leak into the next.
TEST_P(Dl2Calculate, a_second_calculate_writes_the_same_texts)
{
    const NamedOutcome first = calculateNamed(dl2Sheet(), GetParam().typed);
    // Must stop here on a refusal, as the fields of the first outcome are the input of the second
    // run.
    ASSERT_FALSE(first.refused()) << first.refusal;
    const NamedOutcome second = calculateNamed(dl2Sheet(), first.fields);
    ASSERT_FALSE(second.refused()) << second.refusal;
    // Compares the complete field set, so inputs and thicknesses must survive the round trip
    // unchanged as well.
    EXPECT_EQ(second.fields, first.fields);
    EXPECT_EQ(second.warn, first.warn);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Dl2Calculate, testing::Values(
    CalculateCase{"worked_example", kExample, kExampleResults, false},
    CalculateCase{"three_negative_lane_results_warn_once", with(kExample, {{"Text1", "50"}}),
            with(kExampleResults, {{"Text6", "-20"}, {"Text8", "-20"}, {"Text10", "-20"}, {"Text12", "123"}, {"Text14", "183"}}), true},
    CalculateCase{"zero_paving_does_not_warn", with(kExample, {{"Text25", ""}, {"Text26", ""}, {"Text39", "18.75"}}),
            with(kExampleResults, {{"Text29", "0"}, {"Text30", "14.0125"}, {"Text32", "0"}, {"Text34", "0"}, {"Text36", "0"},
                                   {"Text38", "18.75"}}), false},
    CalculateCase{"negative_sidewalk_area_warns", with(kExample, {{"Text39", "-5"}}),
            with(kExampleResults, {{"Text32", "-46.55"}, {"Text34", "-46.55"}, {"Text36", "-46.55"}, {"Text38", "-5"}}), true},
    CalculateCase{"negative_lime_soil_copy_alone_warns", with(kExample, {{"Text39", "-5"}, {"Text40", "-400"}}),
            with(kExampleResults, {{"Text32", "22.2"}, {"Text34", "22.2"}, {"Text36", "22.2"}, {"Text38", "-5"}}), true},
    CalculateCase{"negative_motor_sub_base_alone_warns", with(kExample, {{"Text13", "-10"}}),
            with(kExampleResults, {{"Text14", "-907"}}), true},
    CalculateCase{"negative_non_motor_sub_base_alone_warns", with(kExample, {{"Text23", "-10"}}),
            with(kExampleResults, {{"Text24", "-1322.15"}}), true},
    CalculateCase{"sidewalk_area_is_copied_as_typed", with(kExample, {{"Text39", "500m"}}),
            with(kExampleResults, {{"Text38", "500m"}}), false},
    CalculateCase{"empty_thicknesses_count_as_zero", with(kExample, kEmptyThicknesses),
            with(kExampleResults, {{"Text12", "1042.5"}, {"Text14", "1062.5"}, {"Text22", "438.25"}, {"Text24", "456.25"}}), false},
    CalculateCase{"each_thickness_counts_in_its_own_frame",
            with(kExample, {{"Text5", "0.01"}, {"Text7", "0.02"}, {"Text9", "0.04"}, {"Text11", "0.08"}, {"Text13", "0.16"},
                            {"Text15", "0.32"}, {"Text17", "0.64"}, {"Text19", "1.28"}, {"Text21", "2.56"}, {"Text23", "5.12"}}),
            with(kExampleResults, {{"Text12", "1057.5"}, {"Text14", "1109.5"}, {"Text22", "870.25"}, {"Text24", "1809.85"}}), false},
    CalculateCase{"all_inputs_empty", {},
            {{"Text6", "0"}, {"Text8", "0"}, {"Text10", "0"}, {"Text12", "0"}, {"Text14", "0"},
             {"Text16", "0"}, {"Text18", "0"}, {"Text20", "0"}, {"Text22", "0"}, {"Text24", "0"},
             {"Text27", "0"}, {"Text28", "0"}, {"Text29", "0"}, {"Text30", "0"},
             {"Text32", "0"}, {"Text34", "0"}, {"Text36", "0"}, {"Text38", ""}}, false},
    CalculateCase{"typed_results_that_are_read_back_have_no_effect",
            with(kExample, {{"Text12", "9999"}, {"Text22", "x"}, {"Text27", "-1"}, {"Text29", "100"}}), kExampleResults, false},
    CalculateCase{"base_is_read_back_as_shown", {{"Text1", "0.1"}, {"Text3", "99999999999999.9"}},
            {{"Text12", "36500000000000.1"}, {"Text14", "66500000000000.1"}}, true},
    CalculateCase{"non_motor_base_is_read_back_as_shown", {{"Text2", "0.1"}, {"Text4", "123456789012345"}},
            {{"Text22", "41049382346604.8"}, {"Text24", "71913579599691"}}, true},
    CalculateCase{"edge_flat_stone_is_read_back_as_shown", {{"Text25", "0.1"}, {"Text26", "0.7"}, {"Text39", "0.1"}},
            {{"Text29", "0.8"}, {"Text30", "0.0168"}, {"Text32", "0.004"}, {"Text34", "0.004"}, {"Text36", "0.004"}}, false},
    CalculateCase{"toe_protection_reads_the_edge_length_as_shown", {{"Text25", "0.3"}, {"Text26", "1e14"}},
            {{"Text29", "100000000000000"}, {"Text30", "2100000000000"}}, true},
    CalculateCase{"toe_protection_reads_the_flat_stone_as_shown", {{"Text3", "0.2"}, {"Text4", "123456789012345"}},
            {{"Text27", "123456789012345"}, {"Text28", "123456789012345"}, {"Text30", "4552469094830.22"}}, true},
    CalculateCase{"a_text_beyond_the_double_range_reads_as_the_largest_double", with(kExample, {{"Text1", "1e999"}}),
            with(kExampleResults, {{"Text6", "1.79769313486232E+308"}, {"Text8", "1.79769313486232E+308"},
                                   {"Text10", "1.79769313486232E+308"}, {"Text12", "1.79769313486232E+308"},
                                   {"Text14", "1.79769313486232E+308"}}), false}
), [](const auto &info) { return tagOf(info); });
// clang-format on

TEST(Dl2, writes_the_eighteen_results_and_no_other_field)
{
    // Stale results show whether Calculate wrote them; edited thicknesses
    // show whether it touched anything else.
    Named typed = with(kExample, {{"Text5", "0.04"}, {"Text23", "0.3"}});
    // Overwrites the results only; the inputs keep their example values, so the calculation still
    // goes through.
    for (const auto &[name, text] : kExampleResults)
        typed[name] = "stale";
    expectWritesExactly(dl2Sheet(), typed, namesOf(kExampleResults));
}

// Refusal covers more than infinity. With two layers of 1e308 the sum is infinite, and a kerb
// length of 0 turns the product into NaN, which must be refused as well.
class Dl2Refuses : public testing::TestWithParam<RefusalCase>
{};

// Text25 1e999 is read as the largest double rather than refused; it is the addition of 1e308 that
// goes out of range. Results written before the failing step must not reach the caller's fields.
TEST_P(Dl2Refuses, a_result_beyond_the_double_range_and_changes_no_field) { expectRefuses(dl2Sheet(), GetParam()); }

// Each case overflows at a different step, most of them after earlier
// results have already been written to the working copy.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Dl2Refuses, testing::Values(
    RefusalCase{"lane_area_less_kerb_strip", with(kExample, {{"Text1", "1.7e308"}, {"Text3", "-1e308"}})},
    RefusalCase{"base_from_an_infinite_layer_sum", with(kExample, {{"Text5", "1e308"}, {"Text7", "1e308"}})},
    RefusalCase{"base_from_an_infinite_layer_sum_times_a_zero_kerb",
                with(kExample, {{"Text5", "1e308"}, {"Text7", "1e308"}, {"Text3", "0"}})},
    RefusalCase{"motor_sub_base", with(kExample, {{"Text13", "1e308"}})},
    RefusalCase{"non_motor_sub_base", with(kExample, {{"Text23", "1e308"}})},
    RefusalCase{"flat_stone", with(kExample, {{"Text3", "1e308"}, {"Text4", "1e308"}})},
    RefusalCase{"edge_flat_stone_from_saturated_texts", with(kExample, {{"Text25", "1e999"}, {"Text26", "1e308"}})},
    RefusalCase{"paving_area", with(kExample, {{"Text39", "-1.7e308"}, {"Text40", "1e308"}})}
), [](const auto &info) { return tagOf(info); });
// clang-format on

TEST(Dl2Design, a_fresh_sheet_holds_the_thickness_defaults_and_nothing_else)
{
    // Starts from the thicknesses and adds the other two groups as empty texts, so a stray default
    // in an input or result fails the comparison.
    Named expected = kThicknesses;
    for (const std::string &input : kInputs)
        expected[input] = "";
    for (const auto &[result, text] : kExampleResults)
        expected[result] = "";
    // 10 thicknesses, 8 inputs and 18 results. A name listed in two groups would collapse into one
    // key and make the total fall short.
    ASSERT_EQ(expected.size(), 36u);
    EXPECT_EQ(named(dl2Sheet(), defaults(dl2Sheet())), expected);
}

TEST(Dl2Design, tab_order_holds_every_text_box_once_and_the_three_buttons)
{
    const WindowDesign &window = dl2Sheet().window;
    std::map<std::string_view, int> seen;
    for (std::string_view name : window.tabOrder) {
        // Counts instead of collecting names, so that a box listed twice fails below just as a
        // missing one does, which reads as 0.
        ++seen[name];
        const Control *control = window.find(name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(control->kind == ControlKind::TextBox || control->kind == ControlKind::Button) << name;
    }
    int textBoxCount = 0;
    for (const Control &control : window.controls)
        if (control.kind == ControlKind::TextBox) {
            ++textBoxCount;
            EXPECT_EQ(seen[control.name], 1) << control.name;
        }
    EXPECT_EQ(textBoxCount, 36);
    // The loop above checks text boxes only, so the buttons need their own count.
    for (std::string_view button : {"Command1", "Command2", "Command3"})
        EXPECT_EQ(seen[button], 1) << button;
    EXPECT_EQ(window.tabOrder.front(), "Text1");
}

TEST(Dl2Design, every_input_and_result_has_one_caption_and_no_thickness_has_one)
{
    std::map<std::string, int> captioned;
    // A non-empty names entry gives the field a control captions. Comparing the whole map catches
    // a missing caption, a second one and a caption on a thickness in one step.
    for (const Control &control : dl2Sheet().window.controls)
        if (!control.names.empty())
            ++captioned[std::string(control.names)];
    EXPECT_EQ(captioned, oncePerInputAndResult());
}

TEST(Dl2Design, controls_in_a_frame_lie_inside_it)
{
    const WindowDesign &window = dl2Sheet().window;
    int framed = 0;
    for (const Control &control : window.controls) {
        if (control.parent.empty())
            continue;
        ++framed;
        const Control *frame = window.find(control.parent);
        ASSERT_NE(frame, nullptr) << control.name;
        ASSERT_EQ(frame->kind, ControlKind::Frame) << control.name;
        // A child's position is measured from its frame's corner, not the window's, so the right
        // edge is compared with the frame's width alone. The next line does the same for the
        // bottom edge.
        EXPECT_LE(control.at.left + control.at.width, frame->at.width) << control.name;
        EXPECT_LE(control.at.top + control.at.height, frame->at.height) << control.name;
    }
    // 2 headings and 5 rows of three in each lane frame, a heading and 8 rows of two on the sidewalk.
    EXPECT_EQ(framed, 2 * (2 + 5 * 3) + 1 + 8 * 2);
}

TEST(Dl2Design, clear_empties_the_inputs_and_results_and_keeps_the_thicknesses)
{
    const CalculatorSheet &sheet = dl2Sheet();
    std::map<std::string, int> cleared;
    for (const ClearStep &step : sheet.clear) {
        // Gathered by count, so a field cleared twice fails, and so does a thickness that slips
        // into the clear steps.
        ++cleared[std::string(step.field)];
        EXPECT_EQ(step.text, "") << step.field;
    }
    EXPECT_EQ(cleared, oncePerInputAndResult());
    EXPECT_EQ(sheet.clearFocus, "Text1");
}

TEST(Dl2Design, commands_and_clock_name_controls_of_the_right_kind)
{
    const CalculatorSheet &sheet = dl2Sheet();
    // This local array hides the helper of the same name from the cases namespace, which therefore
    // cannot be called in this test.
    const std::pair<std::string_view, ControlKind> named[] = {
        {sheet.calculateButton, ControlKind::Button}, {sheet.clearButton, ControlKind::Button},
        {sheet.exitButton, ControlKind::Button},      {sheet.clockLabel, ControlKind::Label},
        {sheet.clearFocus, ControlKind::TextBox},
    };
    for (const auto &[name, kind] : named) {
        const Control *control = sheet.window.find(name);
        // Ends the test on an unknown name, which is why the lookups after the loop can be
        // dereferenced without another check.
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->kind, kind) << name;
    }
    EXPECT_EQ(sheet.window.find(sheet.calculateButton)->text, "计算");
    EXPECT_EQ(sheet.window.find(sheet.clearButton)->text, "清除");
    EXPECT_EQ(sheet.window.find(sheet.exitButton)->text, "退出");
    // The clock label has to be blank in the design data.
    EXPECT_EQ(sheet.window.find(sheet.clockLabel)->text, "");
}

} // namespace
} // namespace roadworks
