// --total: the last row 合计, with the sum of every result column.

#include "run.h"

#include "sheets/catalog.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace roadworks {
namespace {

// A batch with --total and the last rows of its output: the last input row's,
// then 合计; and how many rows standard error says were left out.
struct TotalCase {
    // Names the case in the test list and in failures; googletest wants letters, digits and
    // underscores there, and no tag twice in the suite.
    const char *tag;
    std::string sheet;
    std::string input;
    // Each row with its line break, since lastLines keeps the final one.
    std::string lastRows;
    int status = 0;
    // With 0 here, the sentence about rows left out must not be there.
    int leftOut = 0;
};

// googletest finds this through the argument's type, so it has to stay in TotalCase's namespace;
// without it a failure would show the struct's raw bytes.
void PrintTo(const TotalCase &c, std::ostream *os) { *os << c.tag; }

class Total : public testing::TestWithParam<TotalCase>
{};

// Steps back from the final line break, one line break for each line wanted. "a\nb\nc\n" with
// count 2 goes from index 5 to 3 to 1 and gives "b\nc\n". When there are no more lines than count,
// the search ends at npos and the whole text comes back, as for the header alone with its 合计.
std::string lastLines(const std::string &text, int count)
{
    // For an empty text this wraps round to npos, which the loop and the return both take as no
    // line break found.
    std::size_t at = text.size() - 1;
    for (int k = 0; k < count && at != std::string::npos && at > 0; ++k)
        at = text.rfind('\n', at - 1);
    return at == std::string::npos ? text : text.substr(at + 1);
}

TEST_P(Total, sums_the_results_of_the_rows_that_ran_as_shownum_writes_them)
{
    const TotalCase &c = GetParam();
    const Result run = roadcalc({c.sheet, "--csv", "-", "--total"}, c.input);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(lastLines(run.out, 2), c.lastRows);
    const std::string leftOut = "roadcalc: 合计 leaves out the " + std::to_string(c.leftOut) +
                                (c.leftOut == 1 ? " row" : " rows") + " refused\n";
    // Compares two bools, so the sentence has to be there when rows were left out and absent when
    // none were.
    EXPECT_EQ(run.err.find(leftOut) != std::string::npos, c.leftOut > 0) << run.err;
}

// jtgcl: Text7 is 0.4 of the dashed line's length × width, Text8 the solid
// line's, Text9 0.4 of the crossings' area, Text11 their sum; 1e308 × 1e308
// is refused.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Total, testing::Values(
    TotalCase{"first_label_column_takes_it", "jtgcl", "桩号,Text3,Text4,备注\nK0,100,50,a\nK1,300,25,b\n",
              "K1,b,300,25,0.15,0.15,18,3.75,0,0,21.75,,0,0,0,0,,no,\n"
              "合计,,,,,,24,11.25,0,0,35.25,,,,,,,,\n"},
    TotalCase{"a_label_column_of_its_own", "jtgcl", "Text3,Text12\n100,10\n200,0.5\n",
              ",200,,0.15,0.15,12,0,0.2,0,12.2,0.5,0,0,0,0,,no,\n"
              "合计,,,,,18,0,4.2,0,22.2,,,,,,,,\n"},
    TotalCase{"refused_rows_are_left_out", "jtgcl", "Text3,Text5\n100,0.15\n1e308,1e308\n1e308,1e308\n200,0.15\n",
              ",200,,0.15,0.15,12,0,0,0,12,,0,0,0,0,,no,\n"
              "合计,,,,,18,0,0,0,18,,,,,,,,\n", 3, 2},
    TotalCase{"rows_with_a_cell_read_in_part_are_left_out", "jtgcl", "Text3,Text5\n100,0.15\n\"1,000\",0.15\n200,0.15\n",
              ",200,,0.15,0.15,12,0,0,0,12,,0,0,0,0,,no,\n"
              "合计,,,,,18,0,0,0,18,,,,,,,,\n", 3, 1},
    TotalCase{"pattern_texts_sum_as_numbers", "cjsl", "cdmj,cscd,rxdmj,zbpscd\n1000,200,500,100\n1000,200,500,100\n",
              ",1000,200,500,100,0.035,930,0.065,930,0.005,930,0.2,1073.00,0.2,1113,0.05,463,0.02,463,0.05,463,0.15,"
              "500,200,200,100,9.475,no,\n"
              "合计,,,,,,1860,,1860,,1860,,2146,,2226,,926,,926,,926,,1000,400,400,200,18.95,,\n"},
    TotalCase{"tenths_sum_to_fifteen_digits", "jtgcl", "Text3,Text5\n1,0.1\n1,0.1\n1,0.1\n",
              ",1,,0.1,0.15,0.04,0,0,0,0.04,,0,0,0,0,,no,\n"
              "合计,,,,,0.12,0,0,0,0.12,,,,,,,,\n"},
    TotalCase{"header_alone_gives_zeros", "jtgcl", "Text3\n",
              "label,Text3,Text4,Text5,Text6,Text7,Text8,Text9,Text10,Text11,Text12,Text1,Text2,Text13,Text14,Text15,"
              "warn,error\n合计,,,,,0,0,0,0,0,,,,,,,,\n"},
    TotalCase{"a_sum_beyond_the_double_range_is_refused", "jtgcl", "Text3,Text5\n1.7e308,1\n1.7e308,1\n1.7e308,1\n",
              ",1.7e308,,1,0.15,6.8E+307,0,0,0,6.8E+307,,0,0,0,0,,no,\n"
              "合计,,,,,,0,0,0,,,,,,,,,计算结果超出数值范围，请检查输入！\n", 3}
), [](const auto &info) { return std::string(info.param.tag); });
// clang-format on

std::vector<std::string> cellsOf(const std::string &line)
{
    // Splits at each comma and knows nothing of quotes, which is enough for the plain numbers fed
    // in below.
    std::vector<std::string> cells;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');)
        cells.push_back(cell);
    // getline gives no cell after a final comma: "a,b," would end as two cells. The rows end with
    // an empty error cell, so without this they would be one cell shorter than the header.
    if (!line.empty() && line.back() == ',')
        cells.emplace_back();
    return cells;
}

double number(const std::string &text)
{
    double value = 0;
    // from_chars ignores the locale and leaves value alone when it reads nothing, so an empty cell
    // counts as 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Rows of plain numbers for every sheet, whose results are plain numbers too:
// each 合计 cell against the sum of its column, added up here.
TEST(TotalOfEverySheet, is_the_sum_of_each_result_column_to_fifteen_digits)
{
    // Seven texts for five rows: k runs on from field to field, so the first input gets texts 0 to
    // 4 down its rows and the second gets 5, 6, 0, 1, 2.
    const std::vector<std::string> texts = {"1000", "212.5", "0.35", "37", "1.25", "480.125", "3"};
    for (const CalculatorSheet *sheet : calculatorSheets()) {
        const std::string name(sheet->window.name);
        std::string header;
        std::vector<std::string> rows(5);
        std::size_t k = 0;
        for (std::string_view box : sheet->fields) {
            if (sheet->window.find(box)->result)
                continue;
            header.append(header.empty() ? "" : ",").append(box);
            for (std::string &row : rows)
                row.append(row.empty() ? "" : ",").append(texts[k++ % texts.size()]);
        }
        std::string input = header + "\n";
        for (const std::string &row : rows)
            input += row + "\n";
        const Result run = roadcalc({name, "--csv", "-", "--total"}, input);
        ASSERT_EQ(run.status, 0) << name << run.err;

        std::vector<std::vector<std::string>> lines;
        std::stringstream out(run.out);
        for (std::string line; std::getline(out, line);)
            lines.push_back(cellsOf(line));
        // The header, the five rows and 合计; the indexing below relies on it.
        ASSERT_EQ(lines.size(), rows.size() + 2) << name;
        const std::vector<std::string> &total = lines.back();
        EXPECT_EQ(total.front(), "合计");
        // Leaves out the label in front and warn and error at the end: of jtgcl's 18 cells,
        // columns 1 to 15 are compared.
        for (std::size_t column = 1; column < lines.front().size() - 2; ++column) {
            // An input, or a result that never adds up (a level, an average), has no 合计.
            if (!addsUp(*sheet->window.find(lines.front()[column]))) {
                EXPECT_EQ(total[column], "") << name << " " << lines.front()[column];
                continue;
            }
            double sum = 0;
            for (std::size_t row = 1; row + 1 < lines.size(); ++row)
                sum += number(lines[row][column]);
            // Rounding to fifteen digits moves a sum by at most 5e-15 of itself; the bound leaves
            // as much again for the additions here. A sum of 0 has to be matched exactly.
            EXPECT_NEAR(number(total[column]), sum, std::abs(sum) * 1e-14)
                << name << " " << lines.front()[column] << ": " << total[column];
        }
    }
}

} // namespace
} // namespace roadworks
