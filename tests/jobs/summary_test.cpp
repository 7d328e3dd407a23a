// A job's summaries: each sheet's sections with 合计, as roadcalc --total sums
// the same rows, and the items of the whole job, layer by layer.

#include "cli/roadcalc.h"
#include "jobs/summary.h"
#include "sheets/catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <sstream>
#include <string>
#include <vector>

namespace roadworks {
namespace {

// Two cjsl sections (the second with another thickness of 细粒式沥青 and
// decimals that a sum of shown texts rounds), one dl2 section whose
// non-motor 细粒式沥青 is typed 0.0350, a refused cjsl section and one of a
// sheet this program does not know.
Job mixedJob()
{
    Job job;
    job.sections = {
        {.sheet = "cjsl", .label = "K0+000～K0+180", .texts = {{"cdmj", "1000"}, {"cscd", "200"}}},
        {.sheet = "dl2",
         .label = "K0+180～K0+300",
         .texts = {{"Text1", "500"}, {"Text3", "100"}, {"Text2", "300"}, {"Text4", "100"}, {"Text15", "0.0350"}}},
        {.sheet = "cjsl", .label = "坏段", .texts = {{"cdmj", "1000"}, {"cscd", "200"}, {"ehssdw", "1e308"}}},
        {.sheet = "bridge", .label = "桥", .texts = {{"span", "20"}}},
        {.sheet = "cjsl",
         .label = "K0+300～K0+400",
         .texts =
             {{"cdmj", "400.3"}, {"cscd", "100.7"}, {"rxdmj", "123.456789"}, {"zbpscd", "0.1"}, {"xlsdw", "0.04"}}},
    };
    return job;
}

std::vector<std::string> cells(const std::string &line)
{
    std::vector<std::string> cells(1);
    for (const char c : line)
        if (c == ',')
            cells.emplace_back();
        else
            cells.back() += c;
    return cells;
}

// roadcalc cjsl --csv - --total over the two cjsl sections that ran: the 合计
// row's result cells.
std::vector<std::string> roadcalcTotal(const CalculatorSheet &sheet, const std::string &csv)
{
    const std::vector<std::string> args = {std::string(sheet.window.name), "--csv", "-", "--total"};
    std::istringstream in(csv);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runRoadcalc(args, in, out, err), 0) << err.str();
    std::string text = out.str();
    text.pop_back(); // the last line's line break
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    const std::vector<std::string> total = cells(text.substr(text.rfind('\n') + 1));
    EXPECT_EQ(total.at(0), "合计");
    std::vector<std::string> results;
    for (Slot slot = 0; slot < sheet.fields.size(); ++slot)
        if (sheet.window.find(sheet.fields[slot])->result)
            results.push_back(total.at(1 + slot));
    return results;
}

TEST(SheetSummary, has_a_row_per_section_and_the_totals_that_roadcalc_total_gives)
{
    const CalculatorSheet &cjsl = *findSheet("cjsl");
    const SheetSummary summary = sheetSummary(mixedJob(), cjsl);
    EXPECT_EQ(summary.fields.front(), "xlslqsl");
    EXPECT_EQ(summary.captions.front(), "细粒式沥青");
    // dl2 has two of each layer: its heads say which roadway.
    const SheetSummary dl2 = sheetSummary(mixedJob(), *findSheet("dl2"));
    EXPECT_EQ(dl2.captions.at(0), "机动车道 细粒式沥青");
    EXPECT_EQ(std::count(dl2.captions.begin(), dl2.captions.end(), "非机动车道 细粒式沥青"), 1);
    EXPECT_EQ(summary.fields.size(), 13u);
    ASSERT_EQ(summary.rows.size(), 2u);
    EXPECT_EQ(summary.rows[0].section, 0u);
    EXPECT_EQ(summary.rows[1].label, "K0+300～K0+400");
    EXPECT_EQ(summary.rows[0].results.front(), "930"); // 1000 − 200 × 0.35

    EXPECT_EQ(summary.total, roadcalcTotal(cjsl,
                                           "cdmj,cscd,rxdmj,zbpscd,xlsdw\n"
                                           "1000,200,,,0.035\n"
                                           "400.3,100.7,123.456789,0.1,0.04\n"));
    EXPECT_EQ(summary.leftOut, (std::vector<LeftOut>{{2, "坏段", "计算结果超出数值范围，请检查输入！"}}));
}

TEST(SheetSummary, of_a_sheet_without_sections_is_a_total_of_zeros)
{
    const CalculatorSheet &tsldcl = *findSheet("tsldcl");
    const SheetSummary summary = sheetSummary(mixedJob(), tsldcl);
    EXPECT_TRUE(summary.rows.empty());
    // 处理面积 and the three volumes add up; the levels and the average depth have no 合计.
    EXPECT_EQ(summary.total, (std::vector<std::string>{"0", "", "", "", "", "", "0", "0", "0"}));
}

// Two ditches of tsldcl: their areas and volumes add up; their levels and
// average depths are shown per section and added nowhere: no 合计, no item,
// no SUM.
TEST(SheetSummary, adds_quantities_and_never_levels_or_averages)
{
    Job job;
    job.sections.push_back(
        {.sheet = "tsldcl",
         .label = "K0",
         .texts = {{"Text1", "100"}, {"Text2", "2"}, {"Text3", "0.5"}, {"Text4", "3"}, {"Text5", "0.3"}}});
    job.sections.push_back(
        {.sheet = "tsldcl",
         .label = "K1",
         .texts = {{"Text1", "50"}, {"Text2", "1.6"}, {"Text3", "0.4"}, {"Text4", "3"}, {"Text5", "0.3"}}});
    const SheetSummary summary = sheetSummary(job, *findSheet("tsldcl"));
    ASSERT_EQ(summary.fields, (std::vector<std::string>{"Text8", "Text9", "Text10", "Text11", "Text12", "Text13",
                                                        "Text14", "Text15", "Text16"}));
    EXPECT_EQ(summary.adds, (std::vector<bool>{true, false, false, false, false, false, true, true, true}));
    EXPECT_EQ(summary.rows.at(1).results.at(2), "1.6"); // the level shown in its row
    // 100 + 50; 100 × 0.5 + 50 × 0.4; 100 × 0.3 + 50 × 0.3
    EXPECT_EQ(summary.total.at(0), "150");
    EXPECT_EQ(summary.total.at(1), "");
    EXPECT_EQ(summary.total.at(2), "");
    EXPECT_EQ(summary.total.at(6), "70");
    EXPECT_EQ(summary.total.at(7), "45");

    std::vector<std::string> items;
    for (const Item &item : itemSummary(job).items)
        items.push_back(item.name);
    EXPECT_EQ(items, (std::vector<std::string>{"处理面积", "清淤体积（立方米）", "毛片体积（立方米）",
                                               "回填灰土体积（立方米）"}));
}

const Item *find(const ItemSummary &summary, const std::string &name, const std::string &thickness,
                 const std::string &unit)
{
    for (const Item &item : summary.items)
        if (item.name == name && item.thickness == thickness && item.unit == unit)
            return &item;
    return nullptr;
}

TEST(ItemSummary, adds_the_same_layer_of_the_same_thickness_across_sheets_and_keeps_another_apart)
{
    const ItemSummary summary = itemSummary(mixedJob());
    // cjsl's 930, dl2's motor lanes' 465 and non-motor lanes' 265 (0.0350 is 0.035).
    const Item *thin = find(summary, "细粒式沥青", "0.035", "平方米");
    ASSERT_TRUE(thin);
    EXPECT_EQ(*thin, (Item{"细粒式沥青", "0.035", "平方米", "1660", 2}));
    const Item *thicker = find(summary, "细粒式沥青", "0.04", "平方米");
    ASSERT_TRUE(thicker);
    EXPECT_EQ(thicker->sections, 1u);
    EXPECT_EQ(thicker->quantity, "364.65"); // 400 − 101 × 0.35: the lane area and kerb as whole numbers
    EXPECT_EQ(summary.items.front().name, "细粒式沥青");
    EXPECT_EQ(summary.items.front().thickness, "0.035");
}

TEST(ItemSummary, adds_results_without_a_thickness_by_name_and_unit)
{
    const ItemSummary summary = itemSummary(mixedJob());
    const Item *kerb = find(summary, "侧石", "", "米");
    ASSERT_TRUE(kerb);
    EXPECT_EQ(kerb->quantity, "501"); // cjsl's 200 and 101, dl2's 人行道 侧石 of 100 + 100, in 米 both
    EXPECT_EQ(kerb->sections, 3u);
    const Item *toe = find(summary, "混凝土护脚", "", "立方米");
    ASSERT_TRUE(toe);
    EXPECT_EQ(toe->sections, 3u); // cjsl's 混凝土护脚 and dl2's 混凝土护脚（立方米）: one item
    // jtgcl's marking areas have a width beside them, not a thickness.
    Job lines;
    lines.sections.push_back({.sheet = "jtgcl", .texts = {{"Text3", "100"}}});
    EXPECT_TRUE(find(itemSummary(lines), "虚线 面积", "", "平方米"));
}

// One material is one item, whatever each window's caption calls it: cjsl's
// 灰土12％ and dl2's 12%灰土, cjsl's 道板面积 and dl2's 道班面积, cjsl's 混凝土护脚
// and dl2's 混凝土护脚（立方米）, each over the sections of both sheets.
TEST(ItemSummary, takes_one_material_as_one_item_across_sheets)
{
    const ItemSummary summary = itemSummary(mixedJob());
    // The most sections any item of the name adds up (a layer of another
    // thickness is an item of its own).
    std::map<std::string, std::size_t> sections;
    for (const Item &item : summary.items)
        sections[item.name] = std::max(sections[item.name], item.sections);
    for (const char *caption : {"灰土12％", "道班面积", "混凝土护脚（立方米）"})
        EXPECT_EQ(sections.count(caption), 0u) << caption;
    // Two cjsl sections and one of dl2 in one item each.
    EXPECT_EQ(sections.at("12%灰土"), 3u);
    EXPECT_EQ(sections.at("混凝土护脚"), 3u);
    // dl2's sidewalk says no thickness of its paving: the same name, an item apart.
    EXPECT_TRUE(find(summary, "道板面积", "0.05", "平方米"));
    EXPECT_TRUE(find(summary, "道板面积", "", "平方米"));
}

TEST(ItemSummary, leaves_out_refused_sections_and_sheets_it_does_not_know_and_lists_them)
{
    const ItemSummary summary = itemSummary(mixedJob());
    ASSERT_EQ(summary.leftOut.size(), 2u);
    EXPECT_EQ(summary.leftOut[0], (LeftOut{2, "坏段", "计算结果超出数值范围，请检查输入！"}));
    EXPECT_EQ(summary.leftOut[1], (LeftOut{3, "桥", "本程序不认识计算表 \"bridge\""}));
}

TEST(ItemSummary, takes_a_thickness_spelled_another_way_for_the_same_layer_and_shows_it_as_first_typed)
{
    Job job;
    for (const char *thickness : {"0.040", "0.04", "０．０４", "0.040", "0.05"})
        job.sections.push_back({.sheet = "cjsl", .texts = {{"cdmj", "1000"}, {"cscd", "200"}, {"xlsdw", thickness}}});
    const ItemSummary summary = itemSummary(job);
    const Item *layer = find(summary, "细粒式沥青", "0.040", "平方米");
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->sections, 4u);
    EXPECT_EQ(layer->quantity, "3720"); // 4 × 930
    EXPECT_FALSE(find(summary, "细粒式沥青", "0.04", "平方米"));
    EXPECT_TRUE(find(summary, "细粒式沥青", "0.05", "平方米"));
}

// A job of every sheet whose sections repeat and vary their layers, with
// refused sections and one of an unknown sheet among them.
Job largeMixedJob()
{
    Job job = mixedJob();
    const char *thicknesses[] = {"0.03", "0.030", "0.04", "0.05"};
    for (int i = 0; i < 200; ++i) {
        const std::string n = std::to_string(i);
        const char *thickness = thicknesses[i % 4];
        job.sections.push_back({.sheet = "cjsl", .label = n, .texts = {{"cdmj", n + "0.5"}, {"xfcdw", thickness}}});
        job.sections.push_back({.sheet = "dl2", .label = n, .texts = {{"Text1", n}, {"Text15", thickness}}});
        job.sections.push_back({.sheet = "jtgcl", .label = n, .texts = {{"Text3", n}}});
        job.sections.push_back({.sheet = "tsldcl", .label = n, .texts = {{"Text1", n}, {"Text4", "2." + n}}});
        if (i % 50 == 0)
            job.sections.push_back(mixedJob().sections[std::size_t(2 + i / 50 % 2)]);
    }
    return job;
}

TEST(Summarize, gives_every_sheets_summary_and_the_items_as_the_separate_calls_give_them)
{
    for (const Job &job : {mixedJob(), largeMixedJob(), Job{}}) {
        const JobSummary all = summarize(job);
        ASSERT_EQ(all.sheets.size(), calculatorSheets().size());
        for (std::size_t i = 0; i < all.sheets.size(); ++i)
            EXPECT_EQ(all.sheets[i], sheetSummary(job, *calculatorSheets()[i])) << calculatorSheets()[i]->window.name;
        EXPECT_EQ(all.items, itemSummary(job));
    }
    EXPECT_EQ(summarize(largeMixedJob()).items.leftOut.size(), 2u + 4u);
}

} // namespace
} // namespace roadworks
