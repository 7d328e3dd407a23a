#include "run.h"

#include "sheets/calculation_sheet.h"
#include "sheets/catalog.h"
#include "sheets/text_width.h"
#include "tests/named_texts.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace roadworks {
namespace {

// The text without its second line, the time of the Calculate.
std::string withoutTime(const std::string &text)
{
    const std::size_t first = text.find('\n');
    const std::size_t second = text.find('\n', first + 1);
    return text.substr(0, first + 1) + text.substr(second + 1);
}

// A case: roadcalc's arguments after SHEET --explain, the texts they stand for,
// and the exit status of that one Calculate.
struct ExplainCase {
    const char *tag;
    const char *sheet;
    std::vector<std::string> args;
    Named typed;
    int status;
    std::string notes = ""; // on standard error, before any refusal
};

void PrintTo(const ExplainCase &c, std::ostream *os) { *os << c.tag; }

class Explain : public testing::TestWithParam<ExplainCase>
{};

TEST_P(Explain, prints_the_calculation_sheet_of_the_window_with_the_status_of_one_calculate)
{
    const ExplainCase &c = GetParam();
    std::vector<std::string> args = {c.sheet, "--explain"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result run = roadcalc(args);
    EXPECT_EQ(run.status, c.status) << run.err;
    const Explained expected = explain(*findSheet(c.sheet), typedOver(*findSheet(c.sheet), c.typed), "");
    EXPECT_EQ(withoutTime(run.out), withoutTime(expected.text));
    EXPECT_TRUE(run.out.find("\n计算时间：20") != std::string::npos) << run.out;
    EXPECT_EQ(run.err, c.notes + (expected.outcome.refused() ? "roadcalc: " + expected.outcome.refusal + "\n" : ""));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Explain, testing::Values(
    ExplainCase{"worked_example", "cjsl", {"cdmj=1000", "cscd=200", "rxdmj=500", "zbpscd=100"},
                {{"cdmj", "1000"}, {"cscd", "200"}, {"rxdmj", "500"}, {"zbpscd", "100"}}, 0},
    ExplainCase{"defaults_only", "tsldcl", {}, {}, 0},
    ExplainCase{"later_text_wins_and_may_be_empty", "dl2", {"Text1=5", "Text1=", "Text39=500m"},
                {{"Text1", ""}, {"Text39", "500m"}}, 0, "roadcalc: 人行道面积（平方米）：“500m” 只能读作 500\n"},
    ExplainCase{"a_warning_is_still_a_calculate_that_ran", "cjsl", {"cdmj=50"}, {{"cdmj", "50"}}, 0},
    ExplainCase{"refused", "cjsl", {"htdw=1e308", "cscd=1e308"}, {{"htdw", "1e308"}, {"cscd", "1e308"}}, 3,
                "roadcalc: 车行道 灰土12％ 厚度（米）：“1e308”，厚度 1E+308 米？厘米请换算为米\n"}
), [](const testing::TestParamInfo<ExplainCase> &info) { return std::string(info.param.tag); });
// clang-format on

// In a text file or a terminal, where a CJK character takes two columns,
// every formula of the table starts in one column: a row's first line after
// its number and item, its wrapped lines and its numbers under it.
TEST(Explain, prints_the_table_with_every_formula_in_the_column_of_its_head)
{
    for (const CalculatorSheet *sheet : calculatorSheets()) {
        const std::string first(sheet->fields.front());
        const Result run = roadcalc({std::string(sheet->window.name), "--explain", first + "=1000"});
        const std::string &out = run.out;
        const std::size_t heads = out.find("\n序号  ");
        ASSERT_NE(heads, std::string::npos) << out;
        const std::size_t headsEnd = out.find('\n', heads + 1);
        const std::string headLine = out.substr(heads + 1, headsEnd - heads - 1);
        const std::size_t column = displayWidth(headLine.substr(0, headLine.find("计算式")));
        int rows = 0;
        std::size_t at = out.find('\n', headsEnd + 1) + 1; // after the rule
        while (at < out.size() && out[at] != '\n') {
            const std::size_t end = out.find('\n', at);
            const std::string line = out.substr(at, end - at);
            EXPECT_GT(displayWidth(line), column) << line;
            if (line.front() == ' ') {
                EXPECT_EQ(line.find_first_not_of(' ') >= column, true) << line;
            } else {
                // "12    人行道 侧石       同 人行道 平石": the formula after two blanks.
                const std::size_t item = line.find("  ", line.find_first_not_of(' ', line.find(' ')));
                const std::size_t formula = line.find_first_not_of(' ', item);
                EXPECT_EQ(displayWidth(line.substr(0, formula)), column) << line;
                ++rows;
            }
            at = end + 1;
        }
        EXPECT_EQ(rows, int(explain(*sheet, typedOver(*sheet, {{first, "1000"}}), "").sheet.rows.size()));
    }
}

TEST(Explain, refuses_an_unknown_field_as_one_calculate_does)
{
    const Result run = roadcalc({"jtgcl", "--explain", "Text99=1"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("jtgcl has no field 'Text99'"), std::string::npos) << run.err;
    const Result late = roadcalc({"jtgcl", "Text1=1", "--explain"});
    EXPECT_EQ(late.status, 2);
    EXPECT_NE(late.err.find("--explain comes right after the sheet"), std::string::npos) << late.err;
}

} // namespace
} // namespace roadworks
