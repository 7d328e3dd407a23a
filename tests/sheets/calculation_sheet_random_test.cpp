#include "calculation_sheet_lines.h"
#include "formula_evaluator.h"

#include "numeric/readnum.h"
#include "numeric/shownum.h"
#include "numeric/showpattern.h"
#include "sheets/calculation_sheet.h"
#include "sheets/catalog.h"
#include "sheets/field_names.h"
#include "tests/named_texts.h"

#include <gtest/gtest.h>

#include <charconv>
#include <map>
#include <random>
#include <system_error>

namespace roadworks {
namespace {

using testing::evaluateFormula;
using testing::parts;

// A text as users type them: mostly plain quantities, some negative, blank,
// read only in part, with an exponent, in full-width digits or with more
// digits than a double holds.
std::string randomText(std::mt19937_64 &random)
{
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::string number = std::to_string(pick(100000));
    if (const int decimals = pick(4); decimals > 0) {
        number += '.';
        for (int i = 0; i < decimals; ++i)
            number += static_cast<char>('0' + pick(10));
    }
    switch (pick(20)) {
    case 0:
        return "";
    case 1:
        return " ";
    case 2:
        return number + "m";
    case 3:
        return number + "e" + std::to_string(pick(9));
    case 4:
        return "１２．５";
    case 5:
    case 6:
        return "-" + number;
    case 7:
        return "0." + std::to_string(pick(1000));
    case 8: // more digits than a field shows
        return number + "12345678901234567";
    default:
        return number;
    }
}

// A row's formula in numbers cut where it says what a rounding made of it:
// "F", "F = exact", "F[ = exact] ≈ shown（rule）"; a whole number's
// "取整(F)[ = 取整(before)] = whole[（四舍六入五成双）]".
struct NumbersSaid {
    std::string formula;
    std::vector<std::string> equals; // after the formula, each " = " part
    std::string shown;               // after " ≈ ", without the rule
    std::string rule;
};

NumbersSaid cut(const std::string &numbers)
{
    static const std::string kAbout = " ≈ ";
    NumbersSaid said;
    std::string left = numbers;
    if (const std::size_t about = numbers.find(kAbout); about != std::string::npos) {
        left = numbers.substr(0, about);
        const std::string right = numbers.substr(about + kAbout.size());
        const std::size_t open = right.find("（");
        said.shown = right.substr(0, open);
        said.rule = open == std::string::npos ? "" : right.substr(open);
    }
    std::vector<std::string> cutAt = parts(left);
    said.formula = cutAt.front();
    said.equals.assign(cutAt.begin() + 1, cutAt.end());
    return said;
}

// Whether an IEEE reader takes the text for the very value, not an infinity.
bool readsExactlyAs(const std::string &text, double value)
{
    double read = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
    return error == std::errc() && end == text.data() + text.size() && read == value;
}

// What the field's display does to a value, by the rule the row names.
std::string shownBy(const std::string &rule, double value)
{
    if (rule == "（保留十五位有效数字）")
        return shownum(value);
    if (rule == "（保留四位小数）")
        return showpattern(value, Pattern::ThreeToFourDecimals);
    if (rule == "（保留三位小数）")
        return showpattern(value, Pattern::TwoToThreeDecimals);
    return "no such rule " + rule;
}

// A whole number's row: its numbers round as they say, to the whole shown.
void expectWholeNumberWorksOut(const CalculationRow &row)
{
    static const std::string kEvenHalf = "（四舍六入五成双）";
    const NumbersSaid said = cut(row.numbers);
    ASSERT_FALSE(said.equals.empty()) << row.numbers;
    std::string whole = said.equals.back();
    const bool noted = whole.ends_with(kEvenHalf);
    if (noted)
        whole.erase(whole.size() - kEvenHalf.size());
    EXPECT_EQ(whole, row.quantity);
    const auto rounded = evaluateFormula(said.formula);
    ASSERT_TRUE(rounded) << row.numbers;
    EXPECT_TRUE(readsExactlyAs(whole, *rounded)) << row.numbers;
    // The value before it was made whole, and whether rounding changed it.
    const std::string inner = said.formula.substr(std::string("取整(").size(), said.formula.size() - 7 - 1);
    const auto before = evaluateFormula(inner);
    ASSERT_TRUE(before) << row.numbers;
    EXPECT_EQ(noted, *before != *rounded) << row.numbers;
    if (noted && said.equals.size() == 2) {
        EXPECT_EQ(said.equals.front(), "取整(" + shownumExact(*before) + ")");
    }
}

// A result's row: its numbers work out to the value, and the text shown is
// that value, or what the rule it names makes of it.
void expectResultWorksOut(const CalculationRow &row)
{
    const NumbersSaid said = cut(row.numbers);
    const auto value = evaluateFormula(said.formula);
    ASSERT_TRUE(value) << "not a formula in numbers: " << row.numbers;
    for (const std::string &exact : said.equals)
        EXPECT_TRUE(readsExactlyAs(exact, *value)) << row.numbers;
    if (said.rule.empty()) {
        EXPECT_TRUE(said.shown.empty()) << row.numbers;
        EXPECT_EQ(readnum(row.quantity), *value) << row.item << ": " << row.numbers << " shown as " << row.quantity;
        return;
    }
    EXPECT_EQ(said.shown, row.quantity) << row.numbers;
    EXPECT_NE(readnum(row.quantity), *value) << "a rounding that changed nothing: " << row.numbers;
    const std::string shown = shownBy(said.rule, *value);
    EXPECT_EQ(readnum(said.shown), readnum(shown)) << row.numbers << "\nthe rule gives " << shown;
}

class CalculationSheetOfRandomCases : public ::testing::TestWithParam<const CalculatorSheet *>
{};

TEST_P(CalculationSheetOfRandomCases, each_row_works_out_to_the_text_shown_and_every_result_has_one)
{
    const CalculatorSheet &sheet = *GetParam();
    std::mt19937_64 random(20261221);
    int checkedLines = 0;
    for (int round = 0; round < 2000; ++round) {
        Named typed;
        for (const Control &control : sheet.window.controls)
            if (control.kind == ControlKind::TextBox && !control.result)
                typed[std::string(control.name)] = randomText(random);

        const Explained explained = explain(sheet, typedOver(sheet, typed), "—");
        const NamedOutcome plain = calculateNamed(sheet, typed);
        ASSERT_EQ(named(sheet, explained.outcome.texts), plain.fields) << "recording changed a result, round " << round;
        ASSERT_EQ(explained.outcome.warn, plain.warn);
        ASSERT_EQ(explained.outcome.refusal, plain.refusal);
        if (plain.refused())
            continue;

        std::map<std::string, int> rowsOf;
        for (const CalculationRow &row : explained.sheet.rows) {
            if (row.field.empty()) {
                EXPECT_TRUE(row.item.ends_with("取整")) << "a row of no field: " << row.item;
                expectWholeNumberWorksOut(row);
                ++checkedLines;
                continue;
            }
            ++rowsOf[row.field];
            EXPECT_EQ(row.item, quantityName(sheet.window, row.field));
            // The text the field shows, or the same number where that text
            // has more digits than a double or reads as an infinity.
            const std::string &text = plain.fields.at(row.field);
            const bool blank = text.find_first_not_of(' ') == std::string::npos;
            if (row.quantity != (blank ? "（空）" : text)) {
                EXPECT_TRUE(readsEntirely(text) && readsExactlyAs(row.quantity, readnum(text)))
                    << row.item << " shown as " << row.quantity << " for " << text;
            }
            EXPECT_EQ(row.unit.empty(), blank || !readsEntirely(text)) << row.item << " " << row.quantity;
            if (row.captions.starts_with("同 ")) {
                EXPECT_EQ(row.numbers, "");
                continue;
            }
            expectResultWorksOut(row);
            ++checkedLines;
        }
        for (const Control &control : sheet.window.controls) {
            if (control.result) {
                EXPECT_EQ(rowsOf[std::string(control.name)], 1) << control.name;
            }
        }
    }
    EXPECT_GT(checkedLines, 2000);
}

INSTANTIATE_TEST_SUITE_P(EverySheet, CalculationSheetOfRandomCases, ::testing::ValuesIn(calculatorSheets()),
                         [](const auto &info) { return std::string(info.param->window.name); });

} // namespace
} // namespace roadworks
