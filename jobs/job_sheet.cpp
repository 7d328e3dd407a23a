/*
 * Builds a job's calculation sheet as plain data and writes that data as text. jobSheet fills the
 * cover, then the summary tables, then one part per section; text() follows the same order and
 * reads only what the struct holds. Summaries are paired with calculator sheets by position. A
 * section with no results is not dropped: its reason appears under the tables and again in its own
 * part.
 */
#include "jobs/job_sheet.h"

#include "sheets/calculation_table.h"
#include "sheets/catalog.h"

namespace roadworks {
namespace {

constexpr std::string_view kTitle = "工程量计算书";
constexpr std::string_view kSignatures = "编制 ____ 审核 ____ 日期 ____";
constexpr std::string_view kItemsTitle = "全部项目";
constexpr std::string_view kSummaryHeading = "汇总";
constexpr std::string_view kLeftOutHead = "未计入合计：";

// left.section counts from 0, so section 0 is written "第 1 段", the same number sectionHeading
// gives it.
std::vector<std::string> leftOutLines(const std::vector<LeftOut> &leftOut)
{
    std::vector<std::string> lines;
    for (const LeftOut &left : leftOut)
        lines.push_back("第 " + std::to_string(left.section + 1) + " 段 " + left.label + "：" + left.reason);
    return lines;
}

std::string tableText(const SummaryTable &table)
{
    std::string text = table.title + "\n" + columnsText(table.heads, table.rows);
    if (!table.leftOut.empty()) {
        text += std::string(kLeftOutHead) + "\n";
        for (const std::string &line : table.leftOut)
            text += "  " + line + "\n";
    }
    return text;
}

} // namespace

SummaryTable summaryTable(const SheetSummary &summary, std::string_view title)
{
    // The label column comes first in heads, so each row below must start with its label, or 合计,
    // to stay aligned.
    SummaryTable table{.title = std::string(title), .heads = {"桩号/部位"}, .rows = {}, .total = true, .leftOut = {}};
    // Each head with its unit, where its caption does not say it already.
    for (std::size_t column = 0; column < summary.captions.size(); ++column) {
        const std::string &caption = summary.captions[column];
        const std::string unit = column < summary.units.size() ? summary.units[column] : std::string();
        // The unit counts as said only inside full-width brackets: "细粒式沥青" with "平方米" becomes
        // "细粒式沥青（平方米）", while a caption already holding "（平方米）" is kept.
        const bool said = unit.empty() || caption.find("（" + unit + "）") != std::string::npos;
        table.heads.push_back(said ? caption : caption + "（" + unit + "）");
    }
    table.rows.reserve(summary.rows.size() + 1);
    for (const SheetSummary::Row &row : summary.rows) {
        table.rows.push_back({row.label});
        table.rows.back().insert(table.rows.back().end(), row.results.begin(), row.results.end());
    }
    // Added even when every section was left out and there are no other rows; total = true relies
    // on this row being last.
    table.rows.push_back({"合计"});
    table.rows.back().insert(table.rows.back().end(), summary.total.begin(), summary.total.end());
    table.leftOut = leftOutLines(summary.leftOut);
    return table;
}

SummaryTable itemsTable(const ItemSummary &summary)
{
    SummaryTable table{.title = std::string(kItemsTitle),
                       .heads = {"项目", "厚度（米）", "单位", "工程量", "段数"},
                       .rows = {},
                       .total = false,
                       .leftOut = leftOutLines(summary.leftOut)};
    table.rows.reserve(summary.items.size());
    for (const Item &item : summary.items)
        table.rows.push_back({item.name, item.thickness, item.unit, item.quantity, std::to_string(item.sections)});
    return table;
}

std::string sectionHeading(std::size_t index, const Section &section)
{
    const CalculatorSheet *sheet = sheetOf(section);
    const std::string name = sheet ? std::string(sheet->window.caption) : section.sheet;
    // Index 2 without a label gives "3. （…）": the space belongs to the label and goes with it.
    return std::to_string(index + 1) + ". " + (section.label.empty() ? "" : section.label + " ") + "（" + name + "）";
}

// The summary must come from this same job, since its left-out entries hold indexes into
// job.sections.
JobSheet jobSheet(const Job &job, const JobSummary &summary, std::string_view when)
{
    JobSheet sheet;
    sheet.title = kTitle;
    const JobHeader &header = job.header;
    sheet.cover = {{"工程名称", header.name},
                   {"工程编号", header.number},
                   {"编制人", header.preparer},
                   {"审核人", header.checker},
                   {"编制日期", header.date}};
    if (!header.note.empty())
        sheet.cover.emplace_back("备注", header.note);
    sheet.signatures = kSignatures;

    const auto sheets = calculatorSheets();
    for (std::size_t i = 0; i < summary.sheets.size() && i < sheets.size(); ++i) {
        const SheetSummary &one = summary.sheets[i];
        // A sheet whose sections were all refused has no rows, but keeps its table so that the
        // reasons are shown.
        if (!one.rows.empty() || !one.leftOut.empty())
            sheet.summaries.push_back(summaryTable(one, sheets[i]->window.caption));
    }
    // Added unconditionally, so summaries holds at least this table even for a job without
    // sections.
    sheet.summaries.push_back(itemsTable(summary.items));

    sheet.parts.reserve(job.sections.size());
    for (std::size_t index = 0; index < job.sections.size(); ++index) {
        const Section &section = job.sections[index];
        JobSheetPart part{.heading = sectionHeading(index, section), .sheet = {}, .refusal = {}};
        if (const CalculatorSheet *calculator = sheetOf(section)) {
            Explained explained = explain(*calculator, *texts(section), when);
            part.sheet = std::move(explained.sheet);
            part.refusal = std::move(explained.outcome.refusal);
        } else {
            part.refusal = "本程序不认识计算表 \"" + section.sheet + "\"";
            // text() writes part.sheet but not part.refusal, so the reason must also stand in the
            // heading to reach the plain text.
            part.sheet.heading = part.refusal + "\n";
        }
        sheet.parts.push_back(std::move(part));
    }
    return sheet;
}

// Runs summarize itself; a caller already holding the summary avoids repeating that work with the
// other overload.
JobSheet jobSheet(const Job &job, std::string_view when) { return jobSheet(job, summarize(job), when); }

std::string JobSheet::text() const
{
    std::string out = title + "\n\n";
    for (const auto &[caption, value] : cover)
        out += caption + "：" + value + "\n";
    out += "\n" + signatures + "\n";
    out += "\n=== " + std::string(kSummaryHeading) + " ===\n";
    // The blank line goes between tables, so the first follows its "===" line directly.
    for (std::size_t i = 0; i < summaries.size(); ++i)
        out += (i == 0 ? "" : "\n") + tableText(summaries[i]);
    for (const JobSheetPart &part : parts)
        out += "\n=== " + part.heading + " ===\n" + part.sheet.text();
    return out;
}

} // namespace roadworks
