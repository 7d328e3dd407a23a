/*
 * Checks the sheet returned by jtgclSheet() in two ways: by running typed texts through its
 * calculation and by inspecting its design. The calculation and refusal cases mostly start from
 * one worked example, or from all-zero results, and change a few texts; helpers from sheet_cases.h
 * run them. The design tests calculate nothing and read the tab order, the defaults, the clear
 * steps and the control geometry straight from the sheet.
 */
#include "sheets/traffic/jtgcl.h"

#include "sheet_cases.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace roadworks {
namespace {

using namespace cases;

// A changed figure here has to be carried into kExampleResults and into the cases that list
// results of their own, such as each_width_belongs_to_its_own_line.
const Named kExample = {
    {"Text3", "250"}, {"Text5", "0.15"}, {"Text4", "120"}, {"Text6", "0.15"}, {"Text12", "96"},
    {"Text1", "4"},   {"Text2", "2"},    {"Text13", "1"},  {"Text14", "3"},   {"Text15", "5.5"},
};

// Text7 is 250 × 0.15 × 0.4 = 15, Text8 is 120 × 0.15 = 18 and Text9 is 96 × 0.4 = 38.4. Text10
// agrees with 4 × 0.54 + 2 × 0.75 + 1 × 0.986 + 3 × 1.25 + 5.5 = 13.896, and Text11 adds the four
// up to 85.296.
const Named kExampleResults = {
    {"Text7", "15"}, {"Text8", "18"}, {"Text9", "38.4"}, {"Text10", "13.896"}, {"Text11", "85.296"},
};

// Calculating with blank inputs writes "0" into these fields, whereas their design defaults are
// blank.
const Named kZeroResults = {{"Text7", "0"}, {"Text8", "0"}, {"Text9", "0"}, {"Text10", "0"}, {"Text11", "0"}};

// The texts that Clear leaves on a sheet that held the worked example.
Named cleared()
{
    Named fields = with(named(jtgclSheet(), defaults(jtgclSheet())), kExample);
    // Plays the clear steps over the filled sheet. at() throws for a field the map lacks, so a
    // step with a wrong name fails the test instead of adding an entry.
    for (const ClearStep &step : jtgclSheet().clear)
        fields.at(std::string(step.field)) = step.text;
    return fields;
}

class JtgclCalculate : public testing::TestWithParam<CalculateCase>
{};

TEST_P(JtgclCalculate, writes_the_results_the_steps_give_and_never_warns)
{
    expectCalculates(jtgclSheet(), GetParam());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, JtgclCalculate, testing::Values(
    // 96 x 0.4 is 38.400000000000006; the total adds the "38.4" on screen.
    CalculateCase{"worked_example", kExample, kExampleResults},
    CalculateCase{"fresh_sheet_with_nothing_typed", {}, kZeroResults},
    CalculateCase{"after_clear_the_widths_stay", cleared(),
              with(kZeroResults, {{"Text5", "0.15"}, {"Text6", "0.15"}})},
    // The defaults give both lines the same width; different ones show which line each belongs to.
    CalculateCase{"each_width_belongs_to_its_own_line", with(kExample, {{"Text5", "0.2"}, {"Text6", "0.1"}}),
              {{"Text7", "20"}, {"Text8", "12"}, {"Text9", "38.4"}, {"Text11", "84.296"}}},
    CalculateCase{"a_fractional_count", {{"Text1", "2.5"}},
              with(kZeroResults, {{"Text10", "1.35"}, {"Text11", "1.35"}})},
    CalculateCase{"every_count_fractional", {{"Text1", "2.5"}, {"Text2", "0.5"}, {"Text13", "1.5"}, {"Text14", "0.2"}},
              with(kZeroResults, {{"Text10", "3.454"}, {"Text11", "3.454"}})},
    CalculateCase{"a_negative_length_gives_a_negative_area", {{"Text3", "-100"}, {"Text5", "0.15"}},
              with(kZeroResults, {{"Text7", "-6"}, {"Text11", "-6"}})},
    CalculateCase{"negative_everywhere_still_no_warning",
              {{"Text3", "-100"}, {"Text4", "-40"}, {"Text12", "-10"}, {"Text15", "-1"}},
              {{"Text7", "-6"}, {"Text8", "-6"}, {"Text9", "-4"}, {"Text10", "-1"}, {"Text11", "-17"}}},
    // Each product is 3.999999999999996 and shows "4"; their own sum would show
    // "7.99999999999999", the shown figures add up to 8.
    CalculateCase{"total_adds_the_shown_figures_not_the_products",
              {{"Text3", "9.99999999999999"}, {"Text5", "1"}, {"Text12", "9.99999999999999"}},
              {{"Text7", "4"}, {"Text8", "0"}, {"Text9", "4"}, {"Text10", "0"}, {"Text11", "8"}}},
    CalculateCase{"typed_results_are_overwritten_not_read",
              with(kExample, {{"Text7", "1000"}, {"Text8", "x"}, {"Text9", "-5"}, {"Text10", " "}, {"Text11", "1"}}),
              kExampleResults},
    CalculateCase{"text_after_a_number_is_ignored", {{"Text4", "120m"}, {"Text6", "0.15 m"}, {"Text14", "3个"}},
              {{"Text8", "18"}, {"Text10", "3.75"}, {"Text11", "21.75"}}}
), [](const auto &info) { return tagOf(info); });
// clang-format on

TEST(Jtgcl, writes_the_five_results_and_no_other_field)
{
    expectWritesExactly(jtgclSheet(), kExample, namesOf(kExampleResults));
}

// The cases move the overflow from step to step. 1e308 × 10 overflows the first product; 1e400,
// read as about 1.8e308, overflows the second when doubled. 1e308 × 1.25 + 1.7e308 overflows the
// Text10 sum although both terms are finite, and 1e308 + 1e308 overflows only the final total.
class JtgclRefuses : public testing::TestWithParam<RefusalCase>
{};

TEST_P(JtgclRefuses, a_result_beyond_the_double_range_and_changes_no_field) { expectRefuses(jtgclSheet(), GetParam()); }

// Texts beyond the double range read as the largest double, never as infinity,
// so only a product or a sum can overflow.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, JtgclRefuses, testing::Values(
    RefusalCase{"dashed_area_at_the_first_step", with(kExample, {{"Text3", "1e308"}, {"Text5", "10"}})},
    RefusalCase{"solid_area_after_the_dashed_one_was_written", with(kExample, {{"Text4", "1e400"}, {"Text6", "2"}})},
    RefusalCase{"symbol_total_after_three_results_were_written", with(kExample, {{"Text14", "1e308"}, {"Text15", "1.7e308"}})},
    RefusalCase{"paint_total_of_finite_results", with(kExample, {{"Text4", "1e308"}, {"Text6", "1"}, {"Text15", "1e308"}})},
    RefusalCase{"paint_total_from_below", with(kExample, {{"Text4", "-1.7e308"}, {"Text6", "1"}, {"Text15", "-1.7e308"}})}
), [](const auto &info) { return tagOf(info); });
// clang-format on

TEST(JtgclDesign, every_text_box_is_in_the_tab_order_exactly_once)
{
    const WindowDesign &window = jtgclSheet().window;
    std::map<std::string_view, int> seen;
    for (std::string_view name : window.tabOrder) {
        const Control *control = window.find(name);
        // Has to be an ASSERT, because the next line dereferences control.
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(control->kind == ControlKind::TextBox || control->kind == ControlKind::Button) << name;
        ++seen[name];
    }
    int textBoxes = 0;
    // The second pass goes the other way, from the controls to the tab order. operator[] gives 0
    // for a control the order leaves out, so a missing name fails just as a doubled one does.
    for (const Control &control : window.controls)
        if (control.kind == ControlKind::TextBox || control.kind == ControlKind::Button) {
            textBoxes += control.kind == ControlKind::TextBox;
            EXPECT_EQ(seen[control.name], 1) << control.name;
        }
    // Ten inputs and five results.
    EXPECT_EQ(textBoxes, 15);
    EXPECT_EQ(window.tabOrder.front(), "Text3");
}

TEST(JtgclDesign, a_fresh_sheet_holds_the_design_defaults)
{
    const Named expected = {
        {"Text3", ""},  {"Text5", "0.15"}, {"Text4", ""},   {"Text6", "0.15"}, {"Text12", ""},
        {"Text1", "0"}, {"Text2", "0"},    {"Text13", "0"}, {"Text14", "0"},   {"Text15", ""},
        {"Text7", ""},  {"Text8", ""},     {"Text9", ""},   {"Text10", ""},    {"Text11", ""},
    };
    EXPECT_EQ(named(jtgclSheet(), defaults(jtgclSheet())), expected);
}

TEST(JtgclDesign, clear_blanks_all_but_the_widths_and_focuses_the_dashed_length)
{
    Named expected = with(named(jtgclSheet(), defaults(jtgclSheet())), kExample);
    for (auto &[name, text] : expected)
        text = " ";
    // Three boxes end up with an empty text and the others with a single blank; the two compare as
    // different.
    expected = with(expected, {{"Text3", ""}, {"Text9", ""}, {"Text14", ""}, {"Text5", "0.15"}, {"Text6", "0.15"}});
    EXPECT_EQ(cleared(), expected);
    // Fifteen text boxes less the two widths. The count adds something to the comparison above:
    // cleared() calculates nothing, so Text9 is empty even before Clear, and a lost step for it
    // would not show there.
    EXPECT_EQ(jtgclSheet().clear.size(), 13u);
    EXPECT_EQ(jtgclSheet().clearFocus, "Text3");
}

// A caption or unit that names a missing field loses its buddy; a control placed
// by window coordinates inside the frame would fall outside it.
TEST(JtgclDesign, references_name_real_controls_and_the_frame_holds_its_controls)
{
    const CalculatorSheet &sheet = jtgclSheet();
    const WindowDesign &window = sheet.window;
    // False for a missing name as well as for a control of the wrong kind, so the checks below
    // need no null test.
    const auto isA = [&](std::string_view name, ControlKind kind) {
        const Control *control = window.find(name);
        return control && control->kind == kind;
    };
    EXPECT_TRUE(isA(sheet.calculateButton, ControlKind::Button));
    EXPECT_TRUE(isA(sheet.clearButton, ControlKind::Button));
    EXPECT_TRUE(isA(sheet.exitButton, ControlKind::Button));
    EXPECT_TRUE(isA(sheet.clockLabel, ControlKind::Label));
    for (const ClearStep &step : sheet.clear)
        EXPECT_TRUE(isA(step.field, ControlKind::TextBox)) << step.field;

    const Control *frame = window.find("Frame1");
    ASSERT_TRUE(frame && frame->kind == ControlKind::Frame);
    int inFrame = 0;
    for (const Control &control : window.controls) {
        if (!control.names.empty()) {
            EXPECT_TRUE(isA(control.names, ControlKind::TextBox)) << control.name;
        }
        if (!control.unitOf.empty()) {
            EXPECT_TRUE(isA(control.unitOf, ControlKind::TextBox)) << control.name;
        }
        // A control without a parent stands directly on the window. The positions checked below
        // count from the frame's own corner, which is why they are compared with its size alone.
        if (control.parent.empty())
            continue;
        ++inFrame;
        EXPECT_EQ(control.parent, "Frame1") << control.name;
        EXPECT_LE(control.at.left + control.at.width, frame->at.width) << control.name;
        EXPECT_LE(control.at.top + control.at.height, frame->at.height) << control.name;
    }
    // A control that lost its parent would skip the checks above unnoticed; the count catches it.
    EXPECT_EQ(inFrame, 16);
}

} // namespace
} // namespace roadworks
