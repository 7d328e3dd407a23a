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

#include <map>
#include <random>

namespace roadworks {
namespace {

using testing::evaluateFormula;
using testing::parts;
using testing::sectionLines;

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

// The name each text box goes by in its result line.
std::map<std::string, std::string> fieldsByName(const CalculatorSheet &sheet)
{
    std::map<std::string, std::string> fields;
    for (std::string_view box : sheet.fields)
        fields.emplace(quantityName(sheet.window, box), std::string(box));
    return fields;
}

// The text as shown in a line's last part, without the unit after it.
std::string shownText(const std::string &last)
{
    const std::size_t blank = last.find(' ');
    return blank == std::string::npos ? last : last.substr(0, blank);
}

// As a result field shows it, or as a whole number is written: exactly.
bool showsAs(double value, const std::string &shown)
{
    return shown == shownum(value) || readnum(shown) == value ||
           shown == showpattern(value, Pattern::TwoToThreeDecimals) ||
           shown == showpattern(value, Pattern::ThreeToFourDecimals);
}

class CalculationSheetOfRandomCases : public ::testing::TestWithParam<const CalculatorSheet *>
{};

TEST_P(CalculationSheetOfRandomCases, each_line_works_out_to_the_text_shown_and_every_result_has_one)
{
    const CalculatorSheet &sheet = *GetParam();
    const auto byName = fieldsByName(sheet);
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

        std::map<std::string, int> linesOf;
        for (const std::string &line : sectionLines(explained.text, "结果")) {
            const std::vector<std::string> cut = parts(line);
            ASSERT_GE(cut.size(), 2u) << line;
            const std::string shown = shownText(cut.back());
            if (const auto field = byName.find(cut.front()); field != byName.end()) {
                ++linesOf[field->second];
                const std::string &text = plain.fields.at(field->second);
                const bool blank = text.find_first_not_of(' ') == std::string::npos;
                EXPECT_EQ(shown, blank ? "（空）" : text) << line;
            } else {
                EXPECT_TRUE(cut.front().ends_with("取整")) << "a line of no field: " << line;
            }
            if (cut.size() < 3 || cut[1].starts_with("同 "))
                continue;
            const auto value = evaluateFormula(cut[cut.size() - 2]);
            ASSERT_TRUE(value) << "not a formula in numbers: " << line;
            EXPECT_TRUE(showsAs(*value, shown)) << line << "\nworks out to " << shownum(*value);
            ++checkedLines;
        }
        for (const Control &control : sheet.window.controls) {
            if (control.result) {
                EXPECT_EQ(linesOf[std::string(control.name)], 1) << control.name;
            }
        }
    }
    EXPECT_GT(checkedLines, 2000);
}

INSTANTIATE_TEST_SUITE_P(EverySheet, CalculationSheetOfRandomCases, ::testing::ValuesIn(calculatorSheets()),
                         [](const auto &info) { return std::string(info.param->window.name); });

} // namespace
} // namespace roadworks
