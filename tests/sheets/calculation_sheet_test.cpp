/*
 * Checks the calculation sheet built for a calculator sheet: the heading that lists the inputs,
 * the table with a row for each result, and the closing that tells of negative results or a
 * refusal. Most tests go through explained(), which lays a few typed fields over the sheet's
 * defaults, runs the whole calculation and hands back outcome, parts and joined text. Expected
 * texts are compared character for character, so a change in wording, spacing or rounding shows up
 * as a failure here. The later tests take the layout helpers (display width, columns, formula
 * pieces) by themselves, and the last one counts the numbers a Calculate converts through its
 * Record. The tests share only constant inputs, so they can run in any order.
 */
#include "calculation_sheet_lines.h"
#include "sheet_cases.h"

#include "sheets/calculation_sheet.h"
#include "sheets/calculation_table.h"
#include "sheets/catalog.h"
#include "sheets/steps.h"
#include "sheets/text_width.h"
#include "tests/named_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>
#include <vector>

namespace roadworks {
namespace {

using cases::with;

using testing::sectionLines;

// The rows as a reader sees them, without the fields they stand for.
std::vector<CalculationRow> withoutFields(std::vector<CalculationRow> rows)
{
    // The expected rows in this file give item, captions, numbers, quantity and unit but no field,
    // so the field has to be emptied before whole rows can be compared. The vector came in by
    // value; the caller's rows keep their fields.
    for (CalculationRow &row : rows)
        row.field.clear();
    return rows;
}

// The calculation sheet after its two heading lines.
std::string body(const std::string &text)
{
    // The inner find ends the first line and the outer one the second, so the result starts with
    // the line break of the blank line after them. That is why the expected inputs open with an
    // empty line. With fewer than two line breaks, npos + 1 wraps to 0 and the whole text comes
    // back.
    const std::size_t second = text.find('\n', text.find('\n') + 1);
    return text.substr(second + 1);
}

// Fields that are not typed keep the sheet's defaults, which is how thicknesses such as 0.035 get
// into the expected texts. The dash stands where the time of the calculation goes, so no expected
// text depends on the clock. The result of findSheet is dereferenced at once: the name must be one
// the catalog knows.
Explained explained(std::string_view sheet, const Named &typed)
{
    return explain(*findSheet(sheet), typedOver(*findSheet(sheet), typed), "—");
}

TEST(CalculationSheet, is_headed_by_the_title_of_the_sheet_and_the_time_of_the_calculate)
{
    // Nothing is typed, since the heading lines do not depend on the inputs. The prefix runs on
    // through the blank line to 输入, which pins the two heading lines that body() cuts away.
    const std::string text = explained("dl2", {}).text;
    EXPECT_TRUE(text.starts_with("道路工程量计算（有机非分隔带） 计算书\n计算时间：—\n\n输入\n")) << text;
}

// A sheet's worked example: the inputs below the heading, and the table.
struct WorkedExample {
    // Also becomes the last part of the test's name, so it must be unique within the suite and
    // hold only letters, digits and underscores.
    const char *tag;
    const char *sheet;
    Named typed;
    // What body() leaves of the heading: it begins with the line break of the blank line and ends
    // with the 结果 line, right where the table follows.
    const char *inputs;
    // Every row of the table in its order, rows for whole numbers (取整) included; a missing, extra
    // or moved row fails the comparison.
    std::vector<CalculationRow> rows;
};

// GoogleTest finds this overload by the argument's type and prints the tag in a failure message,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const WorkedExample &c, std::ostream *os) { *os << c.tag; }

class CalculationSheetOfWorkedExample : public ::testing::TestWithParam<WorkedExample>
{};

TEST_P(CalculationSheetOfWorkedExample, lists_the_inputs_and_a_row_for_every_result_with_its_formula_and_unit)
{
    const WorkedExample &c = GetParam();
    const Explained sheet = explained(c.sheet, c.typed);
    // None of the worked examples has a negative result that is tested, so no warning is due and
    // the closing below must be empty.
    EXPECT_FALSE(sheet.outcome.warn);
    EXPECT_EQ(body(sheet.sheet.heading), c.inputs);
    EXPECT_EQ(withoutFields(sheet.sheet.rows), c.rows);
    EXPECT_EQ(sheet.sheet.closing, "");
    // With an empty closing the text is heading and table joined with nothing between them, so the
    // parts checked above account for all of it.
    EXPECT_EQ(sheet.text, sheet.sheet.heading + tableText(sheet.sheet.rows));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EverySheet, CalculationSheetOfWorkedExample, ::testing::Values(
    WorkedExample{"cjsl", "cjsl", {{"cdmj", "1000"}, {"cscd", "200"}, {"rxdmj", "500"}, {"zbpscd", "100"}},
                  R"(
输入
车道面积：1000 平方米
侧石长度：200 米
人行道面积：500 平方米
筑边平石长度：100 米
车行道 细粒式沥青 厚度（米）：0.035
车行道 中粒式沥青 厚度（米）：0.065
车行道 下封层 厚度（米）：0.005
车行道 二灰碎石 厚度（米）：0.2
车行道 灰土12％ 厚度（米）：0.2

结果
)",
                  {
                      {"侧石长度取整", "取整(侧石长度)", "取整(200) = 200", "200", "米"},
                      {"人行道 平石", "侧石长度取整", "200", "200", "米"},
                      {"人行道 侧石", "同 人行道 平石", "", "200", "米"},
                      {"人行道 筑边平石", "同 筑边平石长度", "", "100", "米"},
                      {"车道面积取整", "取整(车道面积)", "取整(1000) = 1000", "1000", "平方米"},
                      {"车行道 细粒式沥青", "车道面积取整 − 侧石长度取整 × 0.35", "1000 − 200 × 0.35", "930", "平方米"},
                      {"车行道 中粒式沥青", "车道面积取整 − 侧石长度取整 × 0.35", "1000 − 200 × 0.35", "930", "平方米"},
                      {"车行道 下封层", "车道面积取整 − 侧石长度取整 × 0.35", "1000 − 200 × 0.35", "930", "平方米"},
                      {"车行道 二灰碎石取整", "取整(((车行道 中粒式沥青 厚度（米） + 车行道 细粒式沥青 厚度（米） + 车行道 下封层 厚度（米） + 车行道 二灰碎石 厚度（米） − 0.175) ÷ 2 + 0.3) × 侧石长度取整 + 车道面积取整)", "取整(((0.065 + 0.035 + 0.005 + 0.2 − 0.175) ÷ 2 + 0.3) × 200 + 1000) = 1073", "1073", "平方米"},
                      {"车行道 二灰碎石", "车行道 二灰碎石取整", "1073", "1073.00", "平方米"},
                      {"车行道 灰土12％", "(车行道 灰土12％ 厚度（米） ÷ 2 + 0.1) × 侧石长度取整 + 车行道 二灰碎石取整", "(0.2 ÷ 2 + 0.1) × 200 + 1073", "1113", "平方米"},
                      {"人行道 混凝土护脚", "侧石长度取整 × 0.036875 + 筑边平石长度 × 0.021", "200 × 0.036875 + 100 × 0.021", "9.475", "立方米"},
                      {"人行道 道板面积", "人行道面积 − 侧石长度取整 × 0.125 − 筑边平石长度 × 0.12", "500 − 200 × 0.125 − 100 × 0.12", "463", "平方米"},
                      {"人行道 砂浆", "同 人行道 道板面积", "", "463", "平方米"},
                      {"人行道 细石混凝土", "同 人行道 道板面积", "", "463", "平方米"},
                      {"人行道 石灰土", "同 人行道面积", "", "500", "平方米"},
                  }},
    WorkedExample{"dl2", "dl2", {{"Text1", "1000"}, {"Text2", "400"}, {"Text3", "200"}, {"Text4", "180"}, {"Text25", "100"}, {"Text26", "90"}, {"Text39", "500"}, {"Text40", "150"}},
                  R"(
输入
车道面积（平方米）：1000
非机动车道面积（平方米）：400
机动车道侧石（米）：200
非机动车道侧石（米）：180
机动车道 细粒式沥青 厚度（米）：0.035
机动车道 粗或中粒式沥青 厚度（米）：0.065
机动车道 下封层 厚度（米）：0.005
机动车道 二灰碎石 厚度（米）：0.2
机动车道 12%灰土 厚度（米）：0.2
非机动车道 细粒式沥青 厚度（米）：0.035
非机动车道 粗或中粒式沥青 厚度（米）：0.045
非机动车道 下封层 厚度（米）：0.01
非机动车道 二灰碎石 厚度（米）：0.15
非机动车道 12%灰土 厚度（米）：0.15
机动车道筑边平石（米）：100
非机动车道筑边平石（米）：90
人行道面积（平方米）：500
人行道侧石（米）：150

结果
)",
                  {
                      {"机动车道 细粒式沥青", "车道面积（平方米） − 机动车道侧石（米） × 0.35", "1000 − 200 × 0.35", "930", "平方米"},
                      {"机动车道 粗或中粒式沥青", "同 机动车道 细粒式沥青", "", "930", "平方米"},
                      {"机动车道 下封层", "同 机动车道 细粒式沥青", "", "930", "平方米"},
                      {"机动车道 二灰碎石", "车道面积（平方米） + ((机动车道 细粒式沥青 厚度（米） + 机动车道 粗或中粒式沥青 厚度（米） + 机动车道 下封层 厚度（米） + 机动车道 二灰碎石 厚度（米） − 0.175) ÷ 2 + 0.3) × 机动车道侧石（米）", "1000 + ((0.035 + 0.065 + 0.005 + 0.2 − 0.175) ÷ 2 + 0.3) × 200", "1073", "平方米"},
                      {"机动车道 12%灰土", "机动车道 二灰碎石 + (机动车道 12%灰土 厚度（米） + 0.1) × 机动车道侧石（米）", "1073 + (0.2 + 0.1) × 200", "1133", "平方米"},
                      {"非机动车道 细粒式沥青", "非机动车道面积（平方米） − 非机动车道侧石（米） × 0.35", "400 − 180 × 0.35", "337", "平方米"},
                      {"非机动车道 粗或中粒式沥青", "同 非机动车道 细粒式沥青", "", "337", "平方米"},
                      {"非机动车道 下封层", "同 非机动车道 细粒式沥青", "", "337", "平方米"},
                      {"非机动车道 二灰碎石", "非机动车道面积（平方米） + ((非机动车道 细粒式沥青 厚度（米） + 非机动车道 粗或中粒式沥青 厚度（米） + 非机动车道 下封层 厚度（米） + 非机动车道 二灰碎石 厚度（米） − 0.175) ÷ 2 + 0.3) × 非机动车道侧石（米）", "400 + ((0.035 + 0.045 + 0.01 + 0.15 − 0.175) ÷ 2 + 0.3) × 180", "459.85", "平方米"},
                      {"非机动车道 12%灰土", "非机动车道 二灰碎石 + (非机动车道 12%灰土 厚度（米） + 0.1) × 非机动车道侧石（米）", "459.85 + (0.15 + 0.1) × 180", "504.85", "平方米"},
                      {"人行道 平石", "机动车道侧石（米） + 非机动车道侧石（米）", "200 + 180", "380", "米"},
                      {"人行道 侧石", "同 人行道 平石", "", "380", "米"},
                      {"人行道 筑边平石", "机动车道筑边平石（米） + 非机动车道筑边平石（米）", "100 + 90", "190", "米"},
                      {"人行道 道班面积", "人行道面积（平方米） − 人行道侧石（米） × 0.125 − 人行道 筑边平石 × 0.12", "500 − 150 × 0.125 − 190 × 0.12", "458.45", "平方米"},
                      {"人行道 砂浆", "同 人行道 道班面积", "", "458.45", "平方米"},
                      {"人行道 三渣", "同 人行道 道班面积", "", "458.45", "平方米"},
                      {"人行道 灰土", "同 人行道面积（平方米）", "", "500", "平方米"},
                      {"人行道 混凝土护脚（立方米）", "人行道 筑边平石 × 0.021 + 人行道 平石 × 0.036875", "190 × 0.021 + 380 × 0.036875 = 18.002499999999998 ≈ 18.0025（保留十五位有效数字）", "18.0025", "立方米"},
                  }},
    WorkedExample{"jtgcl", "jtgcl", {{"Text3", "250"}, {"Text5", "0.15"}, {"Text4", "120"}, {"Text6", "0.15"}, {"Text12", "96"}, {"Text1", "4"}, {"Text2", "2"}, {"Text13", "1"}, {"Text14", "3"}, {"Text15", "5.5"}},
                  R"(
输入
虚线长度：250 米
实线长度：120 米
虚线 宽度：0.15 米
实线 宽度：0.15 米
人行横道线面积：96 平方米
地面标线 直行箭头：4 个
地面标线 转弯箭头：2 个
地面标线 直行和转弯箭头：1 个
地面标线 菱形标记：3 个
地面标线 其他标线面积：5.5 平方米

结果
)",
                  {
                      {"虚线 面积", "虚线 宽度 × 虚线长度 × 0.4", "0.15 × 250 × 0.4", "15", "平方米"},
                      {"实线 面积", "实线 宽度 × 实线长度", "0.15 × 120", "18", "平方米"},
                      {"热融漆数量", "人行横道线面积 × 0.4", "96 × 0.4 = 38.400000000000006 ≈ 38.4（保留十五位有效数字）", "38.4", "平方米"},
                      {"标线面积共计", "地面标线 直行箭头 × 0.54 + 地面标线 转弯箭头 × 0.75 + 地面标线 直行和转弯箭头 × 0.986 + 地面标线 菱形标记 × 1.25 + 地面标线 其他标线面积", "4 × 0.54 + 2 × 0.75 + 1 × 0.986 + 3 × 1.25 + 5.5", "13.896", "平方米"},
                      {"热融漆总量", "虚线 面积 + 实线 面积 + 热融漆数量 + 标线面积共计", "15 + 18 + 38.4 + 13.896", "85.296", "平方米"},
                  }},
    WorkedExample{"tsldcl", "tsldcl", {{"Text1", "1200"}, {"Text2", "3.5"}, {"Text3", "1.2"}, {"Text4", "5.2"}, {"Text5", "0.8"}, {"Text6", "0.505"}, {"Text7", "0.4"}},
                  R"(
输入
处理面积（平方米）：1200
淤泥顶标高（米）：3.5
清淤深度（米）：1.2
道路设计标高（米）：5.2
回填毛片高度（米）：0.8
路面结构 道路结构层厚度（米）：0.505
路面结构 路基灰土厚度（米）：0.4

结果
)",
                  {
                      {"结果 处理面积", "同 处理面积（平方米）", "", "1200", "平方米"},
                      {"结果 淤泥平均底标高", "淤泥顶标高（米） − 清淤深度（米）", "3.5 − 1.2", "2.3", "米"},
                      {"结果 淤泥平均顶标高", "同 淤泥顶标高（米）", "", "3.5", "米"},
                      {"结果 平均清淤深度", "同 清淤深度（米）", "", "1.2", "米"},
                      {"结果 回填灰土标高", "道路设计标高（米） − 路面结构 道路结构层厚度（米） − 路面结构 路基灰土厚度（米）", "5.2 − 0.505 − 0.4", "4.295", "米"},
                      {"结果 回填毛片标高", "结果 淤泥平均底标高 + 回填毛片高度（米）", "2.3 + 0.8 = 3.0999999999999996 ≈ 3.1（保留十五位有效数字）", "3.1", "米"},
                      {"结果 清淤体积（立方米）", "处理面积（平方米） × 清淤深度（米）", "1200 × 1.2", "1440", "立方米"},
                      {"结果 毛片体积（立方米）", "处理面积（平方米） × 回填毛片高度（米）", "1200 × 0.8", "960", "立方米"},
                      {"结果 回填灰土体积（立方米）", "处理面积（平方米） × (结果 回填灰土标高 − 结果 回填毛片标高)", "1200 × (4.295 − 3.1) = 1433.9999999999998 ≈ 1434（保留十五位有效数字）", "1434", "立方米"},
                  }}
), [](const auto &info) { return std::string(info.param.tag); });
// clang-format on

// A case: what is typed, lines the calculation sheet's heading or closing
// holds, whole, and rows its table holds.
struct LinesCase {
    const char *tag;
    const char *sheet;
    // Only the fields the case is about need naming; with() replaces single fields of a common
    // base.
    Named typed;
    // Looked for one by one, in any order; lines of the text that are not listed here go
    // unchecked.
    std::vector<std::string> lines;
    // Empty by default, for the cases that are only about the heading or the closing.
    std::vector<CalculationRow> rows = {};
};

void PrintTo(const LinesCase &c, std::ostream *os) { *os << c.tag; }

class CalculationSheetLines : public ::testing::TestWithParam<LinesCase>
{};

TEST_P(CalculationSheetLines, say_what_the_steps_did)
{
    const LinesCase &c = GetParam();
    const Explained sheet = explained(c.sheet, c.typed);
    // The table is left out, so that a line expected in the heading or closing cannot be satisfied
    // by a table row.
    const std::string text = sheet.sheet.heading + sheet.sheet.closing;
    // The line breaks on both sides make the match a whole line: 侧石长度：200.4 米 is not found if a
    // remark follows it. The very first line of the text could never match, as no line break
    // stands before it, but that is the title.
    for (const std::string &line : c.lines)
        EXPECT_NE(text.find("\n" + line + "\n"), std::string::npos) << line << "\nnot in:\n" << text;
    const std::vector<CalculationRow> rows = withoutFields(sheet.sheet.rows);
    // A row must match in all its columns, wherever it stands in the table. On a failure the whole
    // text is printed, since the nearest row usually differs only in a rounding or a unit.
    for (const CalculationRow &row : c.rows)
        EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << row.item << "\nnot in:\n" << sheet.text;
}

// The base for the cjsl cases, with no negative result: 1000 − 200 × 0.35 = 930. Cases move it
// just over an edge. With cdmj at 50 the asphalt comes to 50 − 70 = −20, and with rxdmj at 20 the
// slab area is 20 − 25 − 12 = −17. With cscd at 100 the base course is 1036.5, a tie that goes to
// the even 1036.
const Named kCjsl = {{"cdmj", "1000"}, {"cscd", "200"}, {"rxdmj", "500"}, {"zbpscd", "100"}};
// Text4, the design level, is left out because most cases vary it. The fill reaches 3.5 − 1.2 +
// 0.8 = 3.1, so a level of 2.905 less 0.505 and 0.4 gives 2.000, below the fill, and a volume of
// 1200 × (2.000 − 3.1) = −1320.
const Named kTsldcl = {{"Text1", "1200"}, {"Text2", "3.5"}, {"Text3", "1.2"}, {"Text5", "0.8"}};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, CalculationSheetLines, ::testing::Values(
    LinesCase{"a_rounded_whole_number_says_what_it_was", "cjsl", with(kCjsl, {{"cscd", "200.4"}}),
              {"侧石长度：200.4 米"},
              {{"侧石长度取整", "取整(侧石长度)", "取整(200.4) = 200（四舍六入五成双）", "200", "米"},
               {"人行道 平石", "侧石长度取整", "200", "200", "米"}}},
    LinesCase{"a_copy_says_what_it_copies_character_for_character_and_a_text_has_no_unit", "cjsl", with(kCjsl, {{"zbpscd", "abc"}}),
              {"筑边平石长度：abc（按 0 计算）"},
              {{"人行道 筑边平石", "同 筑边平石长度", "", "abc", ""},
               {"人行道 混凝土护脚", "侧石长度取整 × 0.036875 + 筑边平石长度 × 0.021", "200 × 0.036875 + 0 × 0.021", "7.375", "立方米"}}},
    LinesCase{"an_input_read_in_part_shows_the_number_used", "dl2", {{"Text39", "500m"}},
              {"人行道面积（平方米）：500m（按 500 计算）"},
              {{"人行道 灰土", "同 人行道面积（平方米）", "", "500m", ""}}},
    LinesCase{"blank_inputs_and_their_copies_say_so", "cjsl", {},
              {"人行道面积：（空）"},
              {{"人行道 石灰土", "同 人行道面积", "", "（空）", ""}}},
    LinesCase{"a_negative_number_is_bracketed_in_a_formula", "cjsl", with(kCjsl, {{"cscd", "-10"}}),
              {},
              {{"车行道 细粒式沥青", "车道面积取整 − 侧石长度取整 × 0.35", "1000 − (-10) × 0.35", "1003.5", "平方米"}}},
    LinesCase{"a_result_read_back_shows_its_text", "tsldcl", with(kTsldcl, {{"Text4", "2.905"}}),
              {},
              {{"结果 回填灰土标高", "道路设计标高（米） − 路面结构 道路结构层厚度（米） − 路面结构 路基灰土厚度（米）", "2.905 − 0.505 − 0.4", "2.000", "米"},
               {"结果 回填灰土体积（立方米）", "处理面积（平方米） × (结果 回填灰土标高 − 结果 回填毛片标高)", "1200 × (2.000 − 3.1)", "-1320", "立方米"}}},
    LinesCase{"the_base_rests_on_the_whole_number", "cjsl", with(kCjsl, {{"ehsssl", "9999"}}),
              {},
              {{"车行道 二灰碎石", "车行道 二灰碎石取整", "1073", "1073.00", "平方米"},
               {"车行道 灰土12％", "(车行道 灰土12％ 厚度（米） ÷ 2 + 0.1) × 侧石长度取整 + 车行道 二灰碎石取整", "(0.2 ÷ 2 + 0.1) × 200 + 1073", "1113", "平方米"}}},
    LinesCase{"every_negative_result_is_listed_and_those_the_warning_tests_are_named", "cjsl",
              with(kCjsl, {{"cdmj", "50"}, {"rxdmj", "20"}}),
              {"结果出现负数,请检查！", "负数结果：车行道 细粒式沥青、车行道 中粒式沥青、车行道 下封层、人行道 道板面积、人行道 砂浆、人行道 细石混凝土",
               "其中负数提示检查的：车行道 细粒式沥青、车行道 中粒式沥青、车行道 下封层、人行道 道板面积"}},
    LinesCase{"a_negative_result_the_warning_does_not_test_is_listed_without_a_warning", "cjsl",
              with(kCjsl, {{"htdw", "-20"}}),
              {"负数结果：车行道 灰土12％", "负数提示只检查车行道 细粒式沥青、车行道 中粒式沥青、车行道 下封层、人行道 道板面积，都不是负数，没有提示。"}},
    LinesCase{"a_sheet_that_tests_no_negatives_lists_them_and_says_so", "tsldcl", with(kTsldcl, {{"Text4", "0.5"}}),
              {"负数结果：结果 回填灰土标高、结果 回填灰土体积（立方米）", "本表不检查负数结果，没有负数提示。"}},
    LinesCase{"a_thickness_above_a_metre_is_asked_about", "cjsl", with(kCjsl, {{"xlsdw", "3.5"}}),
              {"车行道 细粒式沥青 厚度（米）：3.5（厚度 3.5 米？厘米请换算为米）"}},
    LinesCase{"a_thickness_read_in_part_and_above_a_metre_says_both", "dl2", {{"Text15", "3.5cm"}},
              {"非机动车道 细粒式沥青 厚度（米）：3.5cm（按 3.5 计算；厚度 3.5 米？厘米请换算为米）"}},
    LinesCase{"a_number_beyond_the_double_range_is_used_as_the_largest_double", "tsldcl", with(kTsldcl, {{"Text1", "1e400"}, {"Text3", "0"}, {"Text4", "4.405"}, {"Text5", "0"}}),
              {"处理面积（平方米）：1e400（按 1.7976931348623157E+308 计算）"},
              {{"结果 处理面积", "同 处理面积（平方米）", "", "1.7976931348623157E+308", "平方米"},
               {"结果 清淤体积（立方米）", "处理面积（平方米） × 清淤深度（米）", "1.7976931348623157E+308 × 0", "0", "立方米"}}},
    // Every rounding is said where it happens.
    LinesCase{"a_whole_number_halfway_goes_to_the_even_neighbour", "cjsl", with(kCjsl, {{"cscd", "100"}}),
              {},
              {{"车行道 二灰碎石取整", "取整(((车行道 中粒式沥青 厚度（米） + 车行道 细粒式沥青 厚度（米） + 车行道 下封层 厚度（米） + 车行道 二灰碎石 厚度（米） − 0.175) ÷ 2 + 0.3) × 侧石长度取整 + 车道面积取整)",
                "取整(((0.065 + 0.035 + 0.005 + 0.2 − 0.175) ÷ 2 + 0.3) × 100 + 1000) = 取整(1036.5) = 1036（四舍六入五成双）", "1036", "平方米"},
               {"车行道 二灰碎石", "车行道 二灰碎石取整", "1036", "1036.00", "平方米"}}},
    LinesCase{"a_display_pattern_that_cuts_digits_says_so", "tsldcl", with(kTsldcl, {{"Text4", "5.20057"}}),
              {},
              {{"结果 回填灰土标高", "道路设计标高（米） − 路面结构 道路结构层厚度（米） − 路面结构 路基灰土厚度（米）",
                "5.20057 − 0.505 − 0.4 = 4.29557 ≈ 4.2956（保留四位小数）", "4.2956", "米"},
               {"结果 回填灰土体积（立方米）", "处理面积（平方米） × (结果 回填灰土标高 − 结果 回填毛片标高)",
                "1200 × (4.2956 − 3.1) = 1434.7200000000003 ≈ 1434.72（保留十五位有效数字）", "1434.72", "立方米"}}},
    LinesCase{"fifteen_digits_of_a_field_say_so", "jtgcl", {{"Text12", "96"}},
              {},
              {{"热融漆数量", "人行横道线面积 × 0.4", "96 × 0.4 = 38.400000000000006 ≈ 38.4（保留十五位有效数字）", "38.4", "平方米"}}},
    LinesCase{"a_pattern_of_a_large_value_is_written_in_its_shortest_exact_form", "tsldcl",
              {{"Text1", "1"}, {"Text4", "1e300"}, {"Text5", "0.8"}},
              {},
              {{"结果 回填灰土标高", "道路设计标高（米） − 路面结构 道路结构层厚度（米） − 路面结构 路基灰土厚度（米）", "1E+300 − 0.505 − 0.4", "1E+300", "米"},
               {"结果 回填灰土体积（立方米）", "处理面积（平方米） × (结果 回填灰土标高 − 结果 回填毛片标高)", "1 × (1E+300 − 0.8)", "1E+300", "立方米"}}},
    LinesCase{"a_refusal_says_why_and_that_nothing_was_written", "cjsl", with(kCjsl, {{"htdw", "1e308"}, {"cscd", "1e308"}}),
              {"计算结果超出数值范围，请检查输入！", "没有写入任何结果。"}}
), [](const ::testing::TestParamInfo<LinesCase> &info) { return std::string(info.param.tag); });
// clang-format on

// The numbers of a text, as an IEEE reader finds them: "-1.5E+20", "0.35".
std::vector<std::string> numbersIn(const std::string &text)
{
    std::vector<std::string> numbers;
    // The loop has no step of its own: each pass moves past one other byte or past one whole
    // number. The bytes of Chinese characters and full-width digits fall outside '0' to '9' and
    // are skipped, while plain digits inside a caption are collected like any other number.
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] < '0' || text[at] > '9') {
            ++at;
            continue;
        }
        // Only an ASCII minus directly before the digits belongs to the number. Formulas subtract
        // with the sign −, a different character, so "5 − 3" gives 5 and 3, while "(-10)" gives
        // -10.
        const std::size_t start = at > 0 && text[at - 1] == '-' ? at - 1 : at;
        while (at < text.size() && ((text[at] >= '0' && text[at] <= '9') || text[at] == '.'))
            ++at;
        // Takes in the exponent with its sign: in "1.5E+20" the digits stop at E, two characters
        // are stepped over and 20 is added. Split into 1.5 and 20, a number beyond the double
        // range would pass unseen.
        if (at + 1 < text.size() && (text[at] == 'E' || text[at] == 'e')) {
            at += text[at + 1] == '+' || text[at + 1] == '-' ? 2 : 1;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9')
                ++at;
        }
        numbers.push_back(text.substr(start, at - start));
    }
    return numbers;
}

std::size_t significantDigits(const std::string &number)
{
    // The exponent says nothing about precision, so it is cut off; without one, find_first_of
    // gives npos and the whole number is kept.
    const std::string mantissa = number.substr(0, number.find_first_of("eE"));
    const std::size_t first = mantissa.find_first_of("123456789");
    std::size_t digits = 0;
    // Counting starts at the first digit that is not zero and leaves out the point: "0.0350" has
    // three digits, the trailing zero included, and "1E+300" has one. A number of zeros only has
    // no such start, and the test of first keeps the loop from running at all.
    for (std::size_t i = first; first != std::string::npos && i < mantissa.size(); ++i)
        digits += mantissa[i] >= '0' && mantissa[i] <= '9' ? 1 : 0;
    return digits;
}

// Typed one at a time into every input of every sheet, numbers beyond what a
// double holds: the table and the closing write each number in at most
// seventeen significant digits, and never one an IEEE reader takes for an
// infinity, whatever the field shows.
// A rounding said in numbers holds when a checker redoes it by hand: where
// the shortest text of the value is a tie on paper that the double resolves
// the other way, the value is written with the digits that show it.
TEST(CalculationSheet, a_rounding_a_checker_redoes_by_hand_gives_what_the_field_shows)
{
    struct Case {
        const char *level;
        const char *said;
    };
    // On paper 4.29515 is a tie and would go up to 4.2952, but the double lies just below it and
    // the field shows 4.2951, so the longer 4.2951499999999996 has to be written. 4.29516 is no
    // tie. 4.29535 is one, yet the field shows the 4.2954 that a checker gets too, so the short
    // form will do.
    for (const Case c : {Case{"5.20015", "5.20015 − 0.505 − 0.4 = 4.2951499999999996 ≈ 4.2951（保留四位小数）"},
                         Case{"5.20016", "5.20016 − 0.505 − 0.4 = 4.29516 ≈ 4.2952（保留四位小数）"},
                         Case{"5.20035", "5.20035 − 0.505 − 0.4 = 4.29535 ≈ 4.2954（保留四位小数）"}}) {
        const Explained sheet = explained("tsldcl", {{"Text4", c.level}});
        // Found by its field, which these rows still carry, so the test does not hang on the
        // caption's wording.
        const auto row = std::find_if(sheet.sheet.rows.begin(), sheet.sheet.rows.end(),
                                      [](const CalculationRow &r) { return r.field == "Text12"; });
        // Has to be an ASSERT: it leaves the test before the end iterator is dereferenced below.
        ASSERT_NE(row, sheet.sheet.rows.end());
        EXPECT_EQ(row->numbers, c.said) << c.level;
    }
}

TEST(CalculationSheet, writes_no_number_beyond_seventeen_digits_nor_one_read_as_an_infinity)
{
    int rows = 0;
    for (const CalculatorSheet *sheet : calculatorSheets()) {
        for (const Control &control : sheet->window.controls) {
            // Results are filled by the calculation and other controls hold no typed number, so
            // only the input text boxes are tried.
            if (control.kind != ControlKind::TextBox || control.result)
                continue;
            // Past the range, the largest double itself, that double rounded to fifteen digits
            // (which already lies past the range), more digits than a double holds, a number too
            // small for one, and 0.1 with a long tail of digits.
            for (const char *typed :
                 {"1e400", "1.7976931348623157e308", "-1.79769313486232e308", "123456789012345678901234567890",
                  "1e-400", "0.1000000000000000055511151231257827"}) {
                const Explained sheetOf = explain(*sheet, typedOver(*sheet, {{std::string(control.name), typed}}), "—");
                // The heading is left out on purpose: it quotes the input as typed, so 1e400
                // rightly stands there. The line breaks added below keep the last digits of one
                // text from running into the first of the next.
                std::string written = sheetOf.sheet.closing;
                for (const CalculationRow &row : sheetOf.sheet.rows)
                    written += row.captions + "\n" + row.numbers + "\n" + row.quantity + "\n";
                for (const std::string &number : numbersIn(written)) {
                    double value = 0;
                    const auto read = std::from_chars(number.data(), number.data() + number.size(), value);
                    // from_chars reports a number too large for a double as result_out_of_range,
                    // and one too small in the same way, so neither may appear in the table or the
                    // closing.
                    EXPECT_NE(read.ec, std::errc::result_out_of_range)
                        << control.name << "=" << typed << ": " << number;
                    // Seventeen significant digits are enough to tell any double from every other;
                    // more would only suggest a precision the value does not have.
                    EXPECT_LE(significantDigits(number), 17u) << control.name << "=" << typed << ": " << number;
                }
                rows += static_cast<int>(sheetOf.sheet.rows.size());
            }
        }
    }
    // Keeps the test from passing on nothing, as it would if the loops found no inputs or every
    // calculation were refused and left no rows.
    EXPECT_GT(rows, 1000);
}

// The plain text of the table: aligned columns, CJK characters two columns
// wide, a long formula wrapped after an operator and continued two columns
// in under the 计算式 column, its numbers on a line of their own.
TEST(CalculationSheetText, lays_the_table_out_in_columns_with_wrapped_formulas_indented_under_theirs)
{
    // The two widths, Text5 and Text6, are not typed; the 0.15 in the first two rows comes from
    // the sheet's defaults.
    const Explained sheet = explained("jtgcl", {{"Text3", "250"},
                                                {"Text4", "120"},
                                                {"Text12", "96"},
                                                {"Text1", "4"},
                                                {"Text2", "2"},
                                                {"Text13", "1"},
                                                {"Text14", "3"},
                                                {"Text15", "5.5"}});
    // Cuts off everything through the 结果 line, so that the comparison starts at the table's head.
    const std::string table = sheet.text.substr(sheet.text.find("\n结果\n") + std::string("\n结果\n").size());
    // Row 4 is the one whose formula is too long for its column: it breaks after a + or ×, with
    // the operator left at the end of the line. Quantity and unit stay on the row's first line.
    EXPECT_EQ(table, R"(序号  项目          计算式                                                          工程量  单位
--------------------------------------------------------------------------------------------------
1     虚线 面积     虚线 宽度 × 虚线长度 × 0.4                                      15      平方米
                    0.15 × 250 × 0.4
2     实线 面积     实线 宽度 × 实线长度                                            18      平方米
                    0.15 × 120
3     热融漆数量    人行横道线面积 × 0.4                                            38.4    平方米
                    96 × 0.4 = 38.400000000000006 ≈ 38.4（保留十五位有效数字）
4     标线面积共计  地面标线 直行箭头 × 0.54 + 地面标线 转弯箭头 × 0.75 +           13.896  平方米
                      地面标线 直行和转弯箭头 × 0.986 + 地面标线 菱形标记 × 1.25 +
                      地面标线 其他标线面积
                    4 × 0.54 + 2 × 0.75 + 1 × 0.986 + 3 × 1.25 + 5.5
5     热融漆总量    虚线 面积 + 实线 面积 + 热融漆数量 + 标线面积共计               85.296  平方米
                    15 + 18 + 38.4 + 13.896
)");
}

TEST(CalculationSheetText, keeps_every_line_of_every_worked_example_within_its_width)
{
    for (const CalculatorSheet *sheet : calculatorSheets()) {
        const Explained explainedSheet = explain(*sheet, defaults(*sheet), "—");
        const std::string table = tableText(explainedSheet.sheet.rows);
        // Walks the table line by line and relies on the last line ending in a line break: without
        // one, end would be npos and end + 1 would wrap to 0, starting the walk again.
        for (std::size_t at = 0; at < table.size();) {
            const std::size_t end = table.find('\n', at);
            const std::string line = table.substr(at, end - at);
            // Measured in display columns, not bytes: a Chinese character takes three bytes in
            // UTF-8 but two columns.
            EXPECT_LE(displayWidth(line), kSheetTextColumns) << line;
            at = end + 1;
        }
    }
}

// ASCII is counted eight bytes at a time where it can be: a wide character
// at any place, against any alignment, still counts two.
TEST(DisplayWidth, counts_a_chinese_character_two_columns_wherever_it_stands)
{
    // Up to 17 letters in front move the three bytes of 路 through every offset of an eight-byte
    // block and across its edges: after 7 letters it takes bytes 7 to 9, astride the first edge.
    // The é at the end takes two bytes but one column, hence the + 1.
    for (std::size_t before = 0; before < 18; ++before)
        for (std::size_t after : {0, 1, 7, 8, 9}) {
            const std::string text = std::string(before, 'x') + "路" + std::string(after, '1') + "é";
            EXPECT_EQ(displayWidth(text), before + 2 + after + 1) << text;
        }
    // Signs such as × and ≈ take several bytes but count one column each: 5 + 1 + 1 + 1 + 4 + 1 +
    // 1 + 1 + 2 = 17.
    EXPECT_EQ(displayWidth("0.035 × 1000 ≈ 35"), 17u);
}

TEST(ColumnsText, aligns_each_column_under_its_head_a_chinese_character_two_columns_wide)
{
    // Each column is as wide as its widest cell or head, with two spaces between columns, and the
    // last one is not padded. An empty cell still takes its full width, so 米 stays under 单位. In
    // the second table below, the rule is 9 + 2 + 4 = 15 dashes long, as the column without a head
    // counts as well.
    EXPECT_EQ(columnsText({"项目", "厚度（米）", "单位", "工程量", "段数"},
                          {{"细粒式沥青", "0.035", "平方米", "2064", "2"}, {"平石", "", "米", "560", "12"}}),
              "项目        厚度（米）  单位    工程量  段数\n"
              "--------------------------------------------\n"
              "细粒式沥青  0.035       平方米  2064    2\n"
              "平石                    米      560     12\n");
    // A row longer than the heads gets its columns all the same.
    EXPECT_EQ(columnsText({"桩号/部位"}, {{"合计", "1395"}}), "桩号/部位\n---------------\n合计       1395\n");
}

TEST(FormulaPieces, break_only_after_an_operator_and_give_the_formula_back)
{
    // An operator breaks the line only where spaces surround it, and it stays with the piece
    // before it. The minus in (-10), the signs in 1.5E+20 and 1E-07 and the spaces inside a
    // caption are no places to break. An empty formula has no pieces at all.
    const std::pair<const char *, std::vector<std::string>> kCases[] = {
        {"1000 − 200 × 0.35", {"1000 − ", "200 × ", "0.35"}},
        {"机动车道 细粒式沥青 厚度（米） + 0.1", {"机动车道 细粒式沥青 厚度（米） + ", "0.1"}},
        {"(-10) × 0.35 ÷ 2", {"(-10) × ", "0.35 ÷ ", "2"}},
        {"5.2 − 0.4 = 4.29557 ≈ 4.2956（保留四位小数）", {"5.2 − ", "0.4 = ", "4.29557 ≈ ", "4.2956（保留四位小数）"}},
        {"1.5E+20 + 1E-07", {"1.5E+20 + ", "1E-07"}},
        {"同 人行道 平石", {"同 人行道 平石"}},
        {"", {}},
    };
    for (const auto &[formula, pieces] : kCases) {
        EXPECT_EQ(formulaPieces(formula), pieces) << formula;
        // Joining the pieces again shows that no character was lost or doubled, the spaces around
        // the operators included.
        std::string joined;
        for (const std::string &piece : formulaPieces(formula))
            joined += piece;
        EXPECT_EQ(joined, formula);
    }
}

TEST(CalculationSheet, tells_no_warning_when_calculate_gave_none_and_no_results_when_it_refused)
{
    // The word 负数 occurs in the warning and in the remarks on negative results alike, so its
    // absence rules out all of them.
    EXPECT_EQ(explained("cjsl", kCjsl).text.find("负数"), std::string::npos);
    // A sheet that is negative but never tests it gives no warning either.
    EXPECT_EQ(explained("tsldcl", with(kTsldcl, {{"Text4", "0.5"}})).text.find("结果出现负数"), std::string::npos);
    // The thickness and the length are both 1e308, so (1e308 ÷ 2 + 0.1) × 1e308 goes far beyond
    // the largest double and the calculation refuses.
    const Explained refused = explained("cjsl", with(kCjsl, {{"htdw", "1e308"}, {"cscd", "1e308"}}));
    ASSERT_TRUE(refused.outcome.refused());
    // The section is compared as a whole: the reason and the remark that nothing was written are
    // all it may hold, with no head of an empty table.
    EXPECT_EQ(sectionLines(refused.text, "结果"),
              (std::vector<std::string>{std::string(kBeyondDoubleRange), "没有写入任何结果。"}));
    EXPECT_TRUE(refused.sheet.rows.empty());
}

// What a Calculate converts, counted by its record: the floor benchmark
// converts as many numbers per row.
TEST(RecordedCalculate, counts_every_number_read_and_written_but_not_the_copies)
{
    struct Work {
        const char *tag;
        const char *sheet;
        Named typed;
        int reads; // the fields read, and the results tested for a negative value
        int writes;
    };
    // The writes are the results that are not copies: cjsl has 13 results and copies 5, which
    // leaves 8; dl2 has 18 and copies 8, leaving 10; tsldcl has 9 and copies 3, leaving 6. The
    // reads are split as fields + results tested. The second cjsl case has negative results and
    // the same count, so testing must not stop at the first negative one.
    const Work cases[] = {
        {"cjsl_copies_five_fields", "cjsl", kCjsl, 10 + 4, 8},
        {"cjsl_reads_as_many_when_it_warns", "cjsl", with(kCjsl, {{"cdmj", "50"}, {"rxdmj", "20"}}), 10 + 4, 8},
        {"dl2_copies_eight_fields", "dl2", {{"Text1", "1000"}, {"Text3", "200"}, {"Text39", "500"}}, 31 + 18, 10},
        {"jtgcl_copies_none", "jtgcl", {{"Text3", "250"}, {"Text4", "120"}, {"Text12", "96"}}, 14, 5},
        {"tsldcl_copies_three_fields", "tsldcl", kTsldcl, 14, 6},
    };
    for (const Work &c : cases) {
        const CalculatorSheet &sheet = *findSheet(c.sheet);
        // A new record for each case, so that no count carries over from the one before.
        Record record(sheet.window);
        // A refusal would make the counts below meaningless, so it ends the test here.
        ASSERT_FALSE(calculate(sheet, typedOver(sheet, c.typed), &record).refused()) << c.tag;
        EXPECT_EQ(record.numbersRead, c.reads) << c.tag;
        EXPECT_EQ(record.numbersWritten, c.writes) << c.tag;
    }
}

} // namespace
} // namespace roadworks
