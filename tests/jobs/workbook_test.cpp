// The job as an .xlsx workbook, read back from the file: its sheets, cells
// of the right kind holding the computed values, 合计 as SUM formulas that
// carry the summary's sums, frozen header rows; and a write that fails.

#include "paths.h"

#include "xlsx_reader.h"

#include "jobs/summary.h"
#include "jobs/workbook.h"
#include "numeric/readnum.h"
#include "sheets/calculation_sheet.h"
#include "sheets/catalog.h"
#include "sheets/field_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace roadworks {
namespace {

namespace fs = std::filesystem;

using paths::native;
using paths::utf8;

// 1766300000 seconds is 06:53:20 UTC on 21 December 2025, the same moment as the text beside it. A
// fixed time keeps the clock out of the workbook, so the tests can look for that text in 计算书 and
// expect equal bytes from two writes.
const WorkbookTime kTime{1766300000, "2025-12-21 06:53:20"};

// Two cjsl sections, one with a label that looks like a formula and inputs a
// spreadsheet must not take for numbers; a refused cjsl section; a jtgcl
// section with full-width digits; a section of a sheet this program does not
// know.
Job mixedJob()
{
    Job job;
    job.header.name = "人民路";
    // The order matters: the refused section stands fourth and the one of an unknown sheet fifth,
    // and the items sheet must list them as "4. " and "5. ".
    job.sections = {
        {.sheet = "cjsl", .label = "K0+000～K0+180", .texts = {{"cdmj", "1000"}, {"cscd", "200"}, {"xlsdw", "0.04"}}},
        {.sheet = "jtgcl", .label = "部位A", .texts = {{"Text3", "１２．５"}, {"Text2", "0.15"}}},
        {.sheet = "cjsl", .label = "=1+1", .texts = {{"cdmj", "400.3"}, {"cscd", "100.7"}, {"rxdmj", "12m"}}},
        {.sheet = "cjsl", .label = "坏段", .texts = {{"cdmj", "1000"}, {"cscd", "200"}, {"ehssdw", "1e308"}}},
        {.sheet = "bridge", .label = "桥", .texts = {{"span", "20"}}},
    };
    return job;
}

class Workbook : public paths::FolderTest
{
protected:
    // The workbook of the job, read back.
    std::vector<XlsxSheet> written(const Job &job)
    {
        const std::string file = path("工程.xlsx");
        // An empty message means success. ASSERT_EQ would not compile in a function that returns a
        // value; a failed EXPECT_EQ still fails the test even if the caller then skips.
        EXPECT_EQ(writeWorkbook(job, file, kTime), "");
        std::optional<std::vector<XlsxSheet>> sheets = readXlsx(file);
        // An unreadable workbook comes back as an empty vector, so a caller must check for that
        // before it uses front(), back() or a named sheet.
        if (!sheets)
            return {};
        return *sheets;
    }
};

// The pointer leads into the vector passed in, which must outlive it. Null when no sheet has
// exactly this name.
const XlsxSheet *sheetNamed(const std::vector<XlsxSheet> &sheets, std::string_view name)
{
    for (const XlsxSheet &sheet : sheets)
        if (sheet.name == name)
            return &sheet;
    return nullptr;
}

// The cell holds the text as a workbook must: a number cell of readnum's
// value when readnum reads all of it (or, for a result, any number but 0),
// nothing when it is blank, else a text.
void expectCell(const XlsxSheet &sheet, int row, int column, const std::string &text, bool result = false)
{
    const std::string where = sheet.name + "!" + cellReference(row, column) + " \"" + text + "\"";
    const XlsxCell *cell = sheet.at(row, column);
    const bool blank = text.find_first_not_of(' ') == std::string::npos;
    if (blank) {
        EXPECT_EQ(cell, nullptr) << where;
        return;
    }
    // ASSERT_NE returns from expectCell alone; the calling test goes on to its next cell, and the
    // reference in the message tells which one failed.
    ASSERT_NE(cell, nullptr) << where;
    // An input such as "12m" is not read to its end, so it must stay text and not turn into 12.
    // For a result the second half also lets through a text not read to its end, provided readnum
    // gets something other than 0 from it.
    if (readsEntirely(text) || (result && readnum(text) != 0)) {
        EXPECT_EQ(cell->kind, XlsxCell::Number) << where;
        // The doubles are compared exactly, so the file has to hold enough digits to give back the
        // very value readnum returned.
        EXPECT_EQ(cell->number, readnum(text)) << where;
    } else {
        EXPECT_EQ(cell->kind, XlsxCell::Text) << where;
        EXPECT_EQ(cell->text, text) << where;
    }
}

TEST_F(Workbook, holds_the_items_each_used_sheet_and_the_calculation_sheets_in_that_order)
{
    const std::vector<XlsxSheet> sheets = written(mixedJob());
    if (sheets.empty())
        GTEST_SKIP() << "unzip cannot read the workbook";
    std::vector<std::string> names;
    for (const XlsxSheet &sheet : sheets)
        names.push_back(sheet.name);
    EXPECT_EQ(names, (std::vector<std::string>{"汇总", std::string(findSheet("cjsl")->window.caption),
                                               std::string(findSheet("jtgcl")->window.caption), "计算书"}));
}

TEST_F(Workbook, a_sheets_rows_hold_every_field_in_tab_order_under_captions_and_units)
{
    const Job job = mixedJob();
    const std::vector<XlsxSheet> sheets = written(job);
    if (sheets.empty())
        GTEST_SKIP() << "unzip cannot read the workbook";
    for (const std::string_view name : {"cjsl", "jtgcl"}) {
        SCOPED_TRACE(name);
        const CalculatorSheet &calculator = *findSheet(name);
        const XlsxSheet *sheet = sheetNamed(sheets, calculator.window.caption);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->at(1, 1)->text, "桩号/部位");
        for (std::size_t slot = 0; slot < calculator.fields.size(); ++slot) {
            // Column 1 holds the labels and columns count from 1, so slot 0 is column 2.
            const int column = int(slot) + 2;
            ASSERT_NE(sheet->at(1, column), nullptr) << calculator.fields[slot];
            EXPECT_EQ(sheet->at(1, column)->kind, XlsxCell::Text);
            EXPECT_EQ(sheet->at(1, column)->text, fieldName(calculator.window, calculator.fields[slot]));
            const std::string unit = quantityUnit(calculator.window, calculator.fields[slot]);
            if (unit.empty())
                EXPECT_EQ(sheet->at(2, column), nullptr);
            else
                EXPECT_EQ(sheet->at(2, column)->text, unit);
        }
        // Rows 1 and 2 are the captions and units. The row advances only for sections of this
        // sheet, so the cjsl sections, first, third and fourth in the job, must fill rows 3, 4 and
        // 5 without a gap.
        int row = 3;
        for (const Section &section : job.sections) {
            if (section.sheet != name)
                continue;
            // The expected texts come from calculate itself: this checks that the workbook carries
            // the calculator's results, not that the results are right.
            const Outcome outcome = calculate(calculator, *texts(section));
            ASSERT_NE(sheet->at(row, 1), nullptr);
            EXPECT_EQ(sheet->at(row, 1)->kind, XlsxCell::Text) << "a label is text, even one beginning with =";
            EXPECT_EQ(sheet->at(row, 1)->text, section.label);
            for (std::size_t slot = 0; slot < calculator.fields.size(); ++slot) {
                const bool result = calculator.window.find(calculator.fields[slot])->result;
                // A refused section still shows what was typed: its inputs are compared with its
                // own texts, while the other sections take every field from the outcome.
                if (outcome.refused() && result)
                    EXPECT_EQ(sheet->at(row, int(slot) + 2), nullptr) << "a refused section has no results";
                else
                    expectCell(*sheet, row, int(slot) + 2,
                               outcome.refused() ? (*texts(section))[slot] : outcome.texts[slot], result);
            }
            // The fields fill columns 2 to fields.size() + 1, so the note stands in the next
            // column after them.
            const XlsxCell *note = sheet->at(row, int(calculator.fields.size()) + 2);
            if (outcome.refused()) {
                ASSERT_NE(note, nullptr) << "a refused section says why";
                EXPECT_EQ(note->text, outcome.refusal);
            }
            ++row;
        }
        EXPECT_EQ(sheet->frozenRows, 2) << "the captions and the units";
        EXPECT_EQ(sheet->frozenColumns, 1) << "the labels";
    }
}

TEST_F(Workbook, the_last_row_sums_each_result_column_by_a_formula_carrying_the_summarys_sum)
{
    const Job job = mixedJob();
    const std::vector<XlsxSheet> sheets = written(job);
    if (sheets.empty())
        GTEST_SKIP() << "unzip cannot read the workbook";
    for (const std::string_view name : {"cjsl", "jtgcl"}) {
        SCOPED_TRACE(name);
        const CalculatorSheet &calculator = *findSheet(name);
        const XlsxSheet &sheet = *sheetNamed(sheets, calculator.window.caption);
        const SheetSummary summary = sheetSummary(job, calculator);
        // Sections left out of the sums still take a row, so both counts are needed to find the 合计
        // row. For cjsl, two summed sections and one refused fill rows 3 to 5 and the sums stand
        // in row 6.
        const int sections = int(summary.rows.size() + summary.leftOut.size());
        const int last = 3 + sections;
        EXPECT_EQ(sheet.at(last, 1)->text, "合计");
        for (std::size_t slot = 0; slot < calculator.fields.size(); ++slot) {
            const int column = int(slot) + 2;
            const XlsxCell *total = sheet.at(last, column);
            const auto result = std::find(summary.fields.begin(), summary.fields.end(), calculator.fields[slot]);
            if (result == summary.fields.end()) {
                EXPECT_EQ(total, nullptr) << calculator.fields[slot] << ": an input has no sum";
                continue;
            }
            ASSERT_NE(total, nullptr) << calculator.fields[slot];
            EXPECT_EQ(total->kind, XlsxCell::Formula);
            // The range stops one row above the formula, or the formula would include itself. For
            // jtgcl with its one section it runs from row 3 to row 3.
            EXPECT_EQ(total->text, "SUM(" + cellReference(3, column) + ":" + cellReference(last - 1, column) + ")");
            EXPECT_EQ(total->number, readnum(summary.total[std::size_t(result - summary.fields.begin())]))
                << calculator.fields[slot];
            // What a spreadsheet's SUM makes of the column: its number cells
            // alone, added in order.
            double sum = 0;
            // Floating-point sums depend on the order of adding and the comparison below is exact,
            // so the rows are taken from top to bottom. A refused section has no cell here and
            // adds nothing.
            for (int row = 3; row < last; ++row)
                if (const XlsxCell *cell = sheet.at(row, column); cell && cell->kind == XlsxCell::Number)
                    sum += cell->number;
            EXPECT_EQ(sum, total->number) << calculator.fields[slot] << ": as a spreadsheet adds the column";
        }
    }
}

TEST_F(Workbook, the_items_sheet_lists_each_item_with_numbers_as_numbers)
{
    const Job job = mixedJob();
    const std::vector<XlsxSheet> sheets = written(job);
    if (sheets.empty())
        GTEST_SKIP() << "unzip cannot read the workbook";
    const XlsxSheet &sheet = sheets.front();
    const std::vector<std::string> header = {"项目", "厚度（米）", "单位", "工程量", "段数"};
    for (int column = 1; column <= 5; ++column)
        EXPECT_EQ(sheet.at(1, column)->text, header[std::size_t(column) - 1]);
    const ItemSummary summary = itemSummary(job);
    // With no items the loop below would check nothing and pass.
    ASSERT_FALSE(summary.items.empty());
    int row = 2;
    for (const Item &item : summary.items) {
        SCOPED_TRACE(item.name);
        expectCell(sheet, row, 1, item.name);
        expectCell(sheet, row, 2, item.thickness);
        expectCell(sheet, row, 3, item.unit);
        expectCell(sheet, row, 4, item.quantity);
        expectCell(sheet, row, 5, std::to_string(item.sections));
        ++row;
    }
    // After the loop, row is the first row past the items. The heading of the left-out sections is
    // expected one further down, then a line for each such section, numbered by its place in the
    // job.
    EXPECT_EQ(sheet.at(row + 1, 1)->text, "未计入汇总的段");
    EXPECT_EQ(sheet.at(row + 2, 1)->text.substr(0, 3), "4. ") << "the refused section, numbered from 1";
    EXPECT_EQ(sheet.at(row + 3, 1)->text.substr(0, 3), "5. ") << "the section of an unknown sheet";
    EXPECT_EQ(sheet.frozenRows, 1);
    EXPECT_EQ(sheet.frozenColumns, 0);
}

TEST_F(Workbook, the_calculation_sheets_come_as_their_tables_under_each_sections_heading)
{
    const Job job = mixedJob();
    const std::vector<XlsxSheet> sheets = written(job);
    if (sheets.empty())
        GTEST_SKIP() << "unzip cannot read the workbook";
    const XlsxSheet &sheet = sheets.back();
    int row = 1;
    for (std::size_t index = 0; index < job.sections.size(); ++index) {
        const Section &section = job.sections[index];
        SCOPED_TRACE(section.label);
        // The row moves on past the heading here and past each line below, so a single extra or
        // missing row in the workbook puts every later comparison out of step.
        const XlsxCell *heading = sheet.at(row++, 1);
        ASSERT_NE(heading, nullptr);
        // Three bytes hold the number, the dot and the space because the job has only five
        // sections; a tenth section would need four.
        EXPECT_EQ(heading->text.substr(0, 3), std::to_string(index + 1) + ". ");
        EXPECT_NE(heading->text.find(section.label), std::string::npos);
        const CalculatorSheet *calculator = sheetOf(section);
        if (!calculator) {
            EXPECT_NE(sheet.at(row++, 1)->text.find("bridge"), std::string::npos);
        } else {
            // The time must be the one the workbook was written with, or the lines that show it
            // would differ.
            const Explained explained = explain(*calculator, *texts(section), kTime.when);
            EXPECT_NE(explained.text.find(kTime.when), std::string::npos);
            // The heading's lines, the table's head and a row of five cells
            // for each of its rows, then the closing's lines.
            const std::vector<std::vector<std::string>> rows = calculationRows(explained.sheet);
            const auto head = std::find(rows.begin(), rows.end(),
                                        std::vector<std::string>{"序号", "项目", "计算式", "工程量", "单位"});
            ASSERT_NE(head, rows.end());
            // After the head come the table's rows and then the closing, one row for each line
            // break in it. Ten rows after the head and three line breaks in the closing would mean
            // seven table rows.
            EXPECT_EQ(std::size_t(rows.end() - head - 1) -
                          std::size_t(std::count(explained.sheet.closing.begin(), explained.sheet.closing.end(), '\n')),
                      explained.sheet.rows.size());
            for (const std::vector<std::string> &cells : rows) {
                for (std::size_t column = 0; column < cells.size(); ++column)
                    expectCell(sheet, row, int(column) + 1, cells[column]);
                ++row;
            }
        }
        ++row; // a blank row between sections
    }
}

TEST_F(Workbook, a_label_holding_a_nul_keeps_what_follows_it)
{
    Job job;
    // The length is given because a string made from the bare literal would end at the NUL and
    // hold "K0" alone. The 14 bytes are eight up to and including the space, then three for each
    // of the two Chinese characters.
    job.sections.push_back({.sheet = "cjsl", .label = std::string("K0\0+100 路口", 14), .texts = {{"cdmj", "100"}}});
    const std::vector<XlsxSheet> sheets = written(job);
    if (sheets.empty())
        GTEST_SKIP() << "unzip cannot read the workbook";
    const XlsxSheet *sheet = sheetNamed(sheets, findSheet("cjsl")->window.caption);
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->at(3, 1), nullptr);
    // XML cannot hold a NUL, so it is expected as the four visible characters \x00, with the rest
    // of the label after it.
    EXPECT_EQ(sheet->at(3, 1)->text, "K0\\x00+100 路口");
}

TEST_F(Workbook, columns_are_as_wide_as_their_chinese_captions)
{
    const std::vector<XlsxSheet> sheets = written(mixedJob());
    if (sheets.empty())
        GTEST_SKIP() << "unzip cannot read the workbook";
    const XlsxSheet &sheet = *sheetNamed(sheets, findSheet("cjsl")->window.caption);
    for (const auto &[reference, cell] : sheet.cells) {
        // Two characters ending in 1 are A1 to Z1, which lets the column be worked out from a
        // single letter; AA1 and beyond are passed over.
        if (reference.size() != 2 || reference[1] != '1')
            continue; // the header row's cells alone
        const int column = reference[0] - 'A' + 1;
        // A common Chinese character takes three bytes in UTF-8 and about two digit widths on the
        // sheet. 桩号/部位 is 13 bytes, counted as 4 characters, so its column must be at least 8
        // wide. A caption that reads as a number asks for no width.
        const double characters = double(readnumFully(cell.text).entire ? 0 : cell.text.size() / 3);
        // at() throws for a column with no recorded width, so a missing width fails the test as
        // well.
        EXPECT_GE(sheet.widths.at(column), 2 * characters) << cell.text;
    }
}

// Levels and average depths are shown per section and summed by no formula.
TEST_F(Workbook, a_level_or_an_average_gets_no_sum)
{
    Job job;
    for (const char *depth : {"0.5", "0.4"})
        job.sections.push_back(
            {.sheet = "tsldcl", .label = depth, .texts = {{"Text1", "100"}, {"Text2", "2"}, {"Text3", depth}}});
    const std::vector<XlsxSheet> sheets = written(job);
    if (sheets.empty())
        GTEST_SKIP() << "unzip cannot read the workbook";
    const CalculatorSheet &tsldcl = *findSheet("tsldcl");
    const XlsxSheet &sheet = *sheetNamed(sheets, tsldcl.window.caption);
    const int last = 3 + 2;
    ASSERT_EQ(sheet.at(last, 1)->text, "合计");
    // The 合计 row itself is asserted above, so a null here means that this column has no sum, not
    // that the row is missing.
    for (const char *field : {"Text9", "Text10", "Text11", "Text12", "Text13"})
        EXPECT_EQ(sheet.at(last, int(*slotOf(tsldcl, field)) + 2), nullptr) << field;
    for (const char *field : {"Text8", "Text14", "Text15", "Text16"}) {
        const XlsxCell *total = sheet.at(last, int(*slotOf(tsldcl, field)) + 2);
        ASSERT_NE(total, nullptr) << field;
        EXPECT_EQ(total->kind, XlsxCell::Formula) << field;
    }
    EXPECT_EQ(sheet.at(last, int(*slotOf(tsldcl, "Text14")) + 2)->number, 90); // 100 × 0.5 + 100 × 0.4
}

// Every sheet prints on A4. 汇总 and 计算书 fit one page wide; a sheet of
// sections, as wide as its dozens of fields, prints landscape at its own size
// across pages, its two head rows and its label column on every page.
TEST_F(Workbook, every_sheet_prints_on_a4_with_its_heads_repeated)
{
    const std::vector<XlsxSheet> sheets = written(mixedJob());
    if (sheets.empty())
        GTEST_SKIP() << "unzip cannot read the workbook";
    for (const XlsxSheet &sheet : sheets) {
        SCOPED_TRACE(sheet.name);
        EXPECT_NE(sheet.pageSetup.find("paperSize=\"9\""), std::string::npos) << sheet.pageSetup;
    }
    for (const char *name : {"汇总", "计算书"}) {
        const XlsxSheet &narrow = *sheetNamed(sheets, name);
        EXPECT_TRUE(narrow.fitToPage) << name;
        // A height of 0 leaves the number of pages downwards free, so only the width is fitted to
        // one page and a long job does not shrink until it is unreadable.
        EXPECT_NE(narrow.pageSetup.find("fitToHeight=\"0\""), std::string::npos) << name << narrow.pageSetup;
        EXPECT_EQ(narrow.pageSetup.find("landscape"), std::string::npos) << name << narrow.pageSetup;
    }
    EXPECT_NE(sheetNamed(sheets, "汇总")->printTitles.find("!$1:$1"), std::string::npos);
    const XlsxSheet &road = *sheetNamed(sheets, findSheet("cjsl")->window.caption);
    EXPECT_FALSE(road.fitToPage);
    EXPECT_NE(road.pageSetup.find("orientation=\"landscape\""), std::string::npos) << road.pageSetup;
    EXPECT_NE(road.printTitles.find("!$A:$A"), std::string::npos) << road.printTitles;
    EXPECT_NE(road.printTitles.find("!$1:$2"), std::string::npos) << road.printTitles;
}

#ifndef _WIN32
// LibreOffice prints a job of nine sections in a score of readable pages,
// where it printed 59 before the print setup. Where LibreOffice is installed.
TEST_F(Workbook, libreoffice_prints_a_job_of_nine_sections_in_a_score_of_pages)
{
    if (std::system("command -v soffice >/dev/null 2>&1 && command -v pdfinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no LibreOffice here";
    Job job;
    for (int i = 0; i < 9; ++i)
        job.sections.push_back(i % 2 == 0 ? Section{.sheet = "cjsl",
                                                    .label = "K" + std::to_string(i),
                                                    .texts = {{"cdmj", "1260"}, {"cscd", "360"}, {"rxdmj", "540"}}}
                                          : Section{.sheet = "dl2",
                                                    .label = "K" + std::to_string(i),
                                                    .texts = {{"Text1", "500"}, {"Text3", "100"}}});
    const std::string file = path("nine.xlsx");
    ASSERT_EQ(writeWorkbook(job, file, kTime), "");
    // A profile of its own keeps the run apart from a LibreOffice the user already has open, and
    // leaves the user's settings alone.
    const std::string profile = path("profile");
    // soffice puts the PDF in the current folder, hence the cd. A conversion that hangs is ended
    // after 300 seconds with a non-zero status, which fails the test.
    const std::string convert = "cd '" + path("") +
                                "' && timeout 300 soffice --headless -env:UserInstallation=file://" + profile +
                                " --convert-to pdf nine.xlsx >/dev/null 2>&1";
    ASSERT_EQ(std::system(convert.c_str()), 0);
    const std::string pages = "pdfinfo '" + path("nine.pdf") + "' | sed -n 's/^Pages: *//p' > '" + path("pages") + "'";
    ASSERT_EQ(std::system(pages.c_str()), 0);
    std::ifstream in(path("pages"));
    // The pipeline above ends with the status of sed, so a pdfinfo that fails shows only here:
    // nothing is read, count is 0 and the first check below catches it.
    int count = 0;
    in >> count;
    EXPECT_GT(count, 0);
    EXPECT_LE(count, 24);
}
#endif

TEST_F(Workbook, a_file_that_cannot_be_written_is_told_and_nothing_is_left)
{
    // The parent folder does not exist, and the writer must report that and not create it.
    const std::string missing = path("无此文件夹") + "/工程.xlsx";
    const std::string told = writeWorkbook(mixedJob(), missing, kTime);
    EXPECT_EQ(told.rfind("无法写入文件：" + missing + "（", 0), 0u) << told;
    EXPECT_TRUE(told.ends_with("）")) << told;
#ifndef _WIN32
    EXPECT_EQ(told, "无法写入文件：" + missing + "（没有那个文件或目录）") << "the system's reason, in Chinese";
#endif
    EXPECT_TRUE(files().empty());

    // A folder in the file's place: the workbook is made, then cannot take
    // its name; its temporary file is gone, the folder stays.
    fs::create_directories(native(path("工程.xlsx")));
    const std::string refused = writeWorkbook(mixedJob(), path("工程.xlsx"), kTime);
    EXPECT_EQ(refused.rfind("无法写入文件：" + path("工程.xlsx") + "（", 0), 0u) << refused;
    EXPECT_EQ(files(), std::set<std::string>{"工程.xlsx"});
    EXPECT_TRUE(fs::is_directory(native(path("工程.xlsx"))));
}

// More sections than a worksheet has rows for: refused before the work,
// the limit named, nothing written.
TEST_F(Workbook, that_would_pass_a_worksheets_rows_is_refused_before_the_work)
{
    Job job;
    const Section section{.sheet = "cjsl", .label = "K0", .texts = {{"cdmj", "1"}}};
    // 110,000 sections of ten rows make 1,100,000, over the limit of 1,048,576. The cjsl sheet,
    // with one row for each section, would still fit, so the message has to name 计算书.
    job.sections.assign(110'000, section); // ten rows of 计算书 each, at the least
    const std::string told = writeWorkbook(job, path("工程.xlsx"), kTime);
    EXPECT_EQ(told, "无法写入文件：" + path("工程.xlsx") + "（工作表“计算书”将超过电子表格的 1048576 行）");
    EXPECT_TRUE(files().empty());
}

#ifndef _WIN32
// A disk that takes no more (here: a limit on a file's size, in a child
// process): the system's reason, not the library's "Zip generic error".
TEST_F(Workbook, a_write_that_fails_on_the_disk_gives_the_systems_reason)
{
    const std::string file = path("工程.xlsx");
    // The limit holds for the rest of a process's life, so it is set in a child and the parent's
    // later tests can write freely.
    const pid_t child = ::fork();
    if (child == 0) {
        // Passing the size limit raises SIGXFSZ, which by default kills the process. Once it is
        // ignored, the write fails with an error that writeWorkbook can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // 4096 bytes are too few for the workbook, yet enough for the short message saved
        // afterwards.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::string told = writeWorkbook(mixedJob(), file, kTime);
        // The message reaches the parent through this file. The temporary stream is closed at the
        // end of the statement, as it must be: _exit runs no destructors and flushes no streams.
        std::ofstream(file + ".told") << told;
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    std::ifstream in(file + ".told");
    const std::string told((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(told, "无法写入文件：" + file + "（文件过大）");
    EXPECT_FALSE(fs::exists(native(file)));
}
#endif

TEST_F(Workbook, a_second_write_with_the_same_time_gives_the_same_bytes)
{
    const auto bytes = [this] {
        EXPECT_EQ(writeWorkbook(mixedJob(), path("a.xlsx"), kTime), "");
        std::ifstream file(path("a.xlsx"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    const std::string first = bytes();
    // Two empty reads would be equal too; this rules that out.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(bytes(), first);
}

// One case for worksheetName: the caption and the names already taken go in, and name must come
// out. The tag becomes part of the test's name, so it is kept to letters, digits and underscores.
struct NameCase {
    const char *tag;
    std::string caption;
    std::vector<std::string> taken;
    std::string name;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// NameCase; without it a failure would show the struct's raw bytes.
void PrintTo(const NameCase &c, std::ostream *os) { *os << c.tag; }

class WorksheetName : public testing::TestWithParam<NameCase>
{};

TEST_P(WorksheetName, is_one_excel_takes)
{
    const NameCase &c = GetParam();
    // The limit of 31 counts characters, not bytes. A number added after a clash must fit within
    // it: " (2)" is 4 characters, so 27 of the caption are kept. The number rises until the name
    // is free in any letter case: with "sheet" and "SHEET (2)" taken, "Sheet" becomes "Sheet (3)".
    EXPECT_EQ(worksheetName(c.caption, c.taken), c.name);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, WorksheetName, testing::Values(
    NameCase{"a_caption_as_it_is", "交通工程量", {"汇总"}, "交通工程量"},
    NameCase{"forbidden_characters_become_underscores", "a[b]c:d*e?f/g\\h", {}, "a_b_c_d_e_f_g_h"},
    NameCase{"cut_to_31_characters",
             "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三", {},
             "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一"},
    NameCase{"a_clash_is_numbered_within_31_characters",
             "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三",
             {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一"},
             "一二三四五六七八九十一二三四五六七八九十一二三四五六七 (2)"},
    NameCase{"clashes_ignore_case", "Sheet", {"sheet", "SHEET (2)"}, "Sheet (3)"},
    NameCase{"no_apostrophe_at_either_end", "'引号'", {}, "引号"},
    NameCase{"never_empty", "", {}, "Sheet"}
), [](const auto &info) { return std::string(info.param.tag); });
// clang-format on

} // namespace
} // namespace roadworks
