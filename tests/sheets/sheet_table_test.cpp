#include "sheets/catalog.h"
#include "sheets/field_names.h"
#include "sheets/sheet_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace roadworks {
namespace {

// Every result of every sheet has the unit of its quantity, taken from a
// caption or heading of its own window.
TEST(Units, every_result_of_every_sheet_has_one)
{
    int results = 0;
    for (const CalculatorSheet *sheet : calculatorSheets())
        for (const Control &control : sheet->window.controls)
            if (control.result) {
                EXPECT_NE(quantityUnit(sheet->window, control.name), "")
                    << sheet->window.name << " " << control.name << " " << fieldName(sheet->window, control.name);
                ++results;
            }
    EXPECT_EQ(results, 13 + 18 + 5 + 9);
}

// Every result of every sheet is a quantity that adds up over sections or a
// figure that never does, and which is which is said in its sheet's table:
// only tsldcl's levels and its average depth never add up. Its 处理面积, a
// copy of the area typed, is a quantity like the volumes worked out from it.
TEST(Figures, every_result_is_a_quantity_or_never_added_and_only_levels_and_averages_are_not_added)
{
    std::set<std::string> neverAdded;
    for (const CalculatorSheet *sheet : calculatorSheets())
        for (const Control &control : sheet->window.controls) {
            if (!control.result) {
                EXPECT_EQ(control.figure, Figure::Quantity) << control.name << ": only a result is a figure";
                continue;
            }
            if (!addsUp(control))
                neverAdded.insert(std::string(sheet->window.name) + "." + std::string(control.name) + " " +
                                  (control.figure == Figure::Level ? "level" : "average"));
        }
    EXPECT_EQ(neverAdded, (std::set<std::string>{"tsldcl.Text9 level", "tsldcl.Text10 level", "tsldcl.Text11 average",
                                                 "tsldcl.Text12 level", "tsldcl.Text13 level"}));
}

// Each calculator sheet names one result its headline, the one a list of
// sections shows: what the section is about, not an input copied.
TEST(Figures, every_sheet_has_one_headline_result)
{
    std::set<std::string> headlines;
    for (const CalculatorSheet *sheet : calculatorSheets()) {
        int count = 0;
        for (const Control &control : sheet->window.controls)
            if (control.headline) {
                EXPECT_TRUE(control.result) << sheet->window.name << " " << control.name;
                ++count;
                headlines.insert(std::string(sheet->window.name) + " " + fieldName(sheet->window, control.name));
            }
        EXPECT_EQ(count, 1) << sheet->window.name;
    }
    EXPECT_EQ(headlines, (std::set<std::string>{"cjsl 车行道 细粒式沥青", "dl2 机动车道 细粒式沥青", "jtgcl 热融漆总量",
                                                "tsldcl 结果 清淤体积（立方米）"}));
}

// A text box as the copy (复制全部) names it: the group, the caption and the
// unit, which together are the name a screen reader and roadcalc give it.
struct NamedBox {
    const char *sheet;
    const char *field;
    const char *group;
    const char *caption;
    const char *unit;
};

void PrintTo(const NamedBox &c, std::ostream *os) { *os << c.sheet << "_" << c.field; }

class CopiedTable : public ::testing::TestWithParam<NamedBox>
{};

TEST_P(CopiedTable, names_a_text_box_as_the_sheet_table_chooses_and_gives_its_unit)
{
    const NamedBox &c = GetParam();
    const CalculatorSheet &sheet = *findSheet(c.sheet);
    const std::vector<TableRow> rows = sheetTable(sheet, defaults(sheet));
    const TableRow &row = rows.at(1 + *slotOf(sheet, c.field));
    EXPECT_EQ(row.group, c.group);
    EXPECT_EQ(row.caption, c.caption);
    EXPECT_EQ(row.unit, c.unit);
    const std::string name = std::string(c.group).empty() ? c.caption : std::string(c.group) + " " + c.caption;
    EXPECT_EQ(fieldName(sheet.window, c.field), name);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Sheets, CopiedTable, ::testing::Values(
    // cjsl's layers stand under its two headings, as dl2's stand in frames.
    NamedBox{"cjsl", "xlsdw", "车行道", "细粒式沥青 厚度（米）", "米"},
    NamedBox{"cjsl", "ehsssl", "车行道", "二灰碎石", "平方米"},
    NamedBox{"cjsl", "dbmjsl", "人行道", "道板面积", "平方米"},
    NamedBox{"cjsl", "pssl", "人行道", "平石", "米"},
    NamedBox{"cjsl", "hnthjsl", "人行道", "混凝土护脚", "立方米"},
    NamedBox{"cjsl", "cdmj", "", "车道面积", "平方米"},
    NamedBox{"cjsl", "cscd", "", "侧石长度", "米"},
    // dl2's sidewalk: lengths in its column of 米, areas as the sidewalk's.
    NamedBox{"dl2", "Text27", "人行道", "平石", "米"},
    NamedBox{"dl2", "Text29", "人行道", "筑边平石", "米"},
    NamedBox{"dl2", "Text32", "人行道", "道班面积", "平方米"},
    NamedBox{"dl2", "Text38", "人行道", "灰土", "平方米"},
    NamedBox{"dl2", "Text30", "人行道", "混凝土护脚（立方米）", "立方米"},
    // jtgcl's rows are the dashed and the solid line, not their lengths.
    NamedBox{"jtgcl", "Text3", "", "虚线长度", "米"},
    NamedBox{"jtgcl", "Text5", "", "虚线 宽度", "米"},
    NamedBox{"jtgcl", "Text7", "", "虚线 面积", "平方米"},
    NamedBox{"jtgcl", "Text8", "", "实线 面积", "平方米"},
    NamedBox{"jtgcl", "Text9", "", "热融漆数量", "平方米"},
    NamedBox{"jtgcl", "Text10", "", "标线面积共计", "平方米"},
    NamedBox{"cjsl", "dbdw", "人行道", "道板 厚度（米）", "米"},
    NamedBox{"tsldcl", "Text8", "结果", "处理面积", "平方米"},
    NamedBox{"tsldcl", "Text9", "结果", "淤泥平均底标高", "米"},
    NamedBox{"tsldcl", "Text11", "结果", "平均清淤深度", "米"},
    NamedBox{"tsldcl", "Text13", "结果", "回填毛片标高", "米"}
), [](const auto &info) { return std::string(info.param.sheet) + "_" + info.param.field; });
// clang-format on

} // namespace
} // namespace roadworks
