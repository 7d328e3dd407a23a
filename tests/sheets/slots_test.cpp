// A sheet's texts live in slots: its text boxes in Tab order, each named at
// compile time from its table.
#include "sheets/catalog.h"
#include "sheets/steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace roadworks {
namespace {

// A small table: the Tab order visits a button between the text boxes and
// puts b before a; the label has no slot.
constexpr Control kControls[] = {
    textBox("a", "1", {}),
    button("go", "计算", {}),
    textBox("b", "", {}),
    label("c", "名称", {}),
};
constexpr std::string_view kTabOrder[] = {"go", "b", "a"};
// The button go is passed over without using up a number, so b, second in the Tab order, gets slot
// 0 and a gets slot 1, although the table lists a first.
constexpr auto &kFields = fieldsOf<kControls, kTabOrder>;

static_assert(kFields.names.size() == 2);
static_assert(kFields["b"] == 0 && kFields["a"] == 1);

TEST(Slots, are_the_text_boxes_of_a_table_in_its_tab_order)
{
    EXPECT_EQ(std::vector<std::string_view>(kFields.names.begin(), kFields.names.end()),
              (std::vector<std::string_view>{"b", "a"}));
}

TEST(Slots, of_every_sheet_hold_each_text_box_of_its_table_once_in_tab_order)
{
    for (const CalculatorSheet *sheet : calculatorSheets()) {
        const WindowDesign &window = sheet->window;
        std::vector<std::string_view> inTabOrder;
        for (std::string_view name : window.tabOrder)
            if (window.find(name)->kind == ControlKind::TextBox)
                inTabOrder.push_back(name);
        EXPECT_EQ(std::vector<std::string_view>(sheet->fields.begin(), sheet->fields.end()), inTabOrder) << window.name;

        // No text box of the table is left without a slot.
        for (const Control &control : window.controls) {
            if (control.kind == ControlKind::TextBox) {
                // A text box left out of the Tab order would be missing from both sides of the
                // comparison above, which would still pass. Counting from the table finds it with
                // a count of 0, and a box listed twice with a count of 2.
                EXPECT_EQ(std::count(sheet->fields.begin(), sheet->fields.end(), control.name), 1)
                    << window.name << " " << control.name;
            }
        }

        const Texts fresh = defaults(*sheet);
        // The loop below uses one slot number for both the texts and the fields, so a difference
        // in size has to end the test here.
        ASSERT_EQ(fresh.size(), sheet->fields.size());
        for (Slot slot = 0; slot < fresh.size(); ++slot) {
            EXPECT_EQ(slotOf(*sheet, sheet->fields[slot]), slot);
            EXPECT_EQ(fresh[slot], window.find(sheet->fields[slot])->text) << sheet->fields[slot];
        }
        EXPECT_EQ(slotOf(*sheet, "no such field"), std::nullopt);
        EXPECT_EQ(slotOf(*sheet, sheet->calculateButton), std::nullopt) << "a button has no slot";
    }
}

TEST(Slots, a_calculate_given_texts_for_another_number_of_fields_is_a_fault_of_the_caller)
{
    for (const CalculatorSheet *sheet : calculatorSheets()) {
        Texts texts = defaults(*sheet);
        texts.pop_back();
        EXPECT_THROW(calculate(*sheet, texts), std::invalid_argument) << sheet->window.name;
        // One text was removed above, so this appends two empty ones and leaves one too many. For
        // a sheet of three fields the sizes tried are 2, 4 and 0.
        texts.resize(sheet->fields.size() + 1);
        EXPECT_THROW(calculate(*sheet, texts), std::invalid_argument) << sheet->window.name;
        EXPECT_THROW(calculate(*sheet, Texts{}), std::invalid_argument) << sheet->window.name;
    }
}

TEST(Slots, a_calculate_leaves_the_texts_it_was_given_as_they_were)
{
    const CalculatorSheet &sheet = *findSheet("cjsl");
    Texts typed = defaults(sheet);
    typed[*slotOf(sheet, "cdmj")] = "1000";
    typed[*slotOf(sheet, "cscd")] = "200";
    // Copied after the typing and before the call, so that a change made to typed by calculate
    // would show.
    const Texts before = typed;
    const Outcome outcome = calculate(sheet, typed);
    EXPECT_EQ(typed, before);
    // The result is read from the outcome's own texts. It shows that the calculation really ran,
    // so the equality above is not met merely because nothing was worked out.
    EXPECT_EQ(outcome.texts[*slotOf(sheet, "xlslqsl")], "930");
}

} // namespace
} // namespace roadworks
