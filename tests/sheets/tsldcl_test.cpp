/*
 * Checks the tsldcl sheet in two ways: by running its calculation on typed texts, and by reading
 * the design of its window as data. Text1 to Text5 are the inputs, Text6 and Text7 hold
 * thicknesses with starting values, and Text8 to Text16 take the results. The calculation cases
 * mostly start from one worked example, change a few fields of it and go to the helpers of
 * sheet_cases.h, so an edit to the example reaches the cases built on it. The design tests look
 * controls up by name and rely on that same split of the sixteen boxes.
 */
#include "sheets/special/tsldcl.h"

#include "sheet_cases.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace roadworks {
namespace {

using namespace cases;

// Text6 and Text7 are left out, so the example rests on their starting values: the expected level
// 4.295 is 5.2 - 0.505 - 0.4.
const Named kExample = {{"Text1", "1200"}, {"Text2", "3.5"}, {"Text3", "1.2"}, {"Text4", "5.2"}, {"Text5", "0.8"}};

// Text8, Text10 and Text11 repeat Text1, Text2 and Text3. Text9 is 3.5 - 1.2 = 2.3, and Text13
// adds 0.8 to it, giving 3.1. The volumes multiply the area: Text14 is 1200 * 1.2 = 1440, Text15
// is 1200 * 0.8 = 960 and Text16 is 1200 * (4.295 - 3.1) = 1434.
const Named kExampleResults = {
    {"Text8", "1200"}, {"Text9", "2.3"},   {"Text10", "3.5"}, {"Text11", "1.2"},  {"Text12", "4.295"},
    {"Text13", "3.1"}, {"Text14", "1440"}, {"Text15", "960"}, {"Text16", "1434"},
};

// One blank each, as the sheet's clear steps write it; a fresh sheet has empty texts instead, and
// both states must calculate.
const Named kClearedInputs = {{"Text1", " "}, {"Text2", " "}, {"Text3", " "}, {"Text4", " "}, {"Text5", " "}};
// A blank counts as 0, so only the thicknesses are left: Text12 is 0 - 0.505 - 0.4 = -0.905, and
// the zero area makes Text16 0 although that level is not. Text8, Text10 and Text11 are missing
// because they repeat the inputs, blank in one case and empty in the other, so each case adds its
// own.
const Named kBlankResults = {
    {"Text9", "0"}, {"Text12", "-0.905"}, {"Text13", "0"}, {"Text14", "0"}, {"Text15", "0"}, {"Text16", "0"},
};

class TsldclCalculate : public testing::TestWithParam<CalculateCase>
{};

// The volume is taken from the level as its field shows it. With Text4 at 5.20057 the level is
// 4.29557, shown as 4.2956, and Text16 is 1200 * (4.2956 - 3.1) = 1434.72; the unrounded level
// would give 1434.684.
TEST_P(TsldclCalculate, writes_the_results_the_steps_give_and_never_warns)
{
    expectCalculates(tsldclSheet(), GetParam());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TsldclCalculate, testing::Values(
    CalculateCase{"worked_example", kExample, kExampleResults},
    CalculateCase{"level_with_four_decimals", with(kExample, {{"Text4", "5.2006"}}),
               with(kExampleResults, {{"Text12", "4.2956"}, {"Text16", "1434.72"}})},
    CalculateCase{"volume_rests_on_the_level_as_shown", with(kExample, {{"Text4", "5.20057"}}),
               with(kExampleResults, {{"Text12", "4.2956"}, {"Text16", "1434.72"}})},
    CalculateCase{"whole_number_level_keeps_three_decimals", with(kExample, {{"Text4", "2.905"}}),
               with(kExampleResults, {{"Text12", "2.000"}, {"Text16", "-1320"}})},
    CalculateCase{"level_below_zero", with(kExample, {{"Text4", "0.5"}}),
               with(kExampleResults, {{"Text12", "-0.405"}, {"Text16", "-4206"}})},
    CalculateCase{"blank_inputs_after_clear", kClearedInputs,
               with(kBlankResults, {{"Text8", " "}, {"Text10", " "}, {"Text11", " "}})},
    CalculateCase{"empty_inputs_of_a_fresh_sheet", {},
               with(kBlankResults, {{"Text8", ""}, {"Text10", ""}, {"Text11", ""}})},
    CalculateCase{"copies_keep_the_text_as_typed", with(kExample, {{"Text1", "1200m2"}, {"Text2", "3.50"}, {"Text3", " 1.2"}}),
               with(kExampleResults, {{"Text8", "1200m2"}, {"Text10", "3.50"}, {"Text11", " 1.2"}})},
    CalculateCase{"layer_thicknesses_lower_the_lime_soil_level", with(kExample, {{"Text6", "0.6"}, {"Text7", "0.3"}}),
               with(kExampleResults, {{"Text12", "4.300"}, {"Text16", "1440"}})},
    // 1 - 0.9 is 0.09999999999999998 and 1.005 - 0.505 - 0.4 is not 0.1 either;
    // only the levels as shown, "0.1" and "0.100", cancel to an exact zero.
    CalculateCase{"levels_read_back_as_shown_cancel_exactly",
               {{"Text1", "1200"}, {"Text2", "1"}, {"Text3", "0.9"}, {"Text4", "1.005"}, {"Text5", "0"}},
               {{"Text9", "0.1"}, {"Text12", "0.100"}, {"Text13", "0.1"}, {"Text16", "0"}}},
    CalculateCase{"typed_results_are_overwritten_before_they_are_read",
               with(kExample, {{"Text9", "100"}, {"Text12", "x"}, {"Text13", "-5"}, {"Text16", "7"}}), kExampleResults},
    CalculateCase{"huge_but_finite_values_are_written", with(kExample, {{"Text2", "1e308"}, {"Text3", "-7e307"}, {"Text1", "0"}}),
               {{"Text9", "1.7E+308"}, {"Text14", "0"}}}
), [](const auto &info) { return tagOf(info); });
// clang-format on

TEST(Tsldcl, calculate_writes_only_the_nine_results)
{
    // Only the names of kExampleResults matter here, not its values. A result field added to the
    // sheet has to be added there as well, or this test fails.
    expectWritesExactly(tsldclSheet(), with(kExample, {{"Text6", "0.505"}, {"Text7", "0.4"}}),
                        namesOf(kExampleResults));
}

// Separate from TsldclCalculate because a refusal has no expected texts: the right outcome is the
// sheet as it was before.
class TsldclRefuses : public testing::TestWithParam<RefusalCase>
{};

// The largest double is about 1.8e308. In silt_bottom_level, 1.7e308 - (-1.7e308) would be
// 3.4e308, so the first subtraction already fails; in rubble_volume, 1e308 * 1 still fits for the
// silt and 1e308 * 10 then does not.
TEST_P(TsldclRefuses, a_value_beyond_the_double_range_and_changes_no_field)
{
    expectRefuses(tsldclSheet(), GetParam());
}

// Each case overflows first in the step its tag names; the steps before it
// would succeed, so an unchanged sheet shows that none of them was kept.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TsldclRefuses, testing::Values(
    RefusalCase{"silt_bottom_level", with(kExample, {{"Text2", "1.7e308"}, {"Text3", "-1.7e308"}})},
    RefusalCase{"lime_soil_level", with(kExample, {{"Text4", "-1.7e308"}, {"Text6", "1.7e308"}})},
    RefusalCase{"rubble_level", with(kExample, {{"Text2", "1.7e308"}, {"Text3", "0"}, {"Text5", "1.7e308"}})},
    RefusalCase{"silt_volume", with(kExample, {{"Text1", "1e308"}, {"Text3", "10"}, {"Text5", "0"}})},
    RefusalCase{"rubble_volume", with(kExample, {{"Text1", "1e308"}, {"Text3", "1"}, {"Text5", "10"}})},
    RefusalCase{"lime_soil_volume", with(kExample, {{"Text1", "1e308"}, {"Text3", "0"}, {"Text4", "10"}, {"Text5", "0"}})},
    // Zero area times an infinite level difference is no number at all.
    RefusalCase{"lime_soil_volume_of_no_area", with(kExample, {{"Text1", "0"}, {"Text2", "-1.7e308"}, {"Text3", "0"},
                                                               {"Text4", "1.7e308"}, {"Text5", "0"}})},
    RefusalCase{"texts_beyond_the_range_read_as_its_limit", with(kExample, {{"Text2", "1e999"}, {"Text3", "-1e999"}})}
), [](const auto &info) { return tagOf(info); });
// clang-format on

TEST(TsldclDesign, starts_with_the_layer_thicknesses_and_every_other_field_empty)
{
    Named expected;
    // Every field gets an entry, even an empty one, because the maps are compared whole: a
    // missing, extra or prefilled field fails the test.
    for (int i = 1; i <= 16; ++i)
        expected["Text" + std::to_string(i)] = "";
    // Together these two take 0.905 off Text4, so changing either one also changes the expected
    // levels and volumes of the cases above.
    expected["Text6"] = "0.505";
    expected["Text7"] = "0.4";
    EXPECT_EQ(named(tsldclSheet(), defaults(tsldclSheet())), expected);
}

TEST(TsldclDesign, tab_order_visits_inputs_then_buttons_then_results_each_once)
{
    const WindowDesign &window = tsldclSheet().window;
    const std::vector<std::string_view> tabOrder(window.tabOrder.begin(), window.tabOrder.end());
    const std::vector<std::string_view> expected = {
        "Text1", "Text2", "Text3",  "Text4",  "Text5",  "Text6",  "Text7",  "Command1", "Command2", "Command3",
        "Text8", "Text9", "Text10", "Text11", "Text12", "Text13", "Text14", "Text15",   "Text16",
    };
    // Compares the order as well as the names, so two swapped stops fail even though each is still
    // visited once.
    EXPECT_EQ(tabOrder, expected);
    for (std::string_view name : tabOrder)
        EXPECT_NE(window.find(name), nullptr) << name << " is in the Tab order but not in the window";
    // Closes the gap the list leaves: it names sixteen different boxes, 5 inputs, 2 thicknesses
    // and 9 results, and each was just found in the window. If the window holds exactly sixteen,
    // none is outside the Tab order.
    int textBoxCount = 0;
    for (const Control &c : window.controls)
        textBoxCount += c.kind == ControlKind::TextBox;
    EXPECT_EQ(textBoxCount, 16) << "a text box is missing from the Tab order";
}

TEST(TsldclDesign, every_text_box_has_one_caption_in_its_own_frame)
{
    const WindowDesign &window = tsldclSheet().window;
    for (const Control &box : window.controls) {
        if (box.kind != ControlKind::TextBox)
            continue;
        // Counted over all controls instead of stopping at the first match, so that a second label
        // for the same box (2) fails just as a missing one (0) does.
        int captions = 0;
        for (const Control &c : window.controls)
            if (c.names == box.name) {
                ++captions;
                EXPECT_EQ(c.kind, ControlKind::Label) << c.name;
                // Also holds for a box that lies in no frame: its parent is empty, and its label's
                // must be too.
                EXPECT_EQ(c.parent, box.parent) << c.name << " and " << box.name << " lie in different frames";
            }
        EXPECT_EQ(captions, 1) << box.name;
    }
}

TEST(TsldclDesign, frames_hold_the_thicknesses_and_the_results_within_their_bounds)
{
    const WindowDesign &window = tsldclSheet().window;
    std::set<std::string_view> inFrame1;
    std::set<std::string_view> inFrame2;
    for (const Control &c : window.controls) {
        if (c.parent.empty())
            continue;
        const Control *frame = window.find(c.parent);
        // ASSERT, not EXPECT: the lines below read through the pointer, so the test has to stop
        // here if the frame is unknown.
        ASSERT_NE(frame, nullptr) << c.name;
        ASSERT_EQ(frame->kind, ControlKind::Frame) << c.name;
        // A control's position counts from its frame's corner, so the frame's own left and top do
        // not enter: a box at left 10 and 50 wide needs a frame at least 60 wide.
        EXPECT_LE(c.at.left + c.at.width, frame->at.width) << c.name << " sticks out of " << c.parent;
        EXPECT_LE(c.at.top + c.at.height, frame->at.height) << c.name << " sticks out of " << c.parent;
        if (c.kind == ControlKind::TextBox)
            (c.parent == "Frame1" ? inFrame1 : inFrame2).insert(c.name);
    }
    // The two sets also prove that Text1 to Text5 stand outside the frames, since a framed input
    // would turn up in one of them.
    EXPECT_EQ(inFrame1, (std::set<std::string_view>{"Text6", "Text7"}));
    EXPECT_EQ(inFrame2, (std::set<std::string_view>{"Text8", "Text9", "Text10", "Text11", "Text12", "Text13", "Text14",
                                                    "Text15", "Text16"}));
}

TEST(TsldclDesign, clear_blanks_inputs_and_results_keeps_the_thicknesses_and_focuses_the_area)
{
    const CalculatorSheet &sheet = tsldclSheet();
    // A list and not a set, so that the order of the steps is checked and a field cleared twice
    // shows up.
    std::vector<std::string_view> cleared;
    for (const ClearStep &step : sheet.clear) {
        cleared.push_back(step.field);
        EXPECT_EQ(step.text, " ") << step.field;
    }
    const std::vector<std::string_view> expected = {
        "Text1",  "Text2",  "Text3",  "Text4",  "Text5",  "Text8",  "Text9",
        "Text10", "Text11", "Text12", "Text13", "Text14", "Text15", "Text16",
    };
    // Fourteen of the sixteen boxes: Text6 and Text7 are absent, which is what lets the
    // thicknesses outlast a clear.
    EXPECT_EQ(cleared, expected);
    EXPECT_EQ(sheet.clearFocus, "Text1");
}

TEST(TsldclDesign, commands_are_its_three_buttons_and_it_has_no_clock)
{
    const CalculatorSheet &sheet = tsldclSheet();
    for (std::string_view name : {sheet.calculateButton, sheet.clearButton, sheet.exitButton}) {
        const Control *button = sheet.window.find(name);
        // Ends the whole test when a button is missing, so the captions below can be read through
        // find() without another check.
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->kind, ControlKind::Button) << name;
    }
    EXPECT_EQ(sheet.window.find(sheet.calculateButton)->text, "计算");
    EXPECT_EQ(sheet.window.find(sheet.clearButton)->text, "清除");
    EXPECT_EQ(sheet.window.find(sheet.exitButton)->text, "退出");
    EXPECT_EQ(sheet.exitOrder, ExitOrder::HideThenShowMain);
    EXPECT_TRUE(sheet.clockLabel.empty());
    EXPECT_TRUE(sheet.window.cancelButton.empty());
}

} // namespace
} // namespace roadworks
